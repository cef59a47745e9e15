#pragma once
// A stand-in for a match's physics and navigation load, built from engine components only:
// fighters carrying rings of knife triggers and pickup spheres, path-walking agents, knives
// raining down, clashing, falling, lying and being picked up, obstacles and river volumes.
// The game rules are reduced to what makes the engine work.

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/Runtime.h"
#include "platform/math/Vector.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/PhysicsSystem.h"

namespace Bench {

struct LoadShape {
    int Fighters = 5;
    int Walkers = 40;
    int Obstacles = 30;
    float Width = 20.0F;  // arena, x
    float Depth = 45.0F;  // arena, z
    int RainPerDrop = 6;  // knives per drop
    int RainEveryFrames = 180;
    int MaxRing = 30;
    Engine::AvoidanceQuality Avoidance = Engine::AvoidanceQuality::Good;

    // The nominal match, and ten times it on a map ten times larger.
    static LoadShape Nominal() { return {}; }
    static LoadShape TenTimes();
};

struct LoadCounters {
    int Dropped = 0;
    int KnockedOff = 0;
    int PickedUp = 0;
    int Kills = 0;
    int Lying = 0;
};

class MatchLoad {
public:
    MatchLoad(Engine::Runtime& runtime, LoadShape shape, std::uint32_t seed);
    ~MatchLoad();
    MatchLoad(const MatchLoad&) = delete;
    MatchLoad& operator=(const MatchLoad&) = delete;
    // Builds the arena and its mesh; returns the mesh build time in milliseconds.
    double Build();
    // Game-side work of one frame that is not the engine's (rain, knife timers).
    void BeforeFrame();
    [[nodiscard]] LoadCounters Counters() const;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace Bench
