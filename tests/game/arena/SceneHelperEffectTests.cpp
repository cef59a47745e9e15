#include <string>

#include "ArenaFixture.h"
#include "arena/ApplyShader.h"
#include "arena/ParticleAutoDestroy.h"
#include "platform/base/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace {

struct EffectCase {
    const char* name;
    const char* fields;
    bool onlyDeactivate;
    double checkAt;  // seconds after the start
    bool gone;       // destroyed (or deactivated) by then
};

void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.name; }

class SelfRemovingEffect : public ::testing::TestWithParam<EffectCase> {};

TEST_P(SelfRemovingEffect, GoesOnceItsParticlesAreDoneAndTellsItsListenersOnce) {
    ArenaTesting::ArenaRig rig;
    const std::string json = std::string(R"({"components":[{"type":"ParticleSystem","playOnAwake":true,)") +
                             GetParam().fields + R"(},{"type":"ParticleAutoDestroy","OnlyDeactivate":)" +
                             (GetParam().onlyDeactivate ? "true" : "false") + "}]}";
    rig.runtime.Templates().AddFromText("Effect", json);
    Engine::GameObject& o =
        rig.runtime.Templates().Instantiate("Effect", {.injector = &rig.runtime.AppScope(), .name = "Effect"});
    const Engine::ObjectHandle handle = o.Handle();
    int told = 0;
    o.GetComponent<Arena::ParticleAutoDestroy>()->AddOnComplete([&](Engine::GameObject& g) {
        EXPECT_EQ(g.Name(), "Effect");
        ++told;
    });
    rig.Frames(static_cast<int>(GetParam().checkAt * 60));
    const bool gone = GetParam().onlyDeactivate ? !o.ActiveSelf() : handle.Get() == nullptr;
    EXPECT_EQ(gone, GetParam().gone);
    EXPECT_EQ(told, GetParam().gone ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    SceneHelpers, SelfRemovingEffect,
    ::testing::Values(EffectCase{"BurstIsDestroyed", R"("duration":0.5,"startLifetime":0.3)", false, 1.0, true},
                      EffectCase{"BurstStillRunning", R"("duration":0.5,"startLifetime":0.3)", false, 0.6, false},
                      EffectCase{"OnlyDeactivated", R"("duration":0.5,"startLifetime":0.3)", true, 1.0, true},
                      EffectCase{"LoopingNeverRemovesItself", R"("duration":0.5,"startLifetime":0.3,"looping":true)",
                                 false, 10.0, false}),
    [](const ::testing::TestParamInfo<EffectCase>& i) { return std::string(i.param.name); });

TEST(SceneHelpers, ApplyShaderSetsTheRenderQueueByTheMaterialsMode) {
    ArenaTesting::ArenaRig rig;
    Engine::GameObject& o = rig.World().CreateObject("Shop");
    auto& renderer = o.AddComponent<Engine::MeshRenderer>();
    auto fade = std::make_shared<Engine::Material>(Engine::Shader::Standard(), "Fade");
    fade->SetFloatArray("_Mode", {0, 1, 2, 3});
    fade->SetFloat("_Mode", 1);
    auto transparent = std::make_shared<Engine::Material>(Engine::Shader::Standard(), "Glass");
    transparent->SetFloatArray("_Mode", {0});
    transparent->SetFloat("_Mode", 3);
    auto opaque = std::make_shared<Engine::Material>(Engine::Shader::Standard(), "Plain");
    opaque->SetFloatArray("_Mode", {0});
    auto untouched = std::make_shared<Engine::Material>(Engine::Shader::Standard(), "NoMode");
    untouched->SetRenderQueue(2450);
    renderer.SetSharedMaterials({fade, transparent, opaque, untouched});
    Engine::Log::BeginCapture();
    o.AddComponent<Arena::ApplyShader>();
    const std::string log = Engine::Log::EndCapture();
    EXPECT_EQ(fade->GetRenderQueue(), 3100);
    EXPECT_EQ(transparent->GetRenderQueue(), 3000);
    EXPECT_EQ(opaque->GetRenderQueue(), 2000);
    EXPECT_EQ(untouched->GetRenderQueue(), 2450);
    EXPECT_NE(log.find("Shop 4"), std::string::npos) << log;
    EXPECT_NE(log.find("Fade Glass"), std::string::npos) << log;
}

}  // namespace
