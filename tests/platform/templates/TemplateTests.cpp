#include <gtest/gtest.h>

#include <string>

#include "platform/base/Errors.h"
#include "support/HeadlessRuntime.h"

namespace {

using Engine::AssetError;

struct Counter {
    int value = 0;
};

// A component with tuning fields, a reference to another node of its tree and a dependency.
class Spinner : public Engine::Component {
public:
    struct Def {
        float Speed = 1.0F;
        std::string Pivot;
        void Read(const Engine::FieldReader& r) {
            r.Read("speed", Speed);
            r.Read("pivot", Pivot);
        }
    };
    void Configure(const Def& d, Engine::TemplateContext& ctx) {
        speed = d.Speed;
        pivot = ctx.Find(d.Pivot);
    }
    void Construct(Counter& c) { counter = &c; }
    void Awake() override { awokeWithCounter = counter != nullptr; }

    float speed = 0.0F;
    Engine::GameObject* pivot = nullptr;
    Counter* counter = nullptr;
    bool awokeWithCounter = false;
};

struct TemplateTest : ::testing::Test {
    TemplateTest() { rt.runtime.Components().Register<Spinner>("Spinner"); }
    Engine::TemplateLibrary& Lib() { return rt.runtime.Templates(); }
    TestSupport::HeadlessRuntime rt;
};

TEST_F(TemplateTest, InstantiatesTreeWithFieldsReferencesAndInjectedDependencies) {
    Lib().AddFromText("Blade", R"({"tag": "Weapon", "layer": 15, "scale": [1, 2, 1]})");
    Lib().AddFromText("Top", R"({
        "components": [{"type": "Spinner", "speed": 4.5, "pivot": "Arm/Hand"}],
        "children": [{"name": "Arm", "position": [0, 1, 0],
                      "children": [{"name": "Hand", "children": [{"template": "Blade", "position": [0, 0, 2]}]}]}]
    })");
    Lib().Validate();
    Counter counter;
    Engine::Container scope("test", &rt.runtime.AppScope());
    scope.BindInstance(counter);
    Engine::GameObject& top = Lib().Instantiate("Top", {.position = Engine::Vector3{10, 0, 0}, .injector = &scope});
    auto* s = top.GetComponent<Spinner>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(top.Name(), "Top") << "the object is named after its template";
    EXPECT_FLOAT_EQ(s->speed, 4.5F);
    ASSERT_NE(s->pivot, nullptr);
    EXPECT_EQ(s->pivot->Path(), "Top/Arm/Hand");
    EXPECT_TRUE(s->awokeWithCounter) << "dependencies arrive before Awake";
    Engine::Transform* blade = top.Transform().Find("Arm/Hand/Blade");
    ASSERT_NE(blade, nullptr);
    EXPECT_EQ(blade->Owner().Tag(), "Weapon");
    EXPECT_EQ(blade->Owner().Layer(), 15);
    EXPECT_FLOAT_EQ(blade->Position().x, 10.0F);
    EXPECT_FLOAT_EQ(blade->Position().z, 2.0F);
}

// Each bad template must fail with a message naming the file, the object path and the field.
struct BadTemplate {
    const char* name;
    const char* json;
    const char* mustMention;
};
void PrintTo(const BadTemplate& c, std::ostream* os) { *os << c.name; }

class BadTemplateTest : public TemplateTest, public ::testing::WithParamInterface<BadTemplate> {};

TEST_P(BadTemplateTest, FailsWithAMessageNamingWhatIsWrong) {
    try {
        Lib().AddFromText("Bad", GetParam().json);
        Lib().Validate();
        FAIL() << "expected an error for " << GetParam().json;
    } catch (const AssetError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("Bad.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find(GetParam().mustMention), std::string::npos) << msg;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadTemplateTest,
    ::testing::Values(
        BadTemplate{"FieldOfTheWrongType", R"({"components": [{"type": "Spinner", "speed": "fast"}]})",
                    "field 'speed'"},
        BadTemplate{"UnknownComponent", R"({"children": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                    "children[0].components[0]"},
        BadTemplate{"UnknownKey", R"({"children": [{"name": "A", "scael": [1, 1, 1]}]})", "field 'scael'"},
        BadTemplate{"LayerOutOfRange", R"({"layer": 40})", "field 'layer'"},
        BadTemplate{"MissingNestedTemplate", R"({"children": [{"template": "Missing"}]})",
                    "no template named 'Missing'"},
        BadTemplate{"NestsItself", R"({"children": [{"template": "Bad"}]})", "contains itself"},
        BadTemplate{"MalformedJson", "{\"name\": \"x\",\n \"position\": [1, 2,]}", "line 2"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TemplateTest, AFactoryForAMissingTemplateFailsInstallationNamingRecordAndField) {
    Engine::Container scope("test", &rt.runtime.AppScope());
    try {
        Engine::BindTemplateFactory<Spinner>(scope, Lib(), "", "GameTemplates", "Player");
        FAIL() << "expected an error";
    } catch (const Engine::ArgumentError& e) {
        EXPECT_NE(std::string(e.what()).find("GameTemplates.Player"), std::string::npos) << e.what();
    }
    EXPECT_THROW(Engine::BindTemplateFactory<Spinner>(scope, Lib(), "Nowhere", "GameTemplates", "Map"),
                 Engine::ArgumentError);
}

}  // namespace
