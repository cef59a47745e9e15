// A whole headless match in the development arena (the map, 40 path-walking enemies and 4
// bots with their trees, the player, the knife and power-up rain), timed frame by frame.
//   tamberlok_bench_match [frames=5400] [seed=1] [csv file]
// Prints mean, median, 99th percentile and worst microseconds per frame and the whole
// run's time against real time, the walkable mesh's build time, and the C allocations
// (malloc and all, the libraries' included) per frame after the match's first second
// (the arena starts its match 2 s into the run, so from 3 s on). Under callgrind with
// --collect-atstart=no only those steady frames are counted. Under `valgrind --tool=callgrind`
// divide the instruction total by the frame count (start-up is a few per cent of a full run).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "app/Application.h"
#include "platform/base/Log.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/BulletHeap.h"
#include "support/MallocCounter.h"

namespace {
constexpr long kSteadyFrom = 180;
}  // namespace

int main(int argc, char** argv) {
    const long frames = argc > 1 ? std::stol(argv[1]) : 5400;
    const std::uint64_t seed = argc > 2 ? std::stoull(argv[2]) : 1;
    const std::string csv = argc > 3 ? argv[3] : "";

    App::CommandLine options;
    options.Headless = true;
    options.Scene = "Arena";
    options.Seed = seed;
    options.AssetsDir = TAMBERLOK_ASSETS;
    options.DataDir = (std::filesystem::temp_directory_path() / "tamberlok-bench-match").string();
    std::filesystem::remove_all(options.DataDir);
    Engine::Log::SetQuiet(true);

    App::Application app(options);
    const auto bootStart = std::chrono::steady_clock::now();
    app.Boot();
    const double bootMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bootStart).count();

    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(frames));
    std::size_t bulletRequests = 0;
    std::vector<std::size_t> mallocs;
    mallocs.reserve(static_cast<std::size_t>(frames));
    const auto runStart = std::chrono::steady_clock::now();
    for (long i = 0; i < frames; ++i) {
        if (i == kSteadyFrom) {
            CALLGRIND_TOGGLE_COLLECT;
            bulletRequests = Engine::BulletHeap::SystemRequests();
        }
        const TestSupport::MallocScope counted;
        const auto t0 = std::chrono::steady_clock::now();
        app.Frame();
        const auto t1 = std::chrono::steady_clock::now();
        mallocs.push_back(counted.Count());
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    if (frames > kSteadyFrom) CALLGRIND_TOGGLE_COLLECT;
    const double runS = std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count();

    std::vector<double> sorted = us;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double v : us) sum += v;
    const auto at = [&](double q) {
        return sorted[static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1))];
    };
    std::printf("frames %ld, seed %llu, boot %.1f ms\n", frames, static_cast<unsigned long long>(seed), bootMs);
    std::printf("us per frame: mean %.1f, median %.1f, p99 %.1f, worst %.1f\n", sum / static_cast<double>(us.size()),
                at(0.5), at(0.99), sorted.back());
    std::printf("run %.3f s for %.1f s of play: %.1fx real time\n", runS, static_cast<double>(frames) / 60.0,
                static_cast<double>(frames) / 60.0 / runS);
    const auto* nav = app.GetRuntime().GetWorld().TryGetSystem<Engine::NavigationSystem>();
    if (nav != nullptr) std::printf("walkable mesh built in %.2f ms\n", nav->GetStats().BuildMilliseconds);
    if (TestSupport::MallocCounted() && mallocs.size() > kSteadyFrom) {
        std::vector<std::size_t> steady(mallocs.begin() + kSteadyFrom, mallocs.end());
        std::size_t total = 0;
        for (std::size_t n : steady) total += n;
        std::sort(steady.begin(), steady.end());
        std::printf(
            "C allocations per frame after the match's first second: mean %.2f, p99 %zu, worst %zu, frames with any "
            "%zu\n",
            static_cast<double>(total) / static_cast<double>(steady.size()),
            steady[static_cast<std::size_t>(0.99 * static_cast<double>(steady.size() - 1))], steady.back(),
            static_cast<std::size_t>(
                std::count_if(mallocs.begin() + kSteadyFrom, mallocs.end(), [](std::size_t n) { return n > 0; })));
    }
    std::printf("physics library: %zu requests of the system heap after the match's first second\n",
                Engine::BulletHeap::SystemRequests() - bulletRequests);
    if (!csv.empty()) {
        std::ofstream out(csv);
        out << "frame,us,mallocs\n";
        for (std::size_t i = 0; i < us.size(); ++i) out << i << ',' << us[i] << ',' << mallocs[i] << '\n';
    }
    return 0;
}
