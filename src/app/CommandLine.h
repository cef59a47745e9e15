#pragma once
// The command line of the game.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace App {

// The entries of the device's store, by key.
using StoreEntries = std::map<std::string, Engine::KeyValueStore::Entry, std::less<>>;

struct CommandLine {
    bool Headless = false;
    std::optional<std::uint64_t> Seed;
    std::optional<double> Seconds;
    std::optional<long> Frames;
    std::string DataDir;
    std::string LogFile;
    std::string AssetsDir;
    std::string ScriptFile;
    std::string DumpStateFile;
    std::string Scene;
    std::string Screen;  // development: a screen opened over the arena with sample data
    int Width = 540;
    int Height = 960;
    bool Fullscreen = false;
    std::string ScreenshotFile;
    double ScreenshotAt = 0.0;
    // With --every: one numbered screenshot every this many seconds from --at on.
    double ScreenshotEvery = 0.0;
    std::string Ads = "normal";       // the advertising network's mode: normal, never, fail
    std::string ProbeUrl;             // empty: the web settings' address for this kind of run
    std::optional<int> PlayerKnives;  // development: the player's ring starts this full
    // Pretended unsafe margins of the screen in pixels (left, top, right, bottom).
    std::optional<std::vector<float>> SafeArea;
    std::string RecordFile;      // write every input of the run, with its seed and launch options
    std::string ReplayFile;      // play a recorded run again
    std::string Autopilot;       // a stand-in player's style: careful, greedy or aggressive
    std::optional<int> Matches;  // with Autopilot: the matches it plays before it quits at the menu (1)
    std::string MatchLogFile;    // write the log of every match played: kills, knives, leaders
    bool Help = false;
    // Not a flag: a replay's store as the recorded run found it at start. The replay plays on
    // a store in memory holding these entries, never on the player's own.
    std::optional<StoreEntries> ReplayStore;
    // Not a flag: a window, but the headless run's virtual clock (one 1/60 s step per frame),
    // so that a benchmark draws the same frames however long each takes.
    bool VirtualClock = false;

    // Throws UsageError for an unknown flag or a bad value.
    static CommandLine Parse(const std::vector<std::string>& args);
    static const char* Usage();
};

struct UsageError {
    std::string Message;
};

// The game could not start on this machine (no display for a window, say).
struct StartupError {
    std::string Message;
};

}  // namespace App
