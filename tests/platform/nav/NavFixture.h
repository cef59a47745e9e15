#pragma once
// Scene builders for the navigation tests: a flat arena, box obstacles and agents.

#include <gtest/gtest.h>

#include "platform/nav/InstallNavigation.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "support/HeadlessRuntime.h"

namespace NavTesting {

using Engine::GameObject;
using Engine::Vector3;

struct NavFixture : ::testing::Test {
    NavFixture() : nav(*rt.modules.Navigation) {}

    GameObject& Source(const char* name, Vector3 centre, Vector3 size, Engine::NavMeshSource::Role role) {
        GameObject& o = rt.World().CreateObject(name);
        o.Transform().SetPosition(centre);
        auto& s = o.AddComponent<Engine::NavMeshSource>();
        s.SetRole(role);
        s.SetBox({}, size);
        return o;
    }
    // Ground whose top is at y = 0, centred on (x, z).
    GameObject& Ground(float x, float z, float width, float depth) {
        return Source("Ground", {x, -0.5F, z}, {width, 1, depth}, Engine::NavMeshSource::Role::Walkable);
    }
    GameObject& Obstacle(Vector3 footprintCentre, Vector3 size) {
        return Source("Obstacle", footprintCentre + Vector3{0, size.y * 0.5F, 0}, size,
                      Engine::NavMeshSource::Role::Obstacle);
    }
    Engine::NavMeshAgent& Agent(Vector3 at, float speed = 3.5F) {
        GameObject& o = rt.World().CreateObject("Agent");
        o.Transform().SetPosition(at);
        auto& a = o.AddComponent<Engine::NavMeshAgent>();
        a.SetSpeed(speed);
        return a;
    }
    bool Build() { return nav.Build(settings); }

    TestSupport::HeadlessRuntime rt{{}, {.Rendering = true, .Navigation = true}};
    Engine::NavigationSystem& nav;
    Engine::NavMeshBuildSettings settings;
};

}  // namespace NavTesting
