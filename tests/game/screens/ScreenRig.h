#pragma once
// A headless engine with the widget layer, tweens, the screens' templates and the services
// the screens take from the container, with a recorder of the signals they fire.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/DelayedCallback.h"
#include "core/Signals.h"
#include "match/PlayerScoreModel.h"
#include "platform/base/Log.h"
#include "platform/di/Container.h"
#include "platform/install/InstallModules.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/sdk/Haptics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/WidgetLookup.h"
#include "player/PlayerModule.h"
#include "profile/ControlSettingsManager.h"
#include "profile/ProfilerManager.h"
#include "screens/IReachabilityProbe.h"
#include "screens/ScreensModule.h"
#include "support/HeadlessRuntime.h"

namespace ScreenTesting {

// A probe whose answer the test chooses; it answers one frame after it is asked.
class FixedProbe : public Screens::IReachabilityProbe {
public:
    void Construct(Engine::Timers& timers) { _timers = &timers; }
    Engine::Disposable Probe(std::function<void(bool)> done) override {
        ++asked;
        const bool answer = online;
        return _timers->Timer(0.0, Engine::TimeKind::Real).Subscribe([done, answer](const std::int64_t&) {
            done(answer);
        });
    }
    bool online = false;
    int asked = 0;

private:
    Engine::Timers* _timers = nullptr;
};

class ScreenRig {
public:
    ScreenRig() : rt(Options()), _dir(TempDir()) {
        Engine::Haptics::SetOverride(false);
        Engine::Log::SetQuiet(true);
        ui = Engine::InstallModules(rt.runtime, {.Rendering = true,
                                                 .Physics = true,
                                                 .Navigation = true,
                                                 .Tweens = true,
                                                 .Animation = true,
                                                 .Widgets = true})
                 .Widgets;
        Player::RegisterComponents(rt.runtime.Components());
        Screens::RegisterComponents(rt.runtime.Components());
        rt.runtime.Templates().LoadFolder(std::string(TAMBERLOK_ASSETS) + "/templates/screens");
        rt.runtime.Templates().LoadFolder(std::string(TAMBERLOK_ASSETS) + "/templates/player");
        Engine::Container& c = rt.runtime.AppScope();
        store = Engine::KeyValueStore::Open((_dir / "store.db").string());
        c.BindInstance(*store);
        c.Bind<Profile::ProfilerManager>();
        c.Bind<Profile::ControlSettingsManager>();
        c.Bind<Match::PlayerScoreModel>();
        probe = std::make_shared<FixedProbe>();
        c.BindInstance(probe).As<Screens::IReachabilityProbe>();
        Player::BindWeaponConfig(c, TAMBERLOK_ASSETS, rt.runtime.Templates());
        analyticsLog =
            std::make_shared<Engine::AnalyticsLog>((_dir / "analytics.jsonl").string(), 1 << 20, [] { return 1.0e9; });
        analytics = std::make_shared<Engine::GameAnalytics>(*analyticsLog, Engine::AnalyticsSettings{});
        analytics->Initialize();
        c.BindInstance(analytics);
        DeclareSignals(rt.runtime.AppBus());
        rt.runtime.StartApplication();
        c.Inject(*probe);
        rt.runtime.Input().SetScreenSize(1080, 1920);
        rt.runtime.Templates().AddFromText("ScreenRigHud", R"({"name":"HUD","components":[{"type":"Canvas"}]})");
        hud = &rt.runtime.Templates().Instantiate("ScreenRigHud");
        rt.Frames(1);
    }
    ScreenRig(const ScreenRig&) = delete;
    ScreenRig& operator=(const ScreenRig&) = delete;
    ~ScreenRig() {
        Engine::Log::SetQuiet(false);
        Engine::Haptics::SetOverride(std::nullopt);
        std::error_code ec;
        store.reset();
        std::filesystem::remove_all(_dir, ec);
    }

    // Makes the screen of template `factory` under the HUD and initialises it.
    template <class T>
    T& Open(const std::string& factory, const Core::ObjectArray& params = {}) {
        Engine::GameObject& o =
            rt.runtime.Templates().Instantiate(factory, {.parent = hud, .injector = &rt.runtime.AppScope()});
        T* screen = o.GetComponent<T>();
        EXPECT_NE(screen, nullptr) << factory;
        screen->Initialize(params, {}, nullptr);
        return *screen;
    }
    template <class W>
    W& Widget(Engine::Component& screen, const std::string& field) {
        return Engine::Ui::RequireWidget<W>(screen.gameObject(), field);
    }
    const std::string& TextOf(Engine::Component& screen, const std::string& field) {
        return Widget<Engine::Ui::Text>(screen, field).Value();
    }

    Engine::SignalBus& Bus() { return rt.runtime.AppBus(); }
    Profile::ProfilerManager& Profiler() { return rt.runtime.AppScope().Resolve<Profile::ProfilerManager>(); }
    Profile::ControlSettingsManager& Controls() {
        return rt.runtime.AppScope().Resolve<Profile::ControlSettingsManager>();
    }
    Match::PlayerScoreModel& Score() { return rt.runtime.AppScope().Resolve<Match::PlayerScoreModel>(); }
    Engine::Time& Time() { return rt.runtime.Time(); }
    void Seconds(double s) { rt.RunFor(s); }
    [[nodiscard]] std::string StorePath() const { return (_dir / "store.db").string(); }
    // The analytics lines written so far.
    [[nodiscard]] std::vector<std::string> AnalyticsLines() const {
        std::vector<std::string> lines;
        std::ifstream in(_dir / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Counts of the signals fired so far.
    int Count(const std::string& name) const {
        int n = 0;
        for (const std::string& s : fired) n += s == name ? 1 : 0;
        return n;
    }

    TestSupport::HeadlessRuntime rt;
    Engine::Ui::UiSystem* ui = nullptr;
    Engine::GameObject* hud = nullptr;
    std::unique_ptr<Engine::KeyValueStore> store;
    std::shared_ptr<FixedProbe> probe;
    std::shared_ptr<Engine::AnalyticsLog> analyticsLog;
    std::shared_ptr<Engine::GameAnalytics> analytics;
    std::vector<std::string> fired;
    std::vector<Core::SfxType> sounds;
    std::vector<Signals::OnGameHomeBtnSignal> homes;
    std::vector<Signals::OnEnterAppPlayBtnSignal> plays;
    std::vector<int> mostPowerful;
    std::vector<bool> gameOvers;

private:
    static Engine::RuntimeOptions Options() {
        Engine::RuntimeOptions o;
        o.assetsDir = TAMBERLOK_ASSETS;
        return o;
    }
    static std::filesystem::path TempDir() {
        std::random_device rd;
        auto p = std::filesystem::temp_directory_path() / ("tamberlok-screens-" + std::to_string(rd()));
        std::filesystem::create_directories(p);
        return p;
    }
    template <class S>
    void Record(Engine::SignalBus& bus, const std::string& name) {
        bus.DeclareSignal<S>();
        _conns.push_back(bus.Connect<S>([this, name](const S&) { fired.push_back(name); }));
    }
    void DeclareSignals(Engine::SignalBus& bus);

    std::filesystem::path _dir;
    std::vector<Engine::SignalSubscription> _conns;
};

inline void ScreenRig::DeclareSignals(Engine::SignalBus& bus) {
    using namespace Signals;
    Record<OnWaveCompleteSignal>(bus, "WaveComplete");
    Record<OnSkinSelector>(bus, "SkinSelector");
    Record<OnSkinSelectorBack>(bus, "SkinSelectorBack");
    Record<OnMusicSettingsSignal>(bus, "MusicSettings");
    Record<OnGameContinueBtnSignal>(bus, "Continue");
    Record<OnGameRestartBtnSignal>(bus, "Restart");
    Record<OnNextWaveBtnSignal>(bus, "NextWave");
    Record<OnObjectiveEndSignal>(bus, "ObjectiveEnd");
    Record<OnControlSettingsSignal>(bus, "ControlSettings");
    bus.DeclareSignal<OnKnviesUiUpdateSignal>();
    bus.DeclareSignal<OnPlayerKillSignal>();
    bus.DeclareSignal<OnPlayerEnemyDeadSignal>();
    bus.DeclareSignal<OnPlayerEnemyPositionSignal>();
    bus.DeclareSignal<OnSfxAudioPlay>();
    bus.DeclareSignal<OnGameOverSignal>();
    bus.DeclareSignal<OnGameHomeBtnSignal>();
    bus.DeclareSignal<OnEnterAppPlayBtnSignal>();
    bus.DeclareSignal<OnMostPowerfulPlayerSignal>();
    _conns.push_back(bus.Connect<OnSfxAudioPlay>([this](const auto& s) { sounds.push_back(s.SoundType); }));
    _conns.push_back(bus.Connect<OnGameHomeBtnSignal>([this](const auto& s) { homes.push_back(s); }));
    _conns.push_back(bus.Connect<OnEnterAppPlayBtnSignal>([this](const auto& s) { plays.push_back(s); }));
    _conns.push_back(bus.Connect<OnMostPowerfulPlayerSignal>([this](const auto& s) { mostPowerful.push_back(s.Id); }));
    _conns.push_back(bus.Connect<OnGameOverSignal>([this](const auto& s) { gameOvers.push_back(s.PlayerWin); }));
}

}  // namespace ScreenTesting
