#include <cmath>
#include <vector>

#include "NavFixture.h"
#include "platform/base/Errors.h"
#include "support/AllocationCounter.h"

namespace {

using namespace NavTesting;

using NavTest = NavFixture;

class AgentSpeedTest : public NavFixture, public ::testing::WithParamInterface<float> {};

TEST_P(AgentSpeedTest, ReachesItsDestinationAtItsSpeed) {
    const float speed = GetParam();
    Ground(0, 0, 20, 45);
    ASSERT_TRUE(Build());
    auto& agent = Agent({0, 0, -15}, speed);
    rt.Frames(1);
    ASSERT_TRUE(agent.IsOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({0, 0, 15}));
    int frames = 0;
    float fastest = 0.0F;
    while (Vector3::Distance(agent.transform().Position(), {0, 0, 15}) > 0.2F && frames < 60 * 60) {
        rt.Frames(1);
        ++frames;
        fastest = std::max(fastest, agent.Velocity().Magnitude());
    }
    const float seconds = static_cast<float>(frames) / 60.0F;
    EXPECT_NEAR(seconds, 30.0F / speed, 0.1F * 30.0F / speed);
    EXPECT_NEAR(fastest, speed, 0.02F * speed) << "walks at its speed, no faster";
    EXPECT_NEAR(agent.transform().Position().y, 0.0F, 0.15F) << "on the ground";
    EXPECT_GT(agent.transform().Forward().z, 0.9F) << "faces where it walks";
}

INSTANTIATE_TEST_SUITE_P(Speeds, AgentSpeedTest, ::testing::Values(1.0F, 1.6F, 3.5F), [](const auto& p) {
    return "TenthsPerSecond" + std::to_string(static_cast<int>(p.param * 10.0F));
});

TEST_F(NavTest, ARebuiltMeshRoutesAroundANewObstacle) {
    Ground(0, 0, 20, 45);
    ASSERT_TRUE(Build());
    std::vector<Vector3> corners;
    ASSERT_TRUE(nav.CalculatePath({0, 0, -10}, {0, 0, 10}, corners));
    EXPECT_EQ(corners.size(), 2U) << "open ground: a straight line";

    // A wall across the middle with a way round at the east end.
    Obstacle({-2, 0, 0}, {16, 2, 1});
    ASSERT_TRUE(Build());
    ASSERT_TRUE(nav.CalculatePath({0, 0, -10}, {0, 0, 10}, corners));
    EXPECT_GT(corners.size(), 2U);
    auto& agent = Agent({0, 0, -10});
    rt.Frames(1);
    agent.SetDestination({0, 0, 10});
    float eastmost = -100.0F;
    for (int i = 0; i < 60 * 20; ++i) {
        rt.Frames(1);
        const Vector3 p = agent.transform().Position();
        eastmost = std::max(eastmost, p.x);
        ASSERT_FALSE(p.x < 6.0F && std::fabs(p.z) < 0.5F + 0.25F) << "inside the wall at " << p.x << ", " << p.z;
    }
    EXPECT_GT(eastmost, 6.0F) << "went round the end of the wall";
    EXPECT_LT(Vector3::Distance(agent.transform().Position(), {0, 0, 10}), 0.3F);
}

TEST_F(NavTest, ALongWindingWalkArrivesAndAFollowedTargetIsReached) {
    // Six walls with their gaps at alternate ends: a path of a dozen turns.
    Ground(0, 0, 20, 60);
    for (int i = 0; i < 6; ++i) {
        const float gapSide = i % 2 == 0 ? 1.0F : -1.0F;
        Obstacle({-gapSide * 2.0F, 0, -20.0F + 8.0F * static_cast<float>(i)}, {16, 2, 1});
    }
    ASSERT_TRUE(Build());
    auto& agent = Agent({0, 0, -26});
    rt.Frames(1);
    agent.SetDestination({0, 0, 26});
    int frames = 0;
    while (Vector3::Distance(agent.transform().Position(), {0, 0, 26}) > 0.3F && frames < 60 * 90) {
        rt.Frames(1);
        ++frames;
        const Vector3 p = agent.transform().Position();
        for (int i = 0; i < 6; ++i) {
            const float wallZ = -20.0F + 8.0F * static_cast<float>(i);
            const float gapSide = i % 2 == 0 ? 1.0F : -1.0F;
            const bool inWall =
                std::fabs(p.z - wallZ) < 0.5F && (p.x - (-gapSide * 2.0F)) * (p.x - (-gapSide * 2.0F)) < 64.0F;
            ASSERT_FALSE(inWall) << "inside wall " << i << " at " << p.x << ", " << p.z;
        }
    }
    EXPECT_LT(frames, 60 * 90) << "arrived";
    // A destination that keeps moving a little (a chase) is followed to its end.
    Vector3 goal{0, 0, 26};
    for (int f = 0; f < 60 * 8; ++f) {
        if (f < 60 * 4) goal = goal + Vector3{0.02F, 0, -0.02F};
        agent.SetDestination(goal);
        rt.Frames(1);
    }
    EXPECT_LT(Vector3::Distance(agent.transform().Position(), goal), 0.3F);
}

TEST_F(NavTest, FortyFiveAgentsCrossingPathsKeepApart) {
    Ground(0, 0, 30, 30);
    ASSERT_TRUE(Build());
    std::vector<Engine::NavMeshAgent*> agents;
    std::vector<Vector3> goals;
    for (int i = 0; i < 45; ++i) {
        const float a = 6.2831853F * static_cast<float>(i) / 45.0F;
        const Vector3 at{9.0F * std::sin(a), 0, 9.0F * std::cos(a)};
        agents.push_back(&Agent(at, 2.0F));
        goals.push_back(-at);
    }
    rt.Frames(1);
    for (std::size_t i = 0; i < agents.size(); ++i) agents[i]->SetDestination(goals[i]);
    float closest = 100.0F;
    for (int f = 0; f < 60 * 25; ++f) {
        rt.Frames(1);
        for (std::size_t i = 0; i < agents.size(); ++i) {
            for (std::size_t j = i + 1; j < agents.size(); ++j) {
                closest = std::min(
                    closest, Vector3::Distance(agents[i]->transform().Position(), agents[j]->transform().Position()));
            }
        }
    }
    EXPECT_GT(closest, 0.75F * 2.0F * 0.3F) << "no two bodies sink more than a quarter into each other";
    int arrived = 0;
    for (std::size_t i = 0; i < agents.size(); ++i) {
        arrived += Vector3::Distance(agents[i]->transform().Position(), goals[i]) < 1.0F ? 1 : 0;
    }
    EXPECT_GE(arrived, 40) << "the crowd gets through";
}

TEST_F(NavTest, AnUnreachableDestinationTakesTheAgentAsNearAsTheMeshAllows) {
    Ground(0, 0, 20, 20);
    Ground(0, 30, 20, 20).SetName("Island");  // a separate island 10 m to the north
    Obstacle({5, 0, 0}, {2, 2, 2});
    ASSERT_TRUE(Build());
    auto& agent = Agent({-5, 0, 0});
    rt.Frames(1);
    EXPECT_TRUE(agent.SetDestination({5, 1, 0})) << "inside the obstacle";
    rt.Frames(60 * 8);
    EXPECT_NEAR(Vector3::Distance(agent.transform().Position(), {5, 0, 0}), 1.0F + 0.3F, 0.2F);
    agent.SetDestination({0, 0, 30});  // on the island
    rt.Frames(60 * 8);
    EXPECT_NEAR(agent.transform().Position().z, 10.0F - 0.3F, 0.2F) << "at the near edge of its own ground";
    EXPECT_LT(agent.Velocity().Magnitude(), 0.05F);
}

TEST_F(NavTest, StoppingDistanceHaltsTheAgentShortOfItsDestination) {
    Ground(0, 0, 20, 45);
    ASSERT_TRUE(Build());
    auto& agent = Agent({0, 0, -10}, 2.0F);
    agent.SetStoppingDistance(2.0F);
    rt.Frames(1);
    agent.SetDestination({0, 0, 10});
    rt.Frames(60 * 15);
    EXPECT_NEAR(agent.RemainingDistance(), 2.0F, 0.25F);
    EXPECT_LT(agent.Velocity().Magnitude(), 0.05F);
}

TEST_F(NavTest, EnablingPlacesTheAgentWhereItsObjectStands) {
    Ground(0, 0, 20, 20);
    ASSERT_TRUE(Build());
    auto& agent = Agent({0, 0, 0});
    agent.SetEnabled(false);
    agent.transform().SetPosition({4, 0.3F, 4});
    rt.Frames(3);
    EXPECT_EQ(agent.transform().Position(), (Vector3{4, 0.3F, 4})) << "a disabled agent leaves its object alone";
    EXPECT_FALSE(agent.IsOnNavMesh());
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.IsOnNavMesh());
    rt.Frames(2);
    EXPECT_NEAR(agent.transform().Position().x, 4.0F, 0.01F);
    EXPECT_NEAR(agent.transform().Position().y, 0.0F, 0.15F) << "set down on the mesh";
    // Moved by hand, it carries on from there.
    agent.transform().SetPosition({-6, 0, -6});
    agent.SetDestination({-6, 0, 6});
    rt.Frames(60 * 5);
    EXPECT_NEAR(agent.transform().Position().x, -6.0F, 0.05F);
    EXPECT_GT(agent.transform().Position().z, 2.0F);
}

TEST_F(NavTest, AgentsStandStillWhileTheGameIsFrozen) {
    Ground(0, 0, 20, 20);
    ASSERT_TRUE(Build());
    auto& agent = Agent({0, 0, -5});
    rt.Frames(1);
    agent.SetDestination({0, 0, 5});
    rt.Frames(30);
    const Vector3 before = agent.transform().Position();
    rt.Time().SetTimeScale(0.0F);
    rt.Frames(60);
    EXPECT_EQ(agent.transform().Position(), before);
    rt.Time().SetTimeScale(1.0F);
    rt.Frames(10);
    EXPECT_GT(agent.transform().Position().z, before.z);
}

TEST_F(NavTest, SamplePositionFindsTheNearestMeshPoint) {
    Ground(0, 0, 10, 10);
    Vector3 p;
    EXPECT_FALSE(nav.SamplePosition({0, 0, 0}, 1.0F, p)) << "no mesh yet";
    ASSERT_TRUE(Build());
    ASSERT_TRUE(nav.SamplePosition({1, 0.5F, 2}, 1.0F, p));
    EXPECT_NEAR(p.y, 0.0F, 0.15F);
    EXPECT_NEAR(p.x, 1.0F, 0.01F);
    ASSERT_TRUE(nav.SamplePosition({6, 0, 0}, 2.0F, p));
    EXPECT_NEAR(p.x, 5.0F - settings.AgentRadius, 0.15F) << "the edge is kept an agent's radius in";
    EXPECT_FALSE(nav.SamplePosition({9, 0, 0}, 2.0F, p));
}

TEST_F(NavTest, NothingWalkableBuildsNoMesh) {
    Obstacle({0, 0, 0}, {2, 2, 2});
    EXPECT_FALSE(Build());
    EXPECT_FALSE(nav.HasMesh());
    auto& agent = Agent({0, 0, 0});
    EXPECT_FALSE(agent.SetDestination({1, 0, 1}));
    rt.Frames(5);
    EXPECT_EQ(agent.transform().Position(), (Vector3{0, 0, 0}));
}

TEST_F(NavTest, WalkingAgentsAllocateNothingFrameToFrame) {
    Ground(0, 0, 30, 30);
    Obstacle({0, 0, 0}, {4, 2, 4});
    ASSERT_TRUE(Build());
    std::vector<Engine::NavMeshAgent*> agents;
    for (int i = 0; i < 20; ++i) agents.push_back(&Agent({-12.0F + static_cast<float>(i), 0, -12}, 1.5F));
    rt.Frames(1);
    auto steer = [&] {
        for (std::size_t i = 0; i < agents.size(); ++i)
            agents[i]->SetDestination({12.0F - static_cast<float>(i), 0, 12});
        nav.Update(1.0F / 60.0F);
    };
    for (int f = 0; f < 60; ++f) steer();
    TestSupport::AllocationScope scope;
    for (int f = 0; f < 120; ++f) steer();
    EXPECT_EQ(scope.Count(), 0U);
}

TEST(NavTemplates, AgentsAndSourcesComeFromTemplates) {
    TestSupport::HeadlessRuntime rt({}, {.Rendering = true, .Navigation = true});
    Engine::NavigationSystem& nav = *rt.modules.Navigation;
    Engine::TemplateLibrary& lib = rt.runtime.Templates();
    lib.AddFromText("Floor", R"({"position": [0, -0.5, 0], "components": [
        {"type": "NavMeshSource", "role": "Walkable", "size": [10, 1, 10]},
        {"type": "NavMeshSurface", "agentRadius": 0.4, "buildOnStart": true}]})");
    lib.AddFromText("Walker", R"({"components": [
        {"type": "NavMeshAgent", "speed": 2.5, "stoppingDistance": 0.5, "radius": 0.4, "avoidance": "Good"}]})");
    lib.Validate();
    lib.Instantiate("Floor");
    auto* agent = lib.Instantiate("Walker").GetComponent<Engine::NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->Speed(), 2.5F);
    EXPECT_FLOAT_EQ(agent->StoppingDistance(), 0.5F);
    EXPECT_EQ(agent->Avoidance(), Engine::AvoidanceQuality::Good);
    rt.Frames(2);
    EXPECT_TRUE(nav.HasMesh()) << "the surface built on its first frame";
    EXPECT_TRUE(agent->IsOnNavMesh());

    EXPECT_THROW(lib.AddFromText("Bad", R"({"components": [{"type": "NavMeshAgent", "avoidance": "Best"}]})"),
                 Engine::AssetError);
    EXPECT_THROW(lib.AddFromText("Bad2", R"({"components": [{"type": "NavMeshSource", "role": "Wall"}]})"),
                 Engine::AssetError);
}

}  // namespace
