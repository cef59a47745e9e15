#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Errors.h"
#include "support/HeadlessRuntime.h"

namespace {

struct Mark : Engine::Component {};

// Every kind of entry once, and a step after the fields are applied.
class Gauge : public Engine::Component {
public:
    static auto Fields() {
        return Engine::FieldList(
            Engine::Field("speed", &Gauge::speed), Engine::Field("label", &Gauge::label),
            Engine::NodeField("needle", &Gauge::needle, "Needle"),
            Engine::NodeField("spare", &Gauge::spare, {}, Engine::NodeNeed::Optional),
            Engine::ComponentField("mark", &Gauge::mark), Engine::ComponentsField("marks", &Gauge::marks),
            Engine::CustomField<Gauge, int>("twice", [](Gauge& g, const int* v, const Engine::FieldContext&) {
                g.twice = v != nullptr ? *v * 2 : -1;
            }));
    }
    void Configured(Engine::TemplateContext&) { ++configured; }

    float speed = 1.5F;
    std::string label = "none";
    Engine::ObjectHandle needle, spare;
    Mark* mark = nullptr;
    std::vector<Mark*> marks;
    int twice = 0;
    int configured = 0;
};

struct FieldListTest : ::testing::Test {
    FieldListTest() {
        rt.runtime.Components().Register<Gauge>("Gauge");
        rt.runtime.Components().Register<Mark>("Mark");
    }
    Engine::TemplateLibrary& Lib() { return rt.runtime.Templates(); }
    Gauge& Make(const std::string& fields) {
        Lib().AddFromText("Dial", R"({"components": [{"type": "Gauge")" + fields + R"(}], "children": [
            {"name": "Needle", "components": [{"type": "Mark"}]}, {"name": "Face"}]})");
        return *Lib().Instantiate("Dial").GetComponent<Gauge>();
    }
    TestSupport::HeadlessRuntime rt;
};

TEST_F(FieldListTest, OneListReadsAndAppliesEveryEntry) {
    Gauge& g = Make(R"(, "speed": 4, "label": "rpm", "spare": "Face", "mark": "Needle", "marks": ["Needle", "Face"],
                    "twice": 21)");
    Engine::GameObject& root = g.gameObject();
    EXPECT_FLOAT_EQ(g.speed, 4.0F);
    EXPECT_EQ(g.label, "rpm");
    EXPECT_EQ(g.needle.Get(), &root.Transform().Find("Needle")->Owner()) << "the default path";
    EXPECT_EQ(g.spare.Get(), &root.Transform().Find("Face")->Owner());
    ASSERT_NE(g.mark, nullptr);
    EXPECT_EQ(&g.mark->gameObject(), g.needle.Get());
    EXPECT_EQ(g.marks, std::vector<Mark*>{g.mark}) << "a node without the component adds nothing";
    EXPECT_EQ(g.twice, 42);
    EXPECT_EQ(g.configured, 1);
}

TEST_F(FieldListTest, AbsentFieldsKeepTheirInitialValues) {
    Gauge& g = Make("");
    EXPECT_FLOAT_EQ(g.speed, 1.5F);
    EXPECT_EQ(g.label, "none");
    EXPECT_EQ(g.spare.Get(), nullptr);
    EXPECT_EQ(g.mark, nullptr);
    EXPECT_EQ(g.twice, -1) << "a custom entry hears that its field is absent";
}

TEST_F(FieldListTest, BadFieldsAreErrorsNamingTheComponentAndTheField) {
    struct Case {
        std::string fields;
        std::string message;
    } cases[] = {
        {R"(, "needle": "Nowhere")", "Gauge.needle: no node 'Nowhere' below 'Dial'"},
        {R"(, "speed": "fast")", "speed"},
        {R"(, "sped": 2)", "sped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        Engine::TemplateLibrary lib(rt.World(), rt.runtime.Components());
        try {
            lib.AddFromText("Dial", R"({"components": [{"type": "Gauge")" + c.fields + R"(}]})");
            lib.Instantiate("Dial");
            ADD_FAILURE() << "no error";
        } catch (const Engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
