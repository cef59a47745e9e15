#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Errors.h"
#include "support/HeadlessRuntime.h"

namespace {

using Engine::AssetError;

// A component with a float field and a node reference, the shapes the limits apply to.
class Gauge : public Engine::Component {
public:
    struct Def {
        float Level = 0.0F;
        std::string Needle;
        void Read(const Engine::FieldReader& r) {
            r.Read("level", Level);
            r.Read("needle", Needle);
        }
    };
    void Configure(const Def& d, Engine::TemplateContext& ctx) {
        if (!d.Needle.empty() && ctx.Find(d.Needle) == nullptr) throw AssetError("no node '" + d.Needle + "'");
    }
};

struct AssetLimitsTest : ::testing::Test {
    AssetLimitsTest() { rt.runtime.Components().Register<Gauge>("Gauge"); }
    Engine::TemplateLibrary& Lib() { return rt.runtime.Templates(); }
    // The message AddFromText throws, or "" when the text loads.
    std::string LoadError(const std::string& name, const std::string& json) {
        try {
            Lib().AddFromText(name, json);
        } catch (const AssetError& e) {
            return e.what();
        }
        return "";
    }
    TestSupport::HeadlessRuntime rt;
};

std::string Repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// `depth` levels of children below a root, written as one file.
std::string ChildChain(int depth) {
    return Repeat(R"({"name": "n", "children": [)", depth) + R"({"name": "leaf"})" + Repeat("]}", depth);
}

TEST_F(AssetLimitsTest, DeeplyNestedJsonIsRefusedNamingTheFileInsteadOfExhaustingTheStack) {
    struct Case {
        const char* name;
        std::string json;
    };
    const std::vector<Case> cases = {
        {"nested arrays in a field", R"({"position": )" + Repeat("[", 200000) + Repeat("]", 200000) + "}"},
        {"nested children", ChildChain(20000)},
        {"nested objects", Repeat(R"({"a": )", 10000) + "1" + Repeat("}", 10000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = LoadError("Deep", c.json);
        EXPECT_EQ(error.rfind("Deep.json: nested deeper than", 0), 0U) << error;
    }
}

TEST_F(AssetLimitsTest, ATemplateNestedDeeperThanInstancingAllowsIsRefusedAtLoad) {
    const int limit = Engine::TemplateLibrary::kMaxDepth;
    ASSERT_EQ(LoadError("AtLimit", ChildChain(limit)), "");
    EXPECT_NO_THROW(Lib().Validate());
    EXPECT_NO_THROW(Lib().Instantiate("AtLimit"));

    ASSERT_EQ(LoadError("TooDeep", ChildChain(limit + 1)), "");
    try {
        Lib().Validate();
        ADD_FAILURE() << "a tree one level too deep loaded";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("TooDeep.json"), std::string::npos) << e.what();
    }
}

TEST_F(AssetLimitsTest, AChainOfNestedTemplatesCountsEachTemplateAsALevel) {
    // Link0 nests Link1, which nests Link2 ... each file alone is shallow.
    const int links = Engine::TemplateLibrary::kMaxDepth + 2;
    for (int i = 0; i < links; ++i) {
        const std::string next =
            i + 1 < links ? R"(, "children": [{"template": "Link)" + std::to_string(i + 1) + "\"}]" : "";
        ASSERT_EQ(LoadError("Link" + std::to_string(i), R"({"name": "link")" + next + "}"), "");
    }
    EXPECT_THROW(Lib().Validate(), AssetError);
}

TEST_F(AssetLimitsTest, NumbersThatAFieldCannotHoldAreRefusedNamingFileObjectAndField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {R"({"position": [0, 3.5e38, 0]})", "Bad.json: object '(root)': field 'position': number out of range"},
        {R"({"scale": [1e308, 1, 1]})", "Bad.json: object '(root)': field 'scale': number out of range"},
        {R"({"components": [{"type": "Gauge", "level": 1e300}]})",
         "Bad.json: object 'components[0]': field 'level': number out of range"},
        {R"({"position": [0, 1e999, 0]})", "Bad.json: number overflow"},
        {R"({"layer": 4294967296})", "Bad.json: object '(root)': field 'layer': integer out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const std::string error = LoadError("Bad", c.json);
        EXPECT_EQ(error.rfind(c.expected, 0), 0U) << error;
    }
    EXPECT_EQ(LoadError("Fine", R"({"position": [0, 3.4e38, -1e-30]})"), "") << "float's own range loads";
}

TEST_F(AssetLimitsTest, AComponentThatFindsItsFieldWrongWhileBuildingNamesTheFile) {
    ASSERT_EQ(
        LoadError("Dial", R"({"children": [{"name": "Face", "components": [{"type": "Gauge", "needle": "Nope"}]}]})"),
        "");
    try {
        Lib().Instantiate("Dial");
        ADD_FAILURE() << "a missing node went unnoticed";
    } catch (const AssetError& e) {
        EXPECT_EQ(std::string(e.what()), "Dial.json: object 'children[0]': component 'Gauge': no node 'Nope'");
    }
}

}  // namespace
