#pragma once
// Builds the engine and the application scope from the command line and runs the game.

#include <memory>
#include <utility>

#include "app/CommandLine.h"
#include "app/InstallerSettings.h"
#include "app/LaunchOptions.h"
#include "matchlog/MatchLogger.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/StateDump.h"
#include "platform/input/InputRecorder.h"
#include "platform/install/InstallModules.h"
#include "platform/web/WebSettings.h"

namespace App {

class Application {
public:
    explicit Application(CommandLine options);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    // Runs to the end and returns the process exit code. Errors are reported as one line.
    int Run();

    // For tests: build everything and run frames by hand.
    void Boot();
    void Frame();
    [[nodiscard]] Engine::Runtime& GetRuntime() { return *_runtime; }
    // The window's drawing; null in a headless run.
    [[nodiscard]] Engine::Graphics* GetGraphics() { return _modules.Window.get(); }
    [[nodiscard]] bool Finished() const;
    [[nodiscard]] std::string DumpState() const;

private:
    void InstallEngineModules();
    [[nodiscard]] Engine::WebSettings WebSettingsForRun() const;
    void RegisterComponents();
    void RegisterInstallers();
    void AddStateSections();
    // Writes the run's output files; false when one of them could not be written (logged).
    bool Finish();
    bool WriteRecording();
    bool WriteMatchLog();

    CommandLine _options;
    LaunchOptions _launch;
    std::unique_ptr<Engine::Runtime> _runtime;
    Engine::Modules _modules;  // its window goes before the runtime
    CoreInstallerSettings _coreSettings;
    ApplicationInstallerSettings _appSettings;
    Engine::StateDump _dump;
    std::unique_ptr<Engine::InputRecorder> _recorder;
    StoreEntries _startingStore;          // a recorded run's store as it found it
    std::pair<int, int> _recordedScreen;  // and its screen's size in pixels
    std::unique_ptr<MatchLog::MatchLogger> _matchLog;
    bool _booted = false;
};

// Entry point used by main(): parses the arguments and runs.
int RunMain(int argc, char** argv);

}  // namespace App
