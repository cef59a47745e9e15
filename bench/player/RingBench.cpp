// Per-frame cost of five knife-ring owners with 30 knives each (the player and four
// stand-in rivals), physics and tweens included, on a headless 60 Hz clock.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/Signals.h"
#include "match/PlayerScoreModel.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/engine/Runtime.h"
#include "platform/install/InstallModules.h"
#include "platform/nav/InstallNavigation.h"
#include "platform/physics/InstallPhysics.h"
#include "platform/render/RenderScene.h"
#include "platform/tween/TweenSystem.h"
#include "player/PlayerCharacterController.h"
#include "player/PlayerModule.h"
#include "player/SandboxRival.h"

int main() {
    Engine::RuntimeOptions o;
    o.assetsDir = TAMBERLOK_ASSETS;
    Engine::Runtime rt(o, std::make_unique<Engine::VirtualClock>());
    Engine::InstallModules(rt,
                           {.Rendering = true, .Physics = true, .Navigation = true, .Tweens = true, .Animation = true});
    Player::RegisterComponents(rt.Components());
    rt.Templates().LoadFolder(std::string(TAMBERLOK_ASSETS) + "/templates/player");
    Engine::Container& c = rt.AppScope();
    c.Bind<Match::PlayerScoreModel>();
    Player::BindWeaponConfig(c, TAMBERLOK_ASSETS, rt.Templates());
    Player::DeclarePlayerSignals(rt.AppBus());
    rt.AppBus().DeclareSignal<Signals::OnSfxAudioPlay>();
    rt.StartApplication();

    std::vector<Player::KnifeRing*> rings;
    std::vector<Engine::Vector3> homes;
    auto* player = rt.Templates()
                       .Instantiate("PlayerCharacter", {.position = Engine::Vector3{0, 0, 0}, .injector = &c})
                       .GetComponent<Player::PlayerCharacterController>();
    rings.push_back(&player->MutableRing());
    homes.push_back({0, 0.6F, 0});
    for (int i = 0; i < 4; ++i) {
        auto* rival =
            rt.Templates()
                .Instantiate("SandboxRival",
                             {.position = Engine::Vector3{8.0F * static_cast<float>(i + 1), 0, 0}, .injector = &c})
                .GetComponent<Player::SandboxRival>();
        rings.push_back(&rival->MutableRing());
        homes.push_back({8.0F * static_cast<float>(i + 1), 0.6F, 0});
    }
    rt.Frame();
    for (std::size_t i = 0; i < rings.size(); ++i) {
        while (rings[i]->GetKnivesList().size() < 30) rings[i]->AddKnife(homes[i]);
    }
    for (int i = 0; i < 120; ++i) rt.Frame();

    constexpr int kFrames = 1200;
    std::vector<double> ms;
    ms.reserve(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        rt.Frame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    std::size_t knives = 0;
    for (Player::KnifeRing* r : rings) knives += r->GetKnivesList().size();
    std::printf("five ring owners, %zu ring knives, %d frames\n", knives, kFrames);
    std::printf("frame ms: mean %.4f  median %.4f  p99 %.4f  max %.4f\n", sum / kFrames, ms[kFrames / 2],
                ms[kFrames * 99 / 100], ms.back());
    return 0;
}
