#include "app/CommandLine.h"

#include "app/Recording.h"
#include "autopilot/Autopilot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <type_traits>

namespace App {
namespace {

template <class T>
T Number(const std::string& flag, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) throw UsageError{flag + ": '" + text + "' is not a valid number"};
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) throw UsageError{flag + ": '" + text + "' is not a finite number"};
    }
    return value;
}

// A screenshot that the run can never take is refused before it starts.
void CheckScreenshot(const CommandLine& c) {
    if (c.ScreenshotFile.empty()) {
        if (c.ScreenshotAt != 0.0) throw UsageError{"--at needs --screenshot"};
        if (c.ScreenshotEvery != 0.0) throw UsageError{"--every needs --screenshot"};
        return;
    }
    if (c.Headless) throw UsageError{"--screenshot needs a window; it cannot be used with --headless"};
    if (c.ScreenshotAt < 0) throw UsageError{"--at must not be negative"};
    if (c.ScreenshotEvery < 0) throw UsageError{"--every must not be negative"};
    if (c.Seconds && c.ScreenshotAt > *c.Seconds) {
        throw UsageError{"--at " + std::to_string(c.ScreenshotAt) + " is after the end of the run (--seconds)"};
    }
    // Frame n (from 0) is drawn at n/60 s of real time at the earliest.
    if (c.Frames && c.ScreenshotAt > static_cast<double>(*c.Frames - 1) / 60.0) {
        throw UsageError{"--at " + std::to_string(c.ScreenshotAt) + " is after the end of the run (--frames)"};
    }
}

std::vector<float> SafeAreaList(const std::string& text) {
    std::vector<float> v;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        v.push_back(Number<float>("--safe-area", text.substr(start, comma - start)));
        start = comma + 1;
    }
    if (v.size() != 4) throw UsageError{"--safe-area: expected four pixel margins L,T,R,B"};
    for (const float m : v) {
        if (m < 0) throw UsageError{"--safe-area: margins must not be negative"};
    }
    return v;
}

}  // namespace

const char* CommandLine::Usage() {
    return "usage: tamberlok [options]\n"
           "  --headless          run without a window, audio or wall clock, as fast as possible\n"
           "  --seed N            fix every random generator\n"
           "  --seconds S         stop after S seconds of real time (virtual when headless)\n"
           "  --frames N          stop after N frames\n"
           "  --data-dir DIR      where the profile store and analytics file live\n"
           "  --log-file F        copy the log to F\n"
           "  --assets DIR        the asset folder (default: the project's assets/)\n"
           "  --script F          play the timed inputs in F\n"
           "  --dump-state F      write a JSON picture of the run to F at the end\n"
           "  --scene NAME        start straight in scene NAME, skipping the start-up sequence\n"
           "  --screen NAME       development: open screen NAME over the arena with sample data\n"
           "                      (GameplayPanel:live: the in-game display over the running match;\n"
           "                      LosePanel:rival, :walker or :clock: a sample death recap)\n"
           "  --width W --height H --fullscreen   window size and mode\n"
           "  --screenshot F --at S               write the frame at S seconds as a PNG\n"
           "  --every T                           development: and again every T seconds after S, as\n"
           "                                      F-0000.png, F-0001.png, ... (F without its .png)\n"
           "  --probe-url URL     the reachability probe's address (headless runs: a loopback address)\n"
           "  --player-knives N   development: the player's ring starts with N knives\n"
           "  --ads MODE          the local advertising network: normal, never (no advert gets ready)\n"
           "                      or fail (every shown advert fails)\n"
           "  --safe-area L,T,R,B pretend unsafe screen margins in pixels (a notched phone)\n"
           "  --record F          write the run's seed, launch options and every input to F\n"
           "  --replay F          play a recorded run again (the same dump to the last digit)\n"
           "  --autopilot NAME    a stand-in player plays by finger: careful, greedy or aggressive,\n"
           "                      from the menu through the match and the result back to the menu\n"
           "  --matches N         with --autopilot: play N matches, then quit at the menu (default 1)\n"
           "  --match-log F       write every match's log to F (JSON): kills, knives each second,\n"
           "                      leaders, the bots' temperaments and flights, the result\n"
           "  --help              this text\n";
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine c;
    using Setter = std::function<void(const std::string&)>;
    const std::map<std::string, Setter> withValue = {
        {"--seed", [&](const std::string& v) { c.Seed = Number<std::uint64_t>("--seed", v); }},
        {"--seconds", [&](const std::string& v) { c.Seconds = Number<double>("--seconds", v); }},
        {"--frames", [&](const std::string& v) { c.Frames = Number<long>("--frames", v); }},
        {"--data-dir", [&](const std::string& v) { c.DataDir = v; }},
        {"--log-file", [&](const std::string& v) { c.LogFile = v; }},
        {"--assets", [&](const std::string& v) { c.AssetsDir = v; }},
        {"--script", [&](const std::string& v) { c.ScriptFile = v; }},
        {"--dump-state", [&](const std::string& v) { c.DumpStateFile = v; }},
        {"--scene", [&](const std::string& v) { c.Scene = v; }},
        {"--screen", [&](const std::string& v) { c.Screen = v; }},
        {"--width", [&](const std::string& v) { c.Width = Number<int>("--width", v); }},
        {"--height", [&](const std::string& v) { c.Height = Number<int>("--height", v); }},
        {"--screenshot", [&](const std::string& v) { c.ScreenshotFile = v; }},
        {"--at", [&](const std::string& v) { c.ScreenshotAt = Number<double>("--at", v); }},
        {"--every", [&](const std::string& v) { c.ScreenshotEvery = Number<double>("--every", v); }},
        {"--probe-url", [&](const std::string& v) { c.ProbeUrl = v; }},
        {"--player-knives", [&](const std::string& v) { c.PlayerKnives = Number<int>("--player-knives", v); }},
        {"--ads", [&](const std::string& v) { c.Ads = v; }},
        {"--safe-area", [&](const std::string& v) { c.SafeArea = SafeAreaList(v); }},
        {"--record", [&](const std::string& v) { c.RecordFile = v; }},
        {"--replay", [&](const std::string& v) { c.ReplayFile = v; }},
        {"--autopilot", [&](const std::string& v) { c.Autopilot = v; }},
        {"--match-log", [&](const std::string& v) { c.MatchLogFile = v; }},
        {"--matches", [&](const std::string& v) { c.Matches = Number<int>("--matches", v); }},
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            c.Headless = true;
        } else if (a == "--fullscreen") {
            c.Fullscreen = true;
        } else if (a == "--help" || a == "-h") {
            c.Help = true;
        } else if (auto it = withValue.find(a); it != withValue.end()) {
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            it->second(args[++i]);
        } else {
            throw UsageError{"unknown option '" + a + "'"};
        }
    }
    if (!c.ReplayFile.empty()) {
        if (!c.ScriptFile.empty()) throw UsageError{"--replay plays its own inputs; drop --script"};
        Recording::ApplyTo(c, c.ReplayFile);
    }
    if (!c.Autopilot.empty()) {
        if (!Autopilot::StyleNamed(c.Autopilot)) {
            throw UsageError{"--autopilot: '" + c.Autopilot + "' is not one of careful, greedy, aggressive"};
        }
        if (!c.ScriptFile.empty()) throw UsageError{"--autopilot plays the input itself; drop --script/--replay"};
    }
    if (c.Matches && c.Autopilot.empty()) throw UsageError{"--matches counts the autopilot's matches; add --autopilot"};
    if (c.Matches && *c.Matches < 1) throw UsageError{"--matches must be at least 1"};
    if (c.Seconds && *c.Seconds < 0) throw UsageError{"--seconds must not be negative"};
    if (c.Frames && *c.Frames < 0) throw UsageError{"--frames must not be negative"};
    if (c.PlayerKnives && (*c.PlayerKnives < 1 || *c.PlayerKnives > 100)) {
        throw UsageError{"--player-knives must be between 1 and 100"};
    }
    if (c.Width <= 0 || c.Height <= 0) throw UsageError{"--width and --height must be positive"};
    if (c.Ads != "normal" && c.Ads != "never" && c.Ads != "fail") {
        throw UsageError{"--ads: '" + c.Ads + "' is not one of normal, never, fail"};
    }
    CheckScreenshot(c);
    return c;
}

}  // namespace App
