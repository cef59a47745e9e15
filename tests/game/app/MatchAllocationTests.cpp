#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Application.h"
#include "core/Signals.h"
#include "platform/base/Log.h"
#include "platform/di/Container.h"
#include "platform/di/SignalBus.h"
#include "platform/loading/SceneManager.h"
#include "platform/physics/BulletHeap.h"
#include "platform/templates/TemplateLibrary.h"
#include "support/MallocCounter.h"

namespace {

struct FrameCounts {
    int frames = 0;          // of the match after its first second, up to the frame it ends in
    int allocating = 0;      // frames with any C allocation, but for those the physics library asked
    int making = 0;          // frames that made objects from templates (their pools included)
    int physics = 0;         // frames in which the physics library asked the system heap
    std::size_t ending = 0;  // C allocations in the frame the match ends in (its result)
    std::string first;       // the first frame that allocated, and how often
};

// Ends `over` when the match announces its result (a win, a loss or the clock).
std::vector<Engine::SignalSubscription> HearTheEnd(Engine::Runtime& rt, bool& over) {
    std::vector<Engine::SignalSubscription> heard;
    for (Engine::SceneInfo* scene : rt.Scenes().LoadedScenes()) {
        Engine::Container* scope = rt.Scenes().ScopeOf(*scene);
        auto* bus = scope != nullptr ? scope->TryResolve<Engine::SignalBus>() : nullptr;
        if (bus == nullptr || !bus->IsDeclared<Signals::OnGameOverSignal>()) continue;
        heard.push_back(bus->Connect<Signals::OnGameOverSignal>([&over](const auto&) { over = true; }));
        heard.push_back(bus->Connect<Signals::OnWaveCompleteSignal>([&over](const auto&) { over = true; }));
    }
    return heard;
}

// Runs a seeded headless match in the arena frame by frame after its first second (the
// match starts 2 s into the run) until it ends (within `seconds`), and counts, per frame, the C allocations of
// the whole process (malloc included), the objects made from templates and the physics
// library's requests of the system heap. The frame the match ends in (its result screen
// opens, the profile is saved) is counted apart.
FrameCounts RunMatch(std::uint64_t seed, int seconds) {
    App::CommandLine c;
    c.Headless = true;
    c.Scene = "Arena";
    c.Seed = seed;
    c.AssetsDir = TAMBERLOK_ASSETS;
    c.DataDir = ::testing::TempDir() + "tamberlok-match-alloc-" + std::to_string(::getpid());
    std::filesystem::remove_all(c.DataDir);
    Engine::Log::SetQuiet(true);
    FrameCounts out;
    {
        App::Application app(c);
        app.Boot();
        for (int i = 0; i < 180; ++i) app.Frame();
        bool over = false;
        const std::vector<Engine::SignalSubscription> end = HearTheEnd(app.GetRuntime(), over);
        EXPECT_FALSE(end.empty()) << "the match's result is heard";
        const auto& library = app.GetRuntime().AppScope().Resolve<Engine::TemplateLibrary>();
        for (int i = 180; i < 180 + seconds * 60 && !over; ++i) {
            const std::size_t physics = Engine::BulletHeap::SystemRequests();
            const std::uint64_t made = library.InstancesMade();
            const TestSupport::MallocScope scope;
            app.Frame();
            const std::size_t n = scope.Count();
            if (over) {
                out.ending = n;
                break;
            }
            const bool physicsAsked = Engine::BulletHeap::SystemRequests() != physics;
            ++out.frames;
            out.making += library.InstancesMade() != made ? 1 : 0;
            out.physics += physicsAsked ? 1 : 0;
            if (n == 0 || physicsAsked) continue;
            ++out.allocating;
            if (out.first.empty()) out.first = "frame " + std::to_string(i) + ": " + std::to_string(n) + " allocations";
        }
    }
    Engine::Log::SetQuiet(false);
    std::filesystem::remove_all(c.DataDir);
    return out;
}

// Through the whole match after its first second, up to its result, no frame allocates: tags,
// lists, tweens, timers, fades, bodies, rings and texts reuse what the first second made, and
// the knives and power-ups made all match long come from their pools. The physics library's
// own heap is counted apart: its pair caches, collision algorithms, manifolds and growing
// arrays take blocks it made before the match, so it never asks the system heap either.
TEST(MatchAllocations, AfterTheFirstSecondNoFrameAllocates) {
    if (!TestSupport::MallocCounted()) GTEST_SKIP() << "the address sanitizer owns the allocator";
    for (const std::uint64_t seed : {1U, 3U, 7U}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const FrameCounts counts = RunMatch(seed, 95);
        EXPECT_GT(counts.frames, 60 * 60) << "most of the match is played";
        EXPECT_GT(counts.making, 60) << "objects are made all match long";
        EXPECT_GT(counts.ending, 0U) << "the count sees the game's own allocations: the result's";
        EXPECT_EQ(counts.allocating, 0) << "first at " << counts.first;
        EXPECT_EQ(counts.physics, 0);
    }
}

}  // namespace
