// The in-game display's cost per frame: five knife-count updates and five pointer updates
// a frame (the rivals moving round the player, so the pointers move every frame, and one
// count changing every half second, so the table re-sorts now and then), against the same
// frame without the display, and a frame whose updates change nothing. Instruction counts:
// see MeasuredFrames. The difference is what the display costs a match
// frame: its handlers, its tweens and the widget layer's work for it.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/Signals.h"
#include "match/PlayerScoreModel.h"
#include "platform/base/Log.h"
#include "platform/di/Container.h"
#include "platform/engine/Runtime.h"
#include "platform/install/InstallModules.h"
#include "platform/scene/GameObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiSystem.h"
#include "profile/ProfilerManager.h"
#include "screens/GameplayPanel.h"
#include "screens/ScreensModule.h"

namespace {

struct LiveTable {
    explicit LiveTable(bool withDisplay, bool moving = true) : moving(moving) {
        Engine::Log::SetQuiet(true);
        Engine::InstallModules(rt, {.Tweens = true, .Widgets = true});
        Screens::RegisterComponents(rt.Components());
        rt.Templates().LoadFolder(std::string(TAMBERLOK_ASSETS) + "/templates/screens");
        Engine::Container& c = rt.AppScope();
        store = Engine::KeyValueStore::Open(":memory:");
        c.BindInstance(*store);
        c.Bind<Profile::ProfilerManager>();
        c.Bind<::Match::PlayerScoreModel>();
        Engine::SignalBus& bus = rt.AppBus();
        bus.DeclareSignal<Signals::OnKnviesUiUpdateSignal>();
        bus.DeclareSignal<Signals::OnPlayerKillSignal>();
        bus.DeclareSignal<Signals::OnPlayerEnemyDeadSignal>();
        bus.DeclareSignal<Signals::OnPlayerEnemyPositionSignal>();
        bus.DeclareSignal<Signals::OnSfxAudioPlay>();
        bus.DeclareSignal<Signals::OnGameOverSignal>();
        bus.DeclareSignal<Signals::OnWaveCompleteSignal>();
        bus.DeclareSignal<Signals::OnMostPowerfulPlayerSignal>();
        rt.StartApplication();
        rt.Input().SetScreenSize(540, 960);
        rt.Templates().AddFromText("BenchHud", R"({"name":"HUD","components":[{"type":"Canvas","expand":true}]})");
        Engine::GameObject& hud = rt.Templates().Instantiate("BenchHud");
        c.Resolve<::Match::PlayerScoreModel>().ZeroTimer(90);
        if (withDisplay) {
            Engine::GameObject& o = rt.Templates().Instantiate("NewGameplayPanel", {.parent = &hud, .injector = &c});
            o.GetComponent<Screens::GameplayPanel>()->Initialize({}, {}, nullptr);
        }
        for (int i = 0; i < 120; ++i) Frame();
    }
    ~LiveTable() { Engine::Log::SetQuiet(false); }

    void Frame() {
        ++frame;
        Engine::SignalBus& bus = rt.AppBus();
        // One count steps every 30 frames; the other updates repeat what the table shows.
        const int step = moving ? frame / 30 : 0;
        bus.Fire(Signals::OnKnviesUiUpdateSignal{100, 5, "", Engine::Color::White()});
        for (int id = 0; id < 4; ++id) {
            const int knives = id == step % 4 ? 3 + step % 5 : 4;
            bus.Fire(Signals::OnKnviesUiUpdateSignal{id, knives, names[id], colors[id]});
        }
        for (int id = 0; id < 5; ++id) {
            const float a = 0.01F * static_cast<float>(moving ? frame : 0) + 1.6F * static_cast<float>(id);
            bus.Fire(Signals::OnPlayerEnemyPositionSignal{id % 4, {20.0F * std::cos(a), 20.0F * std::sin(a)}, false});
        }
        rt.Frame();
    }

    Engine::Runtime rt{{}, std::make_unique<Engine::VirtualClock>()};
    std::unique_ptr<Engine::KeyValueStore> store;
    bool moving = true;
    int frame = 0;
    const std::string names[4] = {"Timothy", "Andrew", "Amber", "Bob"};
    const Engine::Color colors[4] = {
        {0.1F, 0.5F, 0.5F, 1}, {0.3F, 0.2F, 0.7F, 1}, {0.6F, 0.2F, 0.7F, 1}, {0.8F, 0.2F, 0.2F, 1}};
};

void FrameWithDisplay(benchmark::State& state) {
    LiveTable m(true);
    for (auto _ : state) m.Frame();
    state.counters["vertices"] =
        static_cast<double>(m.rt.AppScope().Resolve<Engine::Ui::UiSystem>().Batch().vertices.size());
}
BENCHMARK(FrameWithDisplay)->Unit(benchmark::kMicrosecond);

void FrameWithoutDisplay(benchmark::State& state) {
    LiveTable m(false);
    for (auto _ : state) m.Frame();
}
BENCHMARK(FrameWithoutDisplay)->Unit(benchmark::kMicrosecond);

// The same updates repeating what is shown: a still table and still pointers.
void FrameWithStillDisplay(benchmark::State& state) {
    LiveTable m(true, false);
    for (auto _ : state) m.Frame();
}
BENCHMARK(FrameWithStillDisplay)->Unit(benchmark::kMicrosecond);

// For instruction counts: `--frames N [still|without]` runs N frames after the set-up in this
// one function, so that `valgrind --tool=callgrind --toggle-collect='*MeasuredFrames*'`
// counts exactly those frames.
[[gnu::noinline]] void MeasuredFrames(LiveTable& m, int frames) {
    for (int i = 0; i < frames; ++i) m.Frame();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--frames") {
        const std::string kind = argc >= 4 ? argv[3] : "";
        LiveTable m(kind != "without", kind != "still");
        MeasuredFrames(m, std::stoi(argv[2]));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
