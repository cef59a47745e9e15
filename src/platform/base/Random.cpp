#include "platform/base/Random.h"

#include <chrono>

namespace Engine {
bool Random::_seeded = false;

namespace {
std::mt19937& Generator() {
    static std::mt19937 gen(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return gen;
}
std::uint64_t& DerivedSeed() {
    static std::uint64_t s = 0;
    return s;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    Generator().seed(static_cast<std::uint32_t>(seed));
    DerivedSeed() = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    _seeded = true;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Inclusive upper bound: draw on a 2^24 grid that contains both ends.
    constexpr std::uint32_t kSteps = 1U << 24U;
    std::uniform_int_distribution<std::uint32_t> d(0, kSteps);
    const float t = static_cast<float>(d(Generator())) / static_cast<float>(kSteps);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

std::uint64_t Random::ClockSeed() {
    if (_seeded) return ++DerivedSeed();
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

std::mt19937& Random::Engine() { return Generator(); }

}  // namespace Engine
