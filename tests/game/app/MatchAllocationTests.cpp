#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "app/Application.h"
#include "platform/base/Log.h"
#include "platform/physics/BulletHeap.h"
#include "support/MallocCounter.h"

namespace {

struct FrameCounts {
    int frames = 0;
    int allocating = 0;  // frames with any C allocation
    int physics = 0;     // frames in which the physics library asked the system heap
    std::string first;   // the first frame that asked, and how often
};

// Runs a seeded headless match in the arena frame by frame after its first second (the
// match starts 2 s into the run) and counts, per frame, the C allocations of the whole
// process (malloc included) and the physics library's requests of the system heap.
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
        for (int i = 180; i < 180 + seconds * 60; ++i) {
            const std::size_t physics = Engine::BulletHeap::SystemRequests();
            const TestSupport::MallocScope scope;
            app.Frame();
            const std::size_t n = scope.Count();
            ++out.frames;
            out.allocating += n > 0 ? 1 : 0;
            if (Engine::BulletHeap::SystemRequests() == physics) continue;
            ++out.physics;
            if (out.first.empty()) out.first = "frame " + std::to_string(i) + ": " + std::to_string(n) + " allocations";
        }
    }
    Engine::Log::SetQuiet(false);
    std::filesystem::remove_all(c.DataDir);
    return out;
}

// The physics library's pair caches, collision algorithms and manifolds come and go with
// every knife that falls, lies and is picked up: through the whole match after its first
// second they come from its own heap, which asks the system only when one of the library's
// arrays grows past its largest size so far (it asked about a thousand times before).
// What else still allocates is the game's own making of objects, tags and tweens.
TEST(MatchAllocations, AfterTheFirstSecondThePhysicsLibraryAllocatesFromItsOwnHeap) {
    if (!TestSupport::MallocCounted()) GTEST_SKIP() << "the address sanitizer owns the allocator";
    for (const std::uint64_t seed : {1U, 7U}) {
        const FrameCounts counts = RunMatch(seed, 87);
        EXPECT_EQ(counts.frames, 87 * 60);
        EXPECT_GT(counts.allocating, 0) << "the count sees every C allocation, the game's own too";
        EXPECT_LT(counts.physics, 10) << "seed " << seed << ", first at " << counts.first;
    }
}

}  // namespace
