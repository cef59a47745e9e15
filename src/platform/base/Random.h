#pragma once
// The engine's global random generator: uniform integers with an exclusive upper bound
// and uniform floats with both bounds inclusive. Seeded from the command line for
// repeatable runs, otherwise from the clock.

#include <cstdint>
#include <random>

namespace Engine {

class Random {
public:
    static void Seed(std::uint64_t seed);
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static float Value() { return Range(0.0F, 1.0F); }
    // A seed for a separate generator (the map's shuffles): from the clock unless the run is seeded.
    static std::uint64_t ClockSeed();
    static std::mt19937& Engine();
    // True once a fixed seed was given.
    [[nodiscard]] static bool Seeded() { return _seeded; }

private:
    static bool _seeded;
};

}  // namespace Engine
