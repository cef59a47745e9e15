#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderScene.h"
#include "platform/templates/FieldReader.h"
#include "support/HeadlessRuntime.h"

namespace {

using Engine::Material;

// One row of the render-mode table, applied the way the game's mode switch does.
struct ModeRow {
    const char* name;
    int src, dst, zwrite;
    bool alphaTest, alphaBlend, premultiply;
    int queue;
};
constexpr ModeRow kModes[] = {
    {"Opaque", 1, 0, 1, false, false, false, -1},
    {"Cutout", 1, 0, 1, true, false, false, 2450},
    {"Fade", 5, 10, 0, false, true, false, 3000},
    {"Transparent", 1, 10, 0, false, false, true, 3000},
};

void Apply(Material& m, const ModeRow& r) {
    m.SetInt("_SrcBlend", r.src);
    m.SetInt("_DstBlend", r.dst);
    m.SetInt("_ZWrite", r.zwrite);
    const auto keyword = [&](const char* k, bool on) { on ? m.EnableKeyword(k) : m.DisableKeyword(k); };
    keyword("_ALPHATEST_ON", r.alphaTest);
    keyword("_ALPHABLEND_ON", r.alphaBlend);
    keyword("_ALPHAPREMULTIPLY_ON", r.premultiply);
    m.SetRenderQueue(r.queue);
}

TEST(Material, RenderModeRowsReachTheDrawingStateInAnyOrder) {
    Material m;
    EXPECT_EQ(m.State(), Engine::MaterialState{}) << "a new material draws opaque";
    // Every mode after every other: the state must follow the last switch only.
    for (const ModeRow& from : kModes) {
        for (const ModeRow& to : kModes) {
            Apply(m, from);
            Apply(m, to);
            const Engine::MaterialState& s = m.State();
            SCOPED_TRACE(std::string(from.name) + " -> " + to.name);
            EXPECT_EQ(s.srcBlend, to.src);
            EXPECT_EQ(s.dstBlend, to.dst);
            EXPECT_EQ(s.zWrite, to.zwrite == 1);
            EXPECT_EQ(s.alphaTest, to.alphaTest);
            EXPECT_EQ(s.alphaBlend, to.alphaBlend);
            EXPECT_EQ(s.alphaPremultiply, to.premultiply);
            EXPECT_EQ(m.GetInt("_ZWrite"), to.zwrite);
            EXPECT_EQ(m.IsKeywordEnabled("_ALPHATEST_ON"), to.alphaTest);
            EXPECT_EQ(m.EffectiveRenderQueue(), to.queue < 0 ? 2000 : to.queue) << "-1 is the shader's own queue";
            EXPECT_EQ(s.Blends(), to.dst != 0);
        }
    }
}

TEST(Material, NamedPropertiesKeepTheirValuesAndAbsentOnesReadAsZero) {
    Material m(*Engine::Shader::Find("Unlit"), "Body");
    m.SetFloat("_Mode", 3.0F);
    m.SetFloat("_Speed", 1.5F);
    m.SetFloat("_Speed", 2.5F);
    m.SetInt("_Stencil", 7);
    m.SetFloatArray("_Mode", {1.0F, 2.0F});
    m.EnableKeyword("_EMISSION");
    m.EnableKeyword("_EMISSION");
    EXPECT_FLOAT_EQ(m.GetFloat("_Speed"), 2.5F);
    EXPECT_FLOAT_EQ(m.GetFloat("_Mode"), 3.0F) << "a float and a float array of one name are separate";
    ASSERT_NE(m.GetFloatArray("_Mode"), nullptr);
    EXPECT_EQ(*m.GetFloatArray("_Mode"), (std::vector<float>{1.0F, 2.0F}));
    EXPECT_EQ(m.GetInt("_Stencil"), 7);
    EXPECT_EQ(m.Keywords(), (std::vector<std::string>{"_EMISSION"}));
    m.EnableKeyword("_ALPHABLEND_ON");
    EXPECT_TRUE(m.State().alphaBlend);
    EXPECT_EQ(m.Keywords(), (std::vector<std::string>{"_ALPHABLEND_ON", "_EMISSION"})) << "alpha keywords come first";
    m.DisableKeyword("_EMISSION");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(m.Keywords(), (std::vector<std::string>{"_ALPHABLEND_ON"}));
    m.DisableKeyword("_ALPHABLEND_ON");
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
    EXPECT_TRUE(m.Keywords().empty());
    EXPECT_FLOAT_EQ(m.GetFloat("_Missing"), 0.0F);
    EXPECT_EQ(m.GetInt("_Missing"), 0);
    EXPECT_FALSE(m.HasFloat("_Missing"));
    EXPECT_EQ(m.GetFloatArray("_Missing"), nullptr);
    m.SetFloat("_Cutoff", 0.3F);
    m.SetFloat("_Metallic", 0.8F);
    EXPECT_FLOAT_EQ(m.State().cutoff, 0.3F);
    EXPECT_FLOAT_EQ(m.State().metallic, 0.8F);
    EXPECT_EQ(m.Shader().Name, "Unlit");
    EXPECT_EQ(Engine::Shader::Find("NoSuchShader"), nullptr);
}

TEST(Material, RecordsReadEveryFieldAndRejectUnknownShaders) {
    const auto doc = Engine::ParseJsonText(
        R"({"ok": {"name": "Hat", "shader": "Unlit", "color": [1, 0.5, 0, 0.25], "renderQueue": 3100,
                   "floats": {"_Mode": 1}, "floatArrays": {"_Mode": [1, 2, 3]}, "ints": {"_ZWrite": 0},
                   "keywords": ["_ALPHABLEND_ON"]},
            "bad": {"shader": "Toon"}, "typo": {"colour": [1, 1, 1, 1]}})",
        "hat.json");
    const Engine::FieldReader root = doc.Reader("hat.json");
    const auto m = Material::Read(root.Object("ok"));
    EXPECT_EQ(m->Name(), "Hat");
    EXPECT_EQ(m->GetColor(), (Engine::Color{1, 0.5F, 0, 0.25F}));
    EXPECT_EQ(m->GetRenderQueue(), 3100);
    EXPECT_FLOAT_EQ(m->GetFloat("_Mode"), 1.0F);
    EXPECT_EQ(m->GetFloatArray("_Mode")->size(), 3U);
    EXPECT_FALSE(m->State().zWrite);
    EXPECT_TRUE(m->State().alphaBlend);
    for (const char* field : {"bad", "typo"}) {
        try {
            (void)Material::Read(root.Object(field));
            ADD_FAILURE() << field << " was accepted";
        } catch (const Engine::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("hat.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
        }
    }
}

TEST(Material, OwnInstancesAreMadeOnceAndLeaveTheSharedOnesAlone) {
    TestSupport::HeadlessRuntime rt;
    Engine::RenderScene& scene = *rt.modules.Rendering;
    rt.runtime.Templates().AddFromText("Body", R"({"components": [
        {"type": "MeshFilter", "primitive": "Capsule"},
        {"type": "MeshRenderer", "materials": [{"name": "Skin"}, {"name": "Shirt", "color": [0, 0, 1, 1]}]}]})");
    Engine::GameObject& a = rt.runtime.Templates().Instantiate("Body");
    Engine::GameObject& b = rt.runtime.Templates().Instantiate("Body");
    auto* ra = a.GetComponent<Engine::MeshRenderer>();
    auto* rb = b.GetComponent<Engine::MeshRenderer>();
    ASSERT_EQ(ra->SharedMaterials()[1], rb->SharedMaterials()[1]) << "one template, one shared material";
    const Material* shared = rb->SharedMaterials()[1].get();
    const auto& own = ra->Materials();
    own[1]->SetColor({1, 0, 0, 1});
    EXPECT_EQ(ra->Materials()[1].get(), own[1].get()) << "asking again gives the same instances";
    EXPECT_EQ(own[1]->Name(), "Shirt (Instance)");
    EXPECT_EQ(shared->GetColor(), (Engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(rb->SharedMaterials()[1].get(), shared);
    EXPECT_EQ(scene.Renderers.Items().size(), 2U);
    b.SetActive(false);
    EXPECT_EQ(scene.Renderers.Items(), (std::vector<Engine::MeshRenderer*>{ra})) << "inactive renderers leave the list";
}

}  // namespace
