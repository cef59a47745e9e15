#include "app/Application.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "app/AppController.h"
#include "app/IStateManager.h"
#include "app/Installers.h"
#include "app/Recording.h"
#include "arena/ArenaComponents.h"
#include "autopilot/Autopilot.h"
#include "bots/BotModule.h"
#include "enemies/OpponentsModule.h"
#include "match/PlayerScoreModel.h"
#include "platform/base/Errors.h"
#include "platform/base/FileWrite.h"
#include "platform/base/Log.h"
#include "platform/base/PlatformInfo.h"
#include "platform/base/Random.h"
#include "platform/bt/BehaviourTreeLibrary.h"
#include "platform/input/ScriptedInput.h"
#include "platform/install/InstallModules.h"
#include "platform/sdk/InstallSdks.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreSetup.h"
#include "platform/ui/UiSystem.h"
#include "platform/web/WebClient.h"
#include "player/PlayerModule.h"
#include "player/PlayerStartKnives.h"
#include "profile/ProfilerManager.h"
#include "screens/ScreenPreview.h"
#include "screens/ScreensModule.h"
#include "services/AdsManager.h"
#include "services/SoundManager.h"
#include "ui/IUIManager.h"
#include "ui/UiModule.h"
#include "waves/EnemyConfig.h"

#ifndef TAMBERLOK_DEFAULT_ASSETS
#define TAMBERLOK_DEFAULT_ASSETS "assets"
#endif

namespace App {
namespace {
// An output file whose folder cannot take it is refused before the run rather than after.
void CheckWritable(const std::string& flag, const std::string& path) {
    if (!Engine::CanWriteFileAt(path)) throw UsageError{flag + ": cannot write '" + path + "'"};
}

// The screen stack by the names of the screens' objects, the top screen last.
std::string ScreensJson(const UI::IUIManager& ui) {
    std::string out = "[";
    for (const UI::IUIPresenter* screen : ui.GetUIPool()) {
        const Engine::GameObject* object = screen->SceneObject();
        if (object == nullptr) continue;
        if (out.size() > 1) out += ",";
        out += Engine::StateDump::Quote(object->Name());
    }
    return out + "]";
}

void CheckReadable(const std::string& flag, const std::string& path) {
    std::ifstream in(path);
    if (!std::filesystem::is_regular_file(path) || !in) throw UsageError{flag + ": cannot read '" + path + "'"};
}
}  // namespace

Application::Application(CommandLine options) : _options(std::move(options)) {}

Application::~Application() = default;

void Application::InstallEngineModules() {
    Engine::ModuleSet set = Engine::ModuleSet::Gameplay();
    set.Audio = true;
    set.Web = WebSettingsForRun();
    set.Sdks = Engine::LoadSdkSettings(*_runtime);
    if (_options.Ads == "never") set.Sdks->Ads.Mode = Engine::AdsMode::Never;
    if (_options.Ads == "fail") set.Sdks->Ads.Mode = Engine::AdsMode::Fail;
    // Nothing sees the bones of a headless run: clips and their events run, poses are not written.
    set.AnimationPoses = !_options.Headless;
    set.Widgets = true;
    if (!_options.Headless) {
        Engine::GraphicsOptions g;
        g.width = _options.Width;
        g.height = _options.Height;
        g.fullscreen = _options.Fullscreen;
        g.screenshotPath = _options.ScreenshotFile;
        g.screenshotAt = _options.ScreenshotAt;
        g.screenshotEvery = _options.ScreenshotEvery;
        g.installInput = _options.ScriptFile.empty() && _options.Autopilot.empty();  // or they play it
        set.Window = g;
    }
    _modules = Engine::InstallModules(*_runtime, set);
    if (set.Window && !_modules.Window) throw StartupError{"no window could be opened (see the line above)"};
    if (_options.SafeArea) {
        const std::vector<float>& m = *_options.SafeArea;
        _runtime->Input().SetSafeArea({m[0], m[1], m[2], m[3]});
    }
}

Engine::WebSettings Application::WebSettingsForRun() const {
    const std::string file = _launch.AssetsDir + "/settings/Web.json";
    Engine::WebSettings s = std::filesystem::exists(file) ? Engine::WebSettings::Load(file) : Engine::WebSettings{};
    // Automated runs (headless, on the virtual clock, or playing a script: tests, benchmarks,
    // screenshot runs) never send a request off this machine on their own.
    if (_options.Headless || _options.VirtualClock || !_options.ScriptFile.empty() || !_options.Autopilot.empty())
        s.ProbeUrl = s.HeadlessProbeUrl;
    if (!_options.ProbeUrl.empty()) s.ProbeUrl = _options.ProbeUrl;
    return s;
}

void Application::RegisterComponents() {
    Engine::ComponentRegistry& r = _runtime->Components();
    r.Register<AppController>("AppController");
    UI::RegisterComponents(r);
    r.Register<Services::SoundManager>("SoundManager");
    Arena::RegisterArenaComponents(r);
    Player::RegisterComponents(r);
    Opponents::RegisterComponents(r);
    Opponents::RegisterBotComponents(r);
    Opponents::RegisterBotActions(_modules.BehaviourTrees->Nodes());
    Screens::RegisterComponents(r);
}

void Application::RegisterInstallers() {
    _runtime->Installers().Register("ApplicationInstaller", [this](Engine::Container& c) {
        ApplicationInstaller(_appSettings).InstallBindings(c);
    });
    _runtime->Installers().Register("PlayerSandboxInstaller", [this](Engine::Container& c) {
        Player::DeclarePlayerSignals(c.Resolve<Engine::SignalBus>());
        Player::BindWeaponConfig(c, _launch.AssetsDir, _runtime->Templates());
    });
}

void Application::Boot() {
    if (_booted) return;
    _booted = true;
    // The class-wide references to scene objects start empty: an application made earlier in
    // this process (tests, benchmarks) must not leave them pointing into its world.
    Opponents::EnemyConfig::Player = {};
    Opponents::EnemyConfig::EnemiesParent = {};
    Opponents::EnemyConfig::SpawnPoints.reset();
    if (!_options.LogFile.empty() && !Engine::Log::SetFile(_options.LogFile)) {
        throw UsageError{"--log-file: cannot write '" + _options.LogFile + "'"};
    }
    if (!_options.RecordFile.empty()) {
        CheckWritable("--record", _options.RecordFile);
        if (!_options.Seed) _options.Seed = std::random_device{}();  // a recording needs its seed
    }
    if (_options.Seed) Engine::Random::Seed(*_options.Seed);
    _launch.AssetsDir = _options.AssetsDir.empty() ? TAMBERLOK_DEFAULT_ASSETS : _options.AssetsDir;
    if (!std::filesystem::is_directory(_launch.AssetsDir)) {
        throw UsageError{"--assets: no asset folder at '" + _launch.AssetsDir + "'"};
    }
    _launch.StartScene = _options.Scene;
    Engine::PlatformInfo::SetDataFolder(_launch.AssetsDir);

    if (!_options.DumpStateFile.empty()) CheckWritable("--dump-state", _options.DumpStateFile);
    if (!_options.MatchLogFile.empty()) CheckWritable("--match-log", _options.MatchLogFile);
    if (!_options.ScreenshotFile.empty()) CheckWritable("--screenshot", _options.ScreenshotFile);
    _launch.StartScreen = _options.Screen;
    if (!_launch.StartScreen.empty()) {
        if (!Screens::ScreenPreview::Accepts(_launch.StartScreen)) {
            throw UsageError{"--screen: no screen named '" + _launch.StartScreen + "'"};
        }
        if (_launch.StartScene.empty()) _launch.StartScene = "Arena";
    }

    std::unique_ptr<Engine::IInputSource> script;
    if (!_options.ScriptFile.empty()) {
        CheckReadable("--script", _options.ScriptFile);
        script = std::make_unique<Engine::ScriptedInput>(Engine::ScriptedInput::ParseFile(_options.ScriptFile));
    }

    Engine::RuntimeOptions ro;
    ro.headless = _options.Headless;
    ro.assetsDir = _launch.AssetsDir;
    ro.dataDir = _options.DataDir;
    _launch.ReplayStore = _options.ReplayStore;
    if (!_options.RecordFile.empty()) {
        // The profile and settings shape the match (the joystick's threshold, say), so the
        // recording keeps the store as the run starts on it.
        _startingStore =
            _options.ReplayStore
                ? *_options.ReplayStore
                : Engine::KeyValueStore::Open(Engine::DataFolder(ro) + "/" + Engine::kStoreFileName)->Entries();
    }
    std::unique_ptr<Engine::IClockSource> clock;
    if (_options.Headless || _options.VirtualClock) {
        clock = std::make_unique<Engine::VirtualClock>();
    } else {
        clock = std::make_unique<Engine::WallClock>();
    }
    _runtime = std::make_unique<Engine::Runtime>(ro, std::move(clock));
    InstallEngineModules();
    if (script) _runtime->SetInputSource(std::move(script));
    if (!_options.Autopilot.empty()) {
        _runtime->SetInputSource(
            std::make_unique<Autopilot::Autopilot>(_runtime->GetWorld(), *Autopilot::StyleNamed(_options.Autopilot),
                                                   _options.Matches.value_or(1), _options.Seed.value_or(0)));
    }
    if (!_options.RecordFile.empty()) {
        _recorder = std::make_unique<Engine::InputRecorder>(_runtime->Input(), _runtime->Time());
        // The touches are in this screen's pixels (a headless run's is the reference size, not
        // the window's default), so a replay in a window must open one of this size.
        _recordedScreen = {_runtime->Input().ScreenWidth(), _runtime->Input().ScreenHeight()};
    }

    RegisterComponents();
    RegisterInstallers();
    _coreSettings = CoreInstallerSettings::Load(_launch.AssetsDir);
    _appSettings = ApplicationInstallerSettings::Load(_launch.AssetsDir);
    _runtime->LoadAssets();
    _appSettings.CheckTemplates(_runtime->Templates());

    if (!_launch.StartScene.empty() && _runtime->Scenes().BuildIndexOf(_launch.StartScene) < 0) {
        throw UsageError{"--scene: no scene named '" + _launch.StartScene + "' in the build's scene list"};
    }

    Engine::Container& app = _runtime->AppScope();
    app.BindInstance(_launch);
    if (_options.PlayerKnives) {
        app.BindInstance(
            std::make_shared<Player::PlayerStartKnives>(Player::PlayerStartKnives{*_options.PlayerKnives}));
    }
    CoreInstaller(_coreSettings).InstallBindings(app);
    SceneLoaderInstaller::InstallBindings(app);
    AddStateSections();
    if (!_options.MatchLogFile.empty()) {
        _matchLog = std::make_unique<MatchLog::MatchLogger>(_runtime->GetWorld(), _runtime->Time(), _runtime->Scenes(),
                                                            app, _modules.Navigation);
    }
    _runtime->StartApplication();

    if (_launch.StartScene.empty()) {
        _runtime->Scenes().LoadSceneAsync(0, Engine::LoadSceneMode::Single);
    } else {
        _runtime->Scenes().LoadSceneAsync(_launch.StartScene, Engine::LoadSceneMode::Single);
    }
}

void Application::AddStateSections() {
    _dump.AddSection("ads", [this] { return _runtime->AppScope().Resolve<Services::AdsManager>().StateJson(); });
    _dump.AddSection("characters", [this] { return Player::DumpCharacters(_runtime->GetWorld()); });
    _dump.AddSection("enemies", [this] { return Opponents::DumpEnemies(_runtime->GetWorld()); });
    _dump.AddSection("hud", [this] { return _runtime->AppScope().Resolve<Engine::Ui::UiSystem>().DumpHud(); });
    _dump.AddSection("lyingKnives", [this] { return Opponents::DumpLyingKnives(_runtime->GetWorld()); });
    _dump.AddSection("profile",
                     [this] { return _runtime->AppScope().Resolve<Profile::ProfilerManager>().StateJson(); });
    _dump.AddSection("scoreModel",
                     [this] { return _runtime->AppScope().Resolve<Match::PlayerScoreModel>().StateJson(); });
    _dump.AddSection("screens", [this] { return ScreensJson(_runtime->AppScope().Resolve<UI::IUIManager>()); });
    _dump.AddSection("stateMachine", [this] {
        for (Engine::SceneInfo* s : _runtime->Scenes().LoadedScenes()) {
            Engine::Container* scope = _runtime->Scenes().ScopeOf(*s);
            if (auto* sm = scope != nullptr ? scope->TryResolve<IStateManager>() : nullptr) {
                return std::string("{\"current\":") + Engine::StateDump::Quote(ToString(sm->CurrentState().Value())) +
                       ",\"previous\":" + Engine::StateDump::Quote(ToString(sm->PreviusState().Value())) + "}";
            }
        }
        return std::string("null");
    });
}

void Application::Frame() {
    _runtime->Frame();
    if (_matchLog) _matchLog->Observe();
    if (!_options.Headless) _runtime->Pace();
}

bool Application::Finished() const {
    const Engine::Time& t = _runtime->Time();
    if (_runtime->QuitRequested()) return true;
    if (_options.Frames && t.FrameCount() >= *_options.Frames) return true;
    if (_options.Seconds && t.RealTime() + 1e-9 >= *_options.Seconds) return true;
    return false;
}

std::string Application::DumpState() const { return _dump.Write(_runtime->GetWorld(), _runtime->Time()); }

bool Application::Finish() {
    bool ok = WriteRecording();
    ok = WriteMatchLog() && ok;
    _runtime->Input().Quit();
    if (!_options.DumpStateFile.empty()) {
        std::string error;
        if (!_dump.WriteFile(_options.DumpStateFile, _runtime->GetWorld(), _runtime->Time(), error)) {
            Engine::Log::Error("--dump-state: cannot write '" + _options.DumpStateFile + "': " + error);
            ok = false;
        }
    }
    const Engine::Graphics* window = _modules.Window.get();
    if (window != nullptr && !_options.ScreenshotFile.empty() && !window->ScreenshotWritten()) {
        if (window->ScreenshotError().empty()) {
            Engine::Log::Error("--screenshot: the run ended at " + std::to_string(_runtime->Time().RealTime()) +
                               " s, before --at; nothing was written to '" + _options.ScreenshotFile + "'");
        }
        ok = false;
    }
    _runtime->Shutdown();
    _modules.Window.reset();
    return ok;
}

bool Application::WriteRecording() {
    if (!_recorder) return true;
    _recorder->Stop();
    const bool wallClock = !_options.Headless && !_options.VirtualClock;
    CommandLine shape = _options;
    shape.Width = _recordedScreen.first;
    shape.Height = _recordedScreen.second;
    const std::string text = Recording::Header(shape, *_options.Seed, _runtime->Time().FrameCount(), wallClock,
                                               _runtime->Time().RealTime(), _startingStore) +
                             _recorder->ScriptText();
    std::string error;
    if (Engine::WriteFileAtomically(_options.RecordFile, text, error)) return true;
    Engine::Log::Error("--record: cannot write '" + _options.RecordFile + "': " + error);
    return false;
}

bool Application::WriteMatchLog() {
    if (!_matchLog) return true;
    Engine::JsonValue log = Engine::JsonValue::MakeObject();
    log.Set("seed", _options.Seed ? Engine::JsonValue(static_cast<std::int64_t>(*_options.Seed)) : nullptr);
    log.Set("autopilot",
            _options.Autopilot.empty() ? Engine::JsonValue(nullptr) : Engine::JsonValue(_options.Autopilot));
    const Engine::JsonValue matches = _matchLog->Json();
    for (const auto& [key, value] : matches.Members()) log.Set(key, value);
    std::string error;
    if (Engine::WriteFileAtomically(_options.MatchLogFile, log.Dump() + "\n", error)) return true;
    Engine::Log::Error("--match-log: cannot write '" + _options.MatchLogFile + "': " + error);
    return false;
}

int Application::Run() {
    Boot();
    while (!Finished()) Frame();
    return Finish() ? 0 : 1;
}

namespace {
int RunGuarded(const std::vector<std::string>& args) {
    try {
        CommandLine options = CommandLine::Parse(args);
        if (options.Help) {
            std::cout << CommandLine::Usage();
            return 0;
        }
        Application app(std::move(options));
        return app.Run();
    } catch (const StartupError& e) {
        Engine::Log::Error(std::string("tamberlok: ") + e.Message);
        return 1;
    } catch (const UsageError& e) {
        std::cerr << "tamberlok: " << e.Message << "\n" << CommandLine::Usage();
        return 2;
    } catch (const std::exception& e) {
        // Bad data files and container errors end the program with one clear line.
        Engine::Log::Error(std::string("tamberlok: error: ") + e.what());
        return 1;
    }
}
}  // namespace

int RunMain(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    int code = RunGuarded(args);
    // The log file becomes whole only now, with the last error line in it.
    if (!Engine::Log::CloseFile()) {
        std::cerr << "tamberlok: --log-file: the log could not be written completely\n";
        if (code == 0) code = 1;
    }
    return code;
}

}  // namespace App
