// Start-up: the real application with a window, from before its boot to the end of the
// frame that first draws the home screen. The run is on the virtual clock, so no frame
// waits; the wall clock a player would see is rebuilt from the measured frame costs as the
// frame pacing would schedule them (frame n starts at n/60 s or when frame n-1 ended,
// whichever is later). What the player waits beyond the scripted 1.5 s is that end minus
// 1.5 s. With --match it then presses play and plays the match to its result, sampling
// resident memory once a second of game time.
//
//   xvfb-run -s "-screen 0 1080x1920x24" build/bench/tamberlok_bench_startup [runs] [--match]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Application.h"
#include "core/Signals.h"
#include "platform/base/Log.h"
#include "ui/IUIManager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60.0;
constexpr double kScripted = 1.5;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

long ResidentKb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

App::CommandLine Options(const std::string& data) {
    App::CommandLine c;
    c.AssetsDir = TAMBERLOK_ASSETS;
    c.DataDir = data;
    c.VirtualClock = true;
    return c;
}

bool TopIs(App::Application& app, const std::string& name) {
    const auto pool = app.GetRuntime().AppScope().Resolve<UI::IUIManager>().GetUIPool();
    return !pool.empty() && pool.back()->SceneObject() != nullptr && pool.back()->SceneObject()->Name() == name;
}

struct StartUp {
    double boot = 0.0;    // before the first frame
    double worst = 0.0;   // the slowest frame
    double homeAt = 0.0;  // end of the frame that first drew the home screen, as the pacing schedules it
    int frames = 0;
};

StartUp Measure(App::Application& app) {
    StartUp s;
    const auto t0 = Clock::now();
    app.Boot();
    s.boot = Seconds(t0, Clock::now());
    double wall = s.boot;
    for (int n = 0; n < 600; ++n) {
        const double start = std::max(wall, n * kFrame);
        const auto f0 = Clock::now();
        app.GetRuntime().Frame();
        const double cost = Seconds(f0, Clock::now());
        s.worst = std::max(s.worst, cost);
        wall = start + cost;
        s.frames = n + 1;
        if (TopIs(app, "HomeScreenPanel")) break;
    }
    s.homeAt = wall;
    return s;
}

void PlayMatch(App::Application& app) {
    Engine::Runtime& rt = app.GetRuntime();
    for (Engine::SceneInfo* scene : rt.Scenes().LoadedScenes()) {
        if (Engine::Container* scope = rt.Scenes().ScopeOf(*scene)) {
            if (scope->HasBinding<Engine::SignalBus>()) {
                scope->Resolve<Engine::SignalBus>().Fire(Signals::OnEnterAppPlayBtnSignal{"Bench"});
                break;
            }
        }
    }
    long most = 0;
    long sum = 0;
    int samples = 0;
    const double end = rt.Time().RealTime() + 100.0;
    double next = rt.Time().RealTime();
    while (rt.Time().RealTime() < end && !TopIs(app, "LosePanel") && !TopIs(app, "WinPanel")) {
        rt.Frame();
        if (rt.Time().RealTime() >= next) {
            const long kb = ResidentKb();
            most = std::max(most, kb);
            sum += kb;
            ++samples;
            next += 1.0;
        }
    }
    std::printf("match: %d samples, resident mean %.1f MB, at most %.1f MB, at the result %.1f MB\n", samples,
                samples > 0 ? sum / 1024.0 / samples : 0.0, most / 1024.0, ResidentKb() / 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    bool match = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--match") == 0) {
            match = true;
        } else {
            runs = std::max(1, std::atoi(argv[i]));
        }
    }
    Engine::Log::SetQuiet(true);
    const std::string data =
        std::filesystem::temp_directory_path() / ("tamberlok-bench-startup-" + std::to_string(getpid()));
    std::vector<double> beyond;
    for (int r = 0; r < runs; ++r) {
        std::filesystem::remove_all(data);
        App::Application app(Options(data));
        const StartUp s = Measure(app);
        beyond.push_back(s.homeAt - kScripted);
        std::printf("run %d: boot %.1f ms, %d frames, slowest %.1f ms, home drawn at %.4f s: %.1f ms beyond %.1f s\n",
                    r, s.boot * 1e3, s.frames, s.worst * 1e3, s.homeAt, (s.homeAt - kScripted) * 1e3, kScripted);
        if (match && r == runs - 1) PlayMatch(app);
    }
    std::sort(beyond.begin(), beyond.end());
    std::printf("median beyond %.1f s: %.1f ms (of %d runs)\n", kScripted, beyond[beyond.size() / 2] * 1e3, runs);
    std::filesystem::remove_all(data);
    return 0;
}
