#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EnemyRig.h"
#include "enemies/EnemyCharacterController.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace {

using Engine::Vector3;
using Opponents::EnemyCharacterController;
using OpponentTesting::EnemyRig;

// A bare enemy: an agent, the controller with `fields`, and the patrol tree `patrol` (JSON
// children of its "Patrol" node; none when empty). Made from a template so the controller is
// configured and injected the way a scene does it.
EnemyCharacterController& MakeBareEnemy(EnemyRig& rig, const std::string& fields, const std::string& patrol = "",
                                        Vector3 at = {0, 0, 0}, bool agent = true) {
    static int serial = 0;
    const std::string name = "BareEnemy" + std::to_string(++serial);
    std::string text = R"({"components": [)";
    if (agent) text += R"({"type": "NavMeshAgent", "speed": 1.6, "radius": 0.35, "height": 1.8, "acceleration": 6},)";
    text += R"({"type": "EnemyCharacterController", "travelPosParent": "Patrol")" + fields + "}]";
    if (!patrol.empty()) text += R"(, "children": [{"name": "Patrol", "children": [)" + patrol + "]}]";
    text += "}";
    rig.runtime.Templates().AddFromText(name, text);
    Engine::GameObject& o = rig.runtime.Templates().Instantiate(
        name, {.position = at, .rotation = Engine::Quaternion::Identity(), .injector = &rig.runtime.AppScope()});
    return *o.GetComponent<EnemyCharacterController>();
}

// The scene enemy (body, knife, view cone) with an optional patrol tree.
EnemyCharacterController& MakeSceneEnemy(EnemyRig& rig, Vector3 at, const std::string& patrol = "") {
    std::string name = "StandaloneEnemy";
    if (!patrol.empty()) {
        name = "PatrollingEnemy";
        rig.runtime.Templates().AddFromText(
            name, R"({"template": "StandaloneEnemy", "children": [{"name": "Patrol", "children": [)" + patrol + "]}]}");
    }
    Engine::GameObject& o = rig.runtime.Templates().Instantiate(
        name, {.position = at, .rotation = Engine::Quaternion::Identity(), .injector = &rig.runtime.AppScope()});
    return *o.GetComponent<EnemyCharacterController>();
}

// Something tagged "Player", without a body, for the enemy to look at and chase.
Engine::GameObject& PlayerMarker(EnemyRig& rig, Vector3 at) {
    Engine::GameObject& o = rig.World().CreateObject("Player");
    o.SetTag("Player");
    o.Transform().SetPosition(at);
    return o;
}

std::string Node(const char* name, Vector3 p, const std::string& children = "") {
    std::string s = std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(p.x) + ", " +
                    std::to_string(p.y) + ", " + std::to_string(p.z) + "]";
    if (!children.empty()) s += R"(, "children": [)" + children + "]";
    return s + "}";
}

float ConeAlpha(EnemyCharacterController& e) {
    Engine::Transform* cone = e.transform().Find("ViewCone");
    return cone->Owner().GetComponent<Engine::MeshRenderer>()->GetMaterial()->GetColor().a;
}

TEST(EnemyCharacterController, PathIsTheParentThenItsSubtreeDepthFirst) {
    struct Case {
        const char* label;
        std::string patrol;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"flat",
         Node("A", {2, 0, 0}) + "," + Node("B", {2, 0, 2}) + "," + Node("C", {0, 0, 2}),
         {"Patrol", "A", "B", "C"}},
        {"nested",
         Node("A", {2, 0, 0}, Node("A1", {3, 0, 0}) + "," + Node("A2", {4, 0, 0})) + "," + Node("B", {2, 0, 2}),
         {"Patrol", "A", "A1", "A2", "B"}},
        {"no children", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EnemyRig rig;
        auto& e = MakeBareEnemy(rig, "", c.patrol.empty() ? "" : c.patrol);
        rig.Frames(1);
        std::vector<std::string> names;
        for (const Engine::ObjectHandle& h : e.TravelPositions()) names.push_back(h.Get()->Name());
        EXPECT_EQ(names, c.order);
    }
}

TEST(EnemyCharacterController, PatrolWalksTheChildrenInOrderAndNeverReturnsToTheParent) {
    EnemyRig rig;
    ASSERT_TRUE(rig.walkable);
    PlayerMarker(rig, {-25, 0, -25});
    auto& e = MakeBareEnemy(rig, "", Node("A", {0, 0, 4}) + "," + Node("B", {4, 0, 4}) + "," + Node("C", {4, 0, 0}));
    rig.Frames(1);
    rig.BeginMatch();
    std::vector<int> visited{e.CurrentWayPoint()};
    for (int i = 0; i < 60 * 30; ++i) {
        rig.Frames(1);
        if (e.CurrentWayPoint() != visited.back()) visited.push_back(e.CurrentWayPoint());
    }
    ASSERT_GE(visited.size(), 7U) << "walks the triangle at least twice in 30 s";
    for (std::size_t i = 0; i < visited.size(); ++i) EXPECT_EQ(visited[i], static_cast<int>(i % 3) + 1) << i;
    // The patrol nodes stay where they were put although they were authored inside the enemy.
    EXPECT_NEAR(Vector3::Distance(e.TravelPositions()[1].Get()->Transform().Position(), {0, 0, 4}), 0.0F, 1e-4F);
}

TEST(EnemyCharacterController, NextNodeWithinReachAndWrapsToTheFirstChild) {
    struct Case {
        const char* label;
        std::string patrol;
        int wayPoint;
        Vector3 destination;
    };
    const Case cases[] = {
        {"1.6 m short keeps the node", Node("A", {0, 0, 1.6F}) + "," + Node("B", {5, 0, 5}), 1, {0, 0, 1.6F}},
        {"inside 1.5 m takes the next", Node("A", {0, 0, 1.4F}) + "," + Node("B", {5, 0, 5}), 2, {5, 0, 5}},
        {"past the last: the first child, not the parent", Node("A", {0, 0, 1.4F}), 1, {0, 0, 1.4F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EnemyRig rig;
        PlayerMarker(rig, {-25, 0, -25});
        auto& e = MakeBareEnemy(rig, "", c.patrol);
        rig.Frames(1);
        rig.BeginMatch();
        rig.Frames(1);
        EXPECT_EQ(e.CurrentWayPoint(), c.wayPoint);
        auto* agent = e.gameObject().GetComponent<Engine::NavMeshAgent>();
        EXPECT_NEAR(Vector3::Distance(agent->Destination(), c.destination), 0.0F, 0.05F);
    }
}

TEST(EnemyCharacterController, ChasesOnlyInsideTheRadiusAndTheViewCone) {
    auto off = [](float degrees, float distance) {
        const float r = degrees * 3.14159265F / 180.0F;
        return Vector3{std::sin(r) * distance, 0, std::cos(r) * distance};
    };
    struct Case {
        const char* label;
        bool cone;
        Vector3 player;
        bool chases;
    };
    // Default tuning: radius 5 m, cone 5 degrees either side reaching 1 m; the enemy faces +z.
    const Case cases[] = {
        {"no cone: ahead inside the radius", false, off(0, 4.9F), true},
        {"no cone: behind inside the radius", false, off(180, 3), true},
        {"no cone: just outside the radius", false, off(0, 5.1F), false},
        {"cone: dead ahead within reach", true, off(0, 0.9F), true},
        {"cone: 4 degrees off within reach", true, off(4, 0.9F), true},
        {"cone: 6 degrees off within reach", true, off(6, 0.9F), false},
        {"cone: ahead beyond its reach", true, off(0, 1.1F), false},
        {"cone: behind within reach", true, off(180, 0.5F), false},
        {"cone: ahead, far inside the radius", true, off(0, 3), false},
        {"cone: standing on the enemy", true, off(0, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EnemyRig rig;
        const std::string fields = std::string(R"(, "triggerAngleActive": )") + (c.cone ? "true" : "false");
        auto& e = MakeBareEnemy(rig, fields, Node("A", {-8, 0, -8}));
        rig.Frames(1);
        // Level with the enemy wherever the ground put it, so the offsets are exact.
        const Vector3 player = e.transform().Position() + c.player;
        PlayerMarker(rig, player);
        rig.BeginMatch();
        rig.Frames(1);
        EXPECT_EQ(e.Chasing(), c.chases);
        const Vector3 want = c.chases ? player : Vector3{-8, 0, -8};
        EXPECT_NEAR(Vector3::Distance(e.gameObject().GetComponent<Engine::NavMeshAgent>()->Destination(), want), 0.0F,
                    0.05F)
            << "chasing heads for the player, otherwise for the patrol node";
    }
}

TEST(EnemyCharacterController, IdleUntilTheMatchBeginsAndStopsWhenThePlayerIsGone) {
    EnemyRig rig;
    auto& e = MakeBareEnemy(rig, "", Node("A", {0, 0, 6}));
    Engine::GameObject& player = PlayerMarker(rig, {2, 0, 0});
    rig.Frames(120);
    EXPECT_FALSE(e.AgentActive());
    EXPECT_FALSE(e.Chasing());
    const Vector3 at = e.transform().Position();
    EXPECT_LT(Vector3(at.x, 0, at.z).Magnitude(), 0.05F) << "has not moved before the match";

    rig.BeginMatch();
    rig.Frames(1);
    EXPECT_TRUE(e.AgentActive());
    EXPECT_TRUE(e.Chasing());

    rig.World().Destroy(player);
    rig.Frames(2);
    EXPECT_FALSE(e.Chasing());
    const Vector3 stopped = e.gameObject().GetComponent<Engine::NavMeshAgent>()->Destination();
    rig.Frames(30);
    EXPECT_EQ(e.gameObject().GetComponent<Engine::NavMeshAgent>()->Destination(), stopped)
        << "no player: no patrol either";
}

TEST(EnemyCharacterController, SetsOffAtOnceWhereThereIsNoMatchStart) {
    struct Case {
        const char* label;
        bool activeOnStart;
        bool playerFirst;
        bool chases;
    };
    const Case cases[] = {
        {"flag set, player already there", true, true, true},
        {"flag set, player comes later: waits for the match start", true, false, false},
        {"flag clear", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EnemyRig rig;
        if (c.playerFirst) PlayerMarker(rig, {0, 0, 2});
        auto& e = MakeBareEnemy(rig, std::string(R"(, "activeOnStart": )") + (c.activeOnStart ? "true" : "false"));
        rig.Frames(1);
        if (!c.playerFirst) PlayerMarker(rig, {0, 0, 2});
        rig.Frames(1);
        EXPECT_EQ(e.Chasing(), c.chases);
    }
}

TEST(EnemyCharacterController, TurnsTowardThePlayerFlatAtFivePerSecond) {
    struct Case {
        int frames;
        float degreesLeft;
    };
    // Each frame closes 1/60 * 5 of the remaining 90 degrees.
    const Case cases[] = {{1, 90.0F * 11.0F / 12.0F}, {30, 90.0F * std::pow(11.0F / 12.0F, 30.0F)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        EnemyRig rig;
        auto& e = MakeBareEnemy(rig, "", "", {0, 0, 0}, false);
        PlayerMarker(rig, {3, 2, 0});  // to the right and above: the turn stays level
        rig.Frames(1);
        rig.BeginMatch();
        rig.Frames(c.frames);
        const Vector3 f = e.transform().Forward();
        const float left = std::acos(std::clamp(Vector3::Dot(f, Vector3::Right()), -1.0F, 1.0F)) * 180.0F / 3.14159265F;
        EXPECT_NEAR(left, c.degreesLeft, 0.5F);
        EXPECT_NEAR(f.y, 0.0F, 1e-4F);
        EXPECT_NEAR(Vector3::Dot(e.transform().Up(), Vector3::Up()), 1.0F, 1e-4F);
    }
}

TEST(EnemyCharacterController, ConeFadesOutWhileChasingAndBackWhenThePlayerLeaves) {
    EnemyRig rig;
    auto& e = MakeSceneEnemy(rig, {0, 0, 0});
    // Standing still keeps the player at a fixed spot ahead of it.
    e.gameObject().GetComponent<Engine::NavMeshAgent>()->SetEnabled(false);
    Engine::GameObject& player = PlayerMarker(rig, {0, 0, 12});
    rig.Frames(2);
    rig.BeginMatch();
    rig.Frames(30);
    EXPECT_TRUE(e.TriggerAngleVisible());
    EXPECT_FLOAT_EQ(ConeAlpha(e), 0.5F) << "out of the radius and already shown: no fade";

    player.Transform().SetPosition(e.transform().Position() + Vector3{0, 0, 2});  // inside the 30 degree, 4 m cone
    rig.Frames(30);
    EXPECT_TRUE(e.Chasing());
    EXPECT_TRUE(e.TriggerAngleVisible()) << "hidden only once a fade completes";
    const float halfway = ConeAlpha(e);
    EXPECT_GT(halfway, 0.05F);
    EXPECT_LT(halfway, 0.45F);
    rig.Frames(40);
    EXPECT_FALSE(e.TriggerAngleVisible());
    EXPECT_LT(ConeAlpha(e), halfway);

    player.Transform().SetPosition({0, 0, 15});
    rig.Frames(30);
    EXPECT_FALSE(e.Chasing());
    EXPECT_FALSE(e.TriggerAngleVisible()) << "shown again only once a fade completes";
    rig.Frames(100);
    EXPECT_TRUE(e.TriggerAngleVisible());
    EXPECT_NEAR(ConeAlpha(e), 0.5F, 0.01F);
}

TEST(EnemyCharacterController, KnifeDestroysOnlyThePlayerAndTheEnemyCannotDie) {
    EnemyRig rig;
    auto& e = MakeSceneEnemy(rig, {0, 0, 0});
    Engine::ObjectHandle enemy = e.gameObject().Handle();
    rig.Frames(1);
    Engine::Transform* edge = e.transform().Find("Body/Hips/Spine/Chest/UpperArmR/LowerArmR/HandR/Knife/Edge");
    ASSERT_NE(edge, nullptr);
    auto* knife = edge->Owner().GetComponent<Engine::BoxCollider>();
    std::vector<std::string> touched;
    auto watch = knife->TriggerEnters().Subscribe(
        [&](Engine::Collider* const& c) { touched.push_back(c->gameObject().Name()); });

    // Something that is not the player, right in the blade: touched, left alone.
    Engine::GameObject& crate = rig.Box("Crate", knife->WorldCenter(), {0.3F, 0.3F, 0.3F});
    rig.Frames(3);
    EXPECT_NE(std::find(touched.begin(), touched.end(), "Crate"), touched.end());
    EXPECT_NE(crate.Handle().Get(), nullptr) << "only what is tagged Player goes";
    rig.World().Destroy(crate);

    // Close behind the enemy, clear of the blade, the player is safe.
    auto& player = rig.SpawnPlayer({0, 0, -1.2F});
    Engine::ObjectHandle playerObject = player.gameObject().Handle();
    rig.Frames(60);
    ASSERT_NE(playerObject.Get(), nullptr);
    EXPECT_EQ(rig.gameOvers, 0);

    // The player steps into the blade.
    const Vector3 blade = knife->WorldCenter();
    player.transform().SetPosition({blade.x, 0, blade.z});
    rig.Frames(3);
    EXPECT_EQ(playerObject.Get(), nullptr);
    EXPECT_EQ(rig.gameOvers, 1);
    EXPECT_NE(enemy.Get(), nullptr);
    EXPECT_FALSE(e.gameObject().CompareTag("EnemyBot"));
    EXPECT_FALSE(e.gameObject().CompareTag("EnemyPlayer"));
    watch.Dispose();
}

// The chase turns the enemy every frame; turning must not cost the agent its speed.
TEST(EnemyCharacterController, ChasesThePlayerDownAndStabsIt) {
    EnemyRig rig;
    auto& e = MakeSceneEnemy(rig, {0, 0, 0});
    auto& player = rig.SpawnPlayer({0.5F, 0, 3.0F});  // inside the 30 degree, 4 m cone
    Engine::ObjectHandle playerObject = player.gameObject().Handle();
    rig.Frames(2);
    rig.BeginMatch();
    int frames = 0;
    for (; frames < 300 && playerObject.Get() != nullptr; ++frames) rig.Frames(1);
    EXPECT_EQ(playerObject.Get(), nullptr) << "caught within 5 s; the enemy reached z " << e.transform().Position().z;
    EXPECT_EQ(rig.gameOvers, 1);
    // About 2 m to cover at 1.6 m/s, starting from a stand.
    EXPECT_LT(frames, 150);
}

TEST(EnemyCharacterController, DestroyedEnemyTakesItsPathAndItsSubscriptionAlong) {
    EnemyRig rig;
    const std::size_t listeners = rig.runtime.AppBus().SubscriberCount();
    auto& e = MakeBareEnemy(rig, "", Node("A", {0, 0, 4}) + "," + Node("B", {4, 0, 4}));
    rig.Frames(1);
    EXPECT_EQ(rig.runtime.AppBus().SubscriberCount(), listeners + 1);
    ASSERT_EQ(e.TravelPositions().size(), 3U);
    const std::vector<Engine::ObjectHandle> path = e.TravelPositions();
    rig.World().Destroy(e.gameObject());
    rig.Frames(1);
    for (const Engine::ObjectHandle& h : path) EXPECT_EQ(h.Get(), nullptr);
    EXPECT_EQ(rig.runtime.AppBus().SubscriberCount(), listeners);
}

}  // namespace
