// The real game's frame with a window: the arena scene at the match camera, drawn by
// whatever GL the machine has (Mesa's software GL here), frame by frame. The run uses the
// headless virtual clock (1/60 s per frame), so every run draws the same frames of the
// same seeded match however long each one takes.
//
//   tamberlok_frame_bench [--frames N] [--seed S] [--skip F] [--width W] [--height H]
//                         [--finish] [--csv FILE]
//   xvfb-run -s "-screen 0 1080x1920x24" build/bench/tamberlok_frame_bench   (without a display)
//
// Per frame: draw calls, triangles and instances of the 3D scene; CPU time of everything but
// drawing; submit time (the Render phase: issuing GL and swapping); with --finish, the wait
// for GL to complete the frame as well. Resident memory after start-up and the most seen.
// --skip runs F frames unmeasured first (2 s of match start-up by default).

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Application.h"
#include "platform/base/Log.h"
#include "platform/render/Graphics.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    long frames = 1800;
    long skip = 120;
    std::uint64_t seed = 1;
    int width = 540;
    int height = 960;
    bool finish = false;
    std::string csv;
};

struct Sample {
    double cpuMs = 0;
    double submitMs = 0;
    double finishMs = 0;
    int drawCalls = 0;
    long long triangles = 0;
    int instances = 0;
};

double ResidentMb() {
    long pages = 0;
    long resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

template <class T>
T At(std::vector<T> v, double q) {
    std::sort(v.begin(), v.end());
    return v.empty() ? T{} : v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

template <class T>
void Row(const char* label, const std::vector<T>& v) {
    double sum = 0;
    for (T x : v) sum += static_cast<double>(x);
    std::printf("  %-16s %10.2f %10.2f %10.2f %10.2f\n", label, v.empty() ? 0.0 : sum / static_cast<double>(v.size()),
                static_cast<double>(At(v, 0.5)), static_cast<double>(At(v, 0.99)), static_cast<double>(At(v, 1.0)));
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--frames" && more) {
            o.frames = std::max(1L, std::atol(argv[++i]));
        } else if (a == "--skip" && more) {
            o.skip = std::max(0L, std::atol(argv[++i]));
        } else if (a == "--seed" && more) {
            o.seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (a == "--width" && more) {
            o.width = std::atoi(argv[++i]);
        } else if (a == "--height" && more) {
            o.height = std::atoi(argv[++i]);
        } else if (a == "--csv" && more) {
            o.csv = argv[++i];
        } else if (a == "--finish") {
            o.finish = true;
        } else {
            return false;
        }
    }
    return true;
}

void WriteCsv(const std::string& file, const std::vector<Sample>& samples) {
    std::ofstream out(file);
    out << "frame,cpu_ms,submit_ms,finish_ms,draw_calls,triangles,instances\n";
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        out << i << ',' << s.cpuMs << ',' << s.submitMs << ',' << s.finishMs << ',' << s.drawCalls << ',' << s.triangles
            << ',' << s.instances << '\n';
    }
}

void Report(const Options& o, const std::vector<Sample>& samples, double bootMb, double peakMb, double bootMs) {
    std::vector<double> cpu, submit, finish, total;
    std::vector<int> calls, instances;
    std::vector<long long> triangles;
    for (const Sample& s : samples) {
        cpu.push_back(s.cpuMs);
        submit.push_back(s.submitMs);
        finish.push_back(s.finishMs);
        total.push_back(s.cpuMs + s.submitMs + s.finishMs);
        calls.push_back(s.drawCalls);
        triangles.push_back(s.triangles);
        instances.push_back(s.instances);
    }
    std::printf("arena at %d x %d, seed %llu, %zu frames after %ld, boot %.1f ms%s\n", o.width, o.height,
                static_cast<unsigned long long>(o.seed), samples.size(), o.skip, bootMs,
                o.finish ? ", waiting for GL each frame" : "");
    std::printf("  %-16s %10s %10s %10s %10s\n", "", "mean", "median", "p99", "worst");
    Row("cpu ms", cpu);
    Row("submit ms", submit);
    if (o.finish) Row("finish ms", finish);
    Row("frame ms", total);
    Row("draw calls", calls);
    Row("triangles", triangles);
    Row("instances", instances);
    std::printf("resident memory: %.1f MB after boot, %.1f MB at most, %.1f MB at the end\n", bootMb, peakMb,
                ResidentMb());
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: %s [--frames N] [--seed S] [--skip F] [--width W] [--height H] [--finish] "
                     "[--csv FILE]\n",
                     argv[0]);
        return 2;
    }
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) setenv("SDL_AUDIODRIVER", "dummy", 1);

    App::CommandLine options;
    options.Scene = "Arena";
    options.Seed = o.seed;
    options.Width = o.width;
    options.Height = o.height;
    options.VirtualClock = true;
    options.AssetsDir = TAMBERLOK_ASSETS;
    options.DataDir = (std::filesystem::temp_directory_path() / "tamberlok-bench-frame").string();
    std::filesystem::remove_all(options.DataDir);
    Engine::Log::SetQuiet(true);

    App::Application app(options);
    const auto bootStart = Clock::now();
    try {
        app.Boot();
    } catch (const App::StartupError& e) {
        std::fprintf(stderr, "%s (without a display, run under xvfb-run)\n", e.Message.c_str());
        return 1;
    }
    const double bootMs = Ms(bootStart, Clock::now());
    Engine::Graphics* graphics = app.GetGraphics();
    if (graphics == nullptr) {
        std::fprintf(stderr, "no window could be opened (without a display, run under xvfb-run)\n");
        return 1;
    }
    const double bootMb = ResidentMb();

    // The last hooks before and after drawing mark the Render phase.
    Clock::time_point renderStart, renderEnd;
    Engine::Runtime& runtime = app.GetRuntime();
    runtime.On(Engine::FramePhase::LateUpdate, [&] { renderStart = Clock::now(); });
    runtime.On(Engine::FramePhase::Render, [&] { renderEnd = Clock::now(); });

    std::vector<Sample> samples;
    samples.reserve(static_cast<std::size_t>(o.frames));
    double peakMb = bootMb;
    for (long i = 0; i < o.skip + o.frames; ++i) {
        const auto t0 = Clock::now();
        app.Frame();
        const auto t1 = Clock::now();
        if (o.finish) graphics->Finish();
        const auto t2 = Clock::now();
        peakMb = std::max(peakMb, ResidentMb());
        if (i < o.skip) continue;
        const Engine::RenderStats& st = graphics->Stats();
        samples.push_back({Ms(t0, t1) - Ms(renderStart, renderEnd), Ms(renderStart, renderEnd), Ms(t1, t2),
                           st.drawCalls, st.triangles, st.instances});
    }
    Report(o, samples, bootMb, peakMb, bootMs);
    if (!o.csv.empty()) WriteCsv(o.csv, samples);
    return 0;
}
