// Measures the engine's physics (steps with their notifications) and crowd over a match's
// worth of frames (5,400 frames of 1/60 s) for the nominal load and for ten times that load
// on a map ten times larger. Prints mean, median, 99th percentile and worst microseconds per
// frame.
//
//   tamberlok_physics_bench [--load a|b|both] [--frames N] [--seed S] [--avoidance Q] [--csv FILE]
//                           [--skip F] [--verbose]
// --skip runs F frames before measuring starts (to look at the late, heavier part of a match);
// add --instr-atstart=no to valgrind's options to run those frames at full speed.
//
// Under callgrind, only the measured sections are counted:
//   valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=cg.out
//            tamberlok_physics_bench --load a --frames 600
//   callgrind_annotate cg.out | head    (the total Ir divided by the frames)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_START_INSTRUMENTATION
#endif

#include "MatchLoad.h"
#include "platform/install/InstallModules.h"
#include "platform/nav/InstallNavigation.h"
#include "platform/physics/InstallPhysics.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::string load = "both";
    int frames = 5400;
    unsigned seed = 7;
    Engine::AvoidanceQuality avoidance = Engine::AvoidanceQuality::Good;
    std::string csv;
    bool verbose = false;
    int skip = 0;  // frames run before measuring starts
};

struct Series {
    std::vector<double> perFrame;
    [[nodiscard]] double Mean() const {
        return perFrame.empty()
                   ? 0.0
                   : std::accumulate(perFrame.begin(), perFrame.end(), 0.0) / static_cast<double>(perFrame.size());
    }
    [[nodiscard]] double Quantile(double q) const {
        if (perFrame.empty()) return 0.0;
        std::vector<double> v = perFrame;
        const auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1));
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v.end());
        return v[i];
    }
    [[nodiscard]] double Worst() const {
        return perFrame.empty() ? 0.0 : *std::max_element(perFrame.begin(), perFrame.end());
    }
};

// Accumulates the time between Begin and End calls within a frame.
struct Stopwatch {
    Clock::time_point started;
    double frameMicros = 0.0;
    bool counting = true;
    void Begin() {
        if (counting) CALLGRIND_TOGGLE_COLLECT;
        started = Clock::now();
    }
    void End() {
        frameMicros += std::chrono::duration<double, std::micro>(Clock::now() - started).count();
        if (counting) CALLGRIND_TOGGLE_COLLECT;
    }
};

struct Result {
    std::string name;
    Series physics;
    Series crowd;
    Series both;
    double buildMs = 0.0;
    Bench::LoadCounters counters;
};

Result Run(const std::string& name, Bench::LoadShape shape, const Options& opt) {
    Engine::Runtime runtime({}, std::make_unique<Engine::VirtualClock>());
    // Physics and navigation go in one at a time, so that the watches bracket their hooks.
    Engine::InstallModules(runtime, {.Rendering = true});
    Stopwatch physicsWatch;
    Stopwatch crowdWatch;
    // Hooks of a phase run in the order they are added: the watches bracket the systems.
    runtime.On(Engine::FramePhase::Fixed, [&] { physicsWatch.Begin(); });
    Engine::InstallPhysics(runtime,
                           Engine::PhysicsSettings::Load(std::string(TAMBERLOK_ASSETS) + "/settings/Physics.json"));
    runtime.On(Engine::FramePhase::Fixed, [&] { physicsWatch.End(); });
    runtime.On(Engine::FramePhase::Update, [&] { crowdWatch.Begin(); });
    Engine::InstallNavigation(runtime);
    runtime.On(Engine::FramePhase::Update, [&] { crowdWatch.End(); });

    shape.Avoidance = opt.avoidance;
    Bench::MatchLoad load(runtime, shape, opt.seed);
    Result r;
    r.name = name;
    r.buildMs = load.Build();
    r.physics.perFrame.reserve(static_cast<std::size_t>(opt.frames));
    r.crowd.perFrame.reserve(static_cast<std::size_t>(opt.frames));
    r.both.perFrame.reserve(static_cast<std::size_t>(opt.frames));
    for (int f = 0; f < opt.frames; ++f) {
        load.BeforeFrame();
        physicsWatch.frameMicros = 0.0;
        crowdWatch.frameMicros = 0.0;
        physicsWatch.counting = crowdWatch.counting = f >= opt.skip;
        // Under callgrind with --instr-atstart=no the skipped frames run uninstrumented.
        if (f == opt.skip) CALLGRIND_START_INSTRUMENTATION;
        runtime.Frame();
        if (f < opt.skip) continue;
        r.physics.perFrame.push_back(physicsWatch.frameMicros);
        r.crowd.perFrame.push_back(crowdWatch.frameMicros);
        r.both.perFrame.push_back(physicsWatch.frameMicros + crowdWatch.frameMicros);
        if (opt.verbose && f % 600 == 599) {
            const auto st = runtime.GetWorld().GetSystem<Engine::PhysicsSystem>().LastStepStats();
            const auto ns = runtime.GetWorld().GetSystem<Engine::NavigationSystem>().GetStats();
            std::printf(
                "  frame %5d: objects %d, dynamic %d (awake %d), pairs %d, notifications %d; mesh polygons %d, agents "
                "%d\n",
                f + 1, st.Objects, st.DynamicBodies, st.AwakeBodies, st.TrackedPairs, st.Notifications, ns.Polygons,
                ns.Agents);
        }
    }
    r.counters = load.Counters();
    if (opt.verbose) {
        // Which frames are the slowest, to tell events (rain, clashes) from steady cost.
        std::vector<int> order(r.both.perFrame.size());
        std::iota(order.begin(), order.end(), 0);
        std::partial_sort(order.begin(), order.begin() + std::min<std::ptrdiff_t>(20, std::ssize(order)), order.end(),
                          [&](int x, int y) {
                              return r.physics.perFrame[static_cast<std::size_t>(x)] >
                                     r.physics.perFrame[static_cast<std::size_t>(y)];
                          });
        std::printf("  slowest physics frames:");
        for (std::size_t i = 0; i < std::min<std::size_t>(20, order.size()); ++i)
            std::printf(" %d(%.0f)", order[i] + opt.skip + 1, r.physics.perFrame[static_cast<std::size_t>(order[i])]);
        std::printf("\n");
    }
    return r;
}

void Print(const Result& r, int frames) {
    std::printf(
        "load %s: %d frames, mesh built in %.1f ms; knives dropped %d, knocked off %d, picked up %d, lying at the end "
        "%d; walkers killed %d\n",
        r.name.c_str(), frames, r.buildMs, r.counters.Dropped, r.counters.KnockedOff, r.counters.PickedUp,
        r.counters.Lying, r.counters.Kills);
    std::printf("  %-22s %9s %9s %9s %9s   (microseconds per frame)\n", "", "mean", "median", "p99", "worst");
    auto row = [](const char* label, const Series& s) {
        std::printf("  %-22s %9.1f %9.1f %9.1f %9.1f\n", label, s.Mean(), s.Quantile(0.5), s.Quantile(0.99), s.Worst());
    };
    row("physics+notifications", r.physics);
    row("crowd", r.crowd);
    row("together", r.both);
}

void WriteCsv(const std::string& path, const std::vector<Result>& results) {
    std::ofstream out(path);
    out << "load,series,mean_us,median_us,p99_us,worst_us\n";
    for (const Result& r : results) {
        for (const auto& [label, s] :
             {std::pair{"physics", &r.physics}, std::pair{"crowd", &r.crowd}, std::pair{"together", &r.both}}) {
            out << r.name << ',' << label << ',' << s->Mean() << ',' << s->Quantile(0.5) << ',' << s->Quantile(0.99)
                << ',' << s->Worst() << '\n';
        }
    }
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--load" && hasValue) {
            o.load = argv[++i];
        } else if (a == "--frames" && hasValue) {
            o.frames = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--seed" && hasValue) {
            o.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (a == "--skip" && hasValue) {
            o.skip = std::max(0, std::atoi(argv[++i]));
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--csv" && hasValue) {
            o.csv = argv[++i];
        } else if (a == "--avoidance" && hasValue) {
            const std::string q = argv[++i];
            const char* names[] = {"none", "low", "medium", "good", "high"};
            const auto* it = std::find_if(std::begin(names), std::end(names), [&](const char* n) { return q == n; });
            if (it == std::end(names)) return false;
            o.avoidance = static_cast<Engine::AvoidanceQuality>(it - std::begin(names));
        } else {
            return false;
        }
    }
    return o.load == "a" || o.load == "b" || o.load == "both";
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!Parse(argc, argv, opt)) {
        std::fprintf(stderr,
                     "usage: %s [--load a|b|both] [--frames N] [--seed S] [--avoidance none|low|medium|good|high] "
                     "[--csv FILE] [--skip F] [--verbose]\n",
                     argv[0]);
        return 2;
    }
    std::vector<Result> results;
    if (opt.load != "b") results.push_back(Run("a (nominal match)", Bench::LoadShape::Nominal(), opt));
    if (opt.load != "a")
        results.push_back(Run("b (ten times, map ten times larger)", Bench::LoadShape::TenTimes(), opt));
    for (const Result& r : results) Print(r, opt.frames);
    if (!opt.csv.empty()) WriteCsv(opt.csv, results);
    return 0;
}
