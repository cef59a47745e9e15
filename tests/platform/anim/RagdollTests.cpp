#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Ragdoll.h"
#include "platform/base/Errors.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/InstallPhysics.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/TemplateLibrary.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessRuntime.h"

namespace {

using Engine::GameObject;
using Engine::Ragdoll;
using Engine::Vector3;

// A figure standing a little above a floor: hips, spine and head, two legs of two bones.
class RagdollTest : public ::testing::Test {
protected:
    RagdollTest() {
        GameObject& floor = rt.World().CreateObject("Floor");
        floor.Transform().SetPosition({0, -0.5F, 0});
        floor.AddComponent<Engine::BoxCollider>().SetSize({20, 1, 20});
        figure = &rt.World().CreateObject("Figure");
        figure->Transform().SetPosition({0, 1.0F, 0});
        Bone("Hips", "", {0, 0, 0});
        Bone("Spine", "Hips", {0, 0.1F, 0});
        Bone("Head", "Hips/Spine", {0, 0.4F, 0});
        for (const char* side : {"L", "R"}) {
            const float x = side[0] == 'L' ? -0.1F : 0.1F;
            Bone(std::string("UpperLeg") + side, "Hips", {x, -0.05F, 0});
            Bone(std::string("LowerLeg") + side, std::string("Hips/UpperLeg") + side, {0, -0.4F, 0});
        }
        // Caught mid-stride, as an animated body is when it dies.
        Node("Hips/Spine").Transform().SetLocalEulerAngles({6, 0, 0});
        Node("Hips/UpperLegL").Transform().SetLocalEulerAngles({-10, 0, 0});
        Node("Hips/UpperLegL/LowerLegL").Transform().SetLocalEulerAngles({12, 0, 0});
        Node("Hips/UpperLegR/LowerLegR").Transform().SetLocalEulerAngles({5, 0, 0});
    }

    void Bone(const std::string& name, const std::string& parentPath, Vector3 local) {
        GameObject* parent = parentPath.empty() ? figure : &figure->Transform().Find(parentPath)->Owner();
        GameObject& b = rt.World().CreateObject(name, parent);
        b.Transform().SetLocalPosition(local);
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        rest[path] = local;
    }

    static Ragdoll::Def Def() {
        Ragdoll::Def d;
        const auto capsule = [](const char* path, float centerY, float radius, float height, float mass, float swing) {
            Ragdoll::BoneDef b;
            b.Path = path;
            b.Center = {0, centerY, 0};
            b.Radius = radius;
            b.Height = height;
            b.Mass = mass;
            b.SwingLimit = swing;
            return b;
        };
        Ragdoll::BoneDef hips;
        hips.Path = "Hips";
        hips.Kind = Ragdoll::Shape::Box;
        hips.Size = {0.3F, 0.15F, 0.15F};
        hips.Mass = 3;
        d.Bones.push_back(hips);
        d.Bones.push_back(capsule("Hips/Spine", 0.2F, 0.1F, 0.3F, 3, 45));
        Ragdoll::BoneDef head;
        head.Path = "Hips/Spine/Head";
        head.Kind = Ragdoll::Shape::Sphere;
        head.Center = {0, 0.12F, 0};
        head.Radius = 0.1F;
        head.SwingLimit = 40;
        d.Bones.push_back(head);
        for (const char* side : {"L", "R"}) {
            const std::string upper = std::string("Hips/UpperLeg") + side;
            const std::string lower = upper + "/LowerLeg" + side;
            d.Bones.push_back(capsule(upper.c_str(), -0.22F, 0.06F, 0.34F, 1.5F, 90));
            d.Bones.push_back(capsule(lower.c_str(), -0.2F, 0.05F, 0.34F, 1.0F, 120));
        }
        return d;
    }

    GameObject& Node(const std::string& path) const { return figure->Transform().Find(path)->Owner(); }

    // How far any jointed bone has drifted from its place on its parent, in metres.
    float WorstGap() const {
        float worst = 0.0F;
        for (const auto& [path, local] : rest) {
            if (path == "Hips") continue;
            worst = std::max(worst, Vector3::Distance(Node(path).Transform().LocalPosition(), local));
        }
        return worst;
    }
    // The largest turn of a jointed bone away from its pose at activation, in degrees.
    float WorstSwing() const {
        float worst = 0.0F;
        for (const auto& [path, local] : rest) {
            if (path == "Hips") continue;
            worst = std::max(worst,
                             Engine::Quaternion::Angle(restRotation.at(path), Node(path).Transform().LocalRotation()));
        }
        return worst;
    }
    void NoteRestRotations() {
        for (const auto& [path, local] : rest) restRotation[path] = Node(path).Transform().LocalRotation();
    }
    // Runs `frames` frames, returning the worst gap seen.
    float Run(int frames) {
        float worst = 0.0F;
        for (int i = 0; i < frames; ++i) {
            rt.Frames(1);
            worst = std::max(worst, WorstGap());
        }
        return worst;
    }

    // Physics goes in before animation, so the joints are solved right after each step.
    TestSupport::HeadlessRuntime rt{
        Engine::RuntimeOptions{.assetsDir = "test-assets-none"},
        {.Rendering = true, .Physics = true, .PhysicsLayers = Engine::PhysicsSettings{}, .Animation = true}};
    Engine::PhysicsSystem& physics = *rt.modules.Physics;
    Engine::AnimationSystem& anim = *rt.modules.Animation;
    GameObject* figure = nullptr;
    std::map<std::string, Vector3> rest;
    std::map<std::string, Engine::Quaternion> restRotation;
};

TEST_F(RagdollTest, BonesStayKinematicAndSwitchedOffUntilActivated) {
    Ragdoll& r = figure->AddComponent<Ragdoll>();
    r.Build(Def());
    ASSERT_EQ(r.BoneBodies().size(), 7U);
    ASSERT_EQ(r.BoneColliders().size(), 7U);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_TRUE(r.BoneBodies()[i]->IsKinematic());
        EXPECT_FALSE(r.BoneColliders()[i]->Enabled());
    }
    EXPECT_EQ(r.JointParent(0), -1) << "the hips are the root";
    EXPECT_EQ(r.JointParent(2), 1) << "the head hangs on the spine";
    EXPECT_EQ(r.JointParent(4), 3) << "a shin hangs on its thigh";

    // The animator's moves are the only ones.
    Node("Hips/UpperLegL").Transform().SetLocalEulerAngles({-30, 0, 0});
    rt.Frames(60);
    EXPECT_FLOAT_EQ(Node("Hips").Transform().Position().y, 1.0F);
    EXPECT_NEAR(Node("Hips/UpperLegL").Transform().LocalEulerAngles().x, 330.0F, 0.01F);
    EXPECT_FALSE(r.Activated());
}

TEST_F(RagdollTest, ActivatedItFallsInOnePieceAndComesToRest) {
    Ragdoll& r = figure->AddComponent<Ragdoll>();
    r.Build(Def());
    rt.Frames(2);
    NoteRestRotations();
    r.Activate();
    EXPECT_TRUE(r.Activated());
    EXPECT_LT(Run(280), 0.01F) << "bones kept on their joints";
    EXPECT_LT(WorstSwing(), 125.0F) << "no bone turned far past its limit";
    std::map<std::string, Vector3> before;
    for (const auto& [path, local] : rest) before[path] = Node(path).Transform().Position();
    rt.Frames(20);
    EXPECT_LT(Node("Hips").Transform().Position().y, 0.3F) << "the body lies on the floor";
    for (const auto& [path, local] : rest) {
        EXPECT_GT(Node(path).Transform().Position().y, -0.05F) << path << " above the floor";
        EXPECT_LT(Vector3::Distance(Node(path).Transform().Position(), before[path]), 0.02F) << path << " at rest";
    }
}

TEST_F(RagdollTest, JointsHoldWhenTheOwnerFlipsTheBodiesItself) {
    Ragdoll& r = figure->AddComponent<Ragdoll>();
    r.Build(Def());
    rt.Frames(2);
    for (Engine::Collider* col : r.BoneColliders()) col->SetEnabled(true);
    for (Engine::Rigidbody* b : r.BoneBodies()) b->SetKinematic(false);
    EXPECT_LT(Run(240), 0.01F);
    EXPECT_LT(Node("Hips").Transform().Position().y, 0.3F);
}

TEST_F(RagdollTest, WithoutItsJointsTheBodyFallsApart) {
    Ragdoll& r = figure->AddComponent<Ragdoll>();
    r.Build(Def());
    rt.Frames(2);
    r.Activate();
    r.SetEnabled(false);
    EXPECT_EQ(anim.RagdollCount(), 0U);
    EXPECT_GT(Run(180), 0.1F) << "the joints are what holds the bones together";
}

TEST_F(RagdollTest, SolvingTheJointsAllocatesNothing) {
    Ragdoll& r = figure->AddComponent<Ragdoll>();
    r.Build(Def());
    rt.Frames(2);
    r.Activate();
    rt.Frames(20);  // falling: every joint live and working
    TestSupport::AllocationScope scope;
    for (int i = 0; i < 60; ++i) r.SolveJoints(1.0F / 60.0F);
    EXPECT_EQ(scope.Count(), 0U);
}

TEST_F(RagdollTest, StandsStillAtTimeScaleZeroAndGoesWithItsObject) {
    Ragdoll& r = figure->AddComponent<Ragdoll>();
    r.Build(Def());
    rt.Frames(2);
    r.Activate();
    rt.Frames(10);
    rt.Time().SetTimeScale(0.0F);
    const Vector3 hips = Node("Hips").Transform().Position();
    rt.Frames(30);
    EXPECT_EQ(Node("Hips").Transform().Position(), hips);
    rt.Time().SetTimeScale(1.0F);
    rt.World().Destroy(*figure);
    rt.Frames(5);
    EXPECT_EQ(anim.RagdollCount(), 0U);
}

TEST_F(RagdollTest, TemplateFieldsAreCheckedAndNamed) {
    Engine::TemplateLibrary& templates = rt.runtime.Templates();
    const char* const legs = R"("children": [{"name": "Hips", "children": [{"name": "Leg"}]}])";
    templates.AddFromText("Doll", std::string(R"({"components": [{"type": "Ragdoll", "bones": [
        {"bone": "Hips", "shape": "box", "size": [0.3, 0.2, 0.2], "mass": 3},
        {"bone": "Hips/Leg", "radius": 0.05, "height": 0.4, "center": [0, -0.2, 0], "swing": 80}]}], )") +
                                      legs + "}");
    GameObject& doll = templates.Instantiate("Doll");
    auto* r = doll.GetComponent<Ragdoll>();
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->BoneBodies().size(), 2U);
    EXPECT_FLOAT_EQ(r->BoneBodies()[0]->Mass(), 3.0F);
    EXPECT_EQ(r->BoneColliders()[1]->Kind(), Engine::Collider::ShapeKind::Capsule);
    EXPECT_EQ(r->JointParent(1), 0);

    struct Case {
        const char* bones;
        const char* expected;
    };
    const Case cases[] = {
        {R"([{"bone": "Hips", "shape": "cone"}])", "field 'shape'"},
        {R"([{"bone": "Hips", "mass": 0}])", "field 'mass'"},
        {R"([{"bone": "Hips", "radius": -1}])", "field 'radius'"},
        {R"([{"bone": "Hips", "swing": 200}])", "field 'swing'"},
        {R"([{"bone": "Hips", "direction": 3}])", "field 'direction'"},
        {R"([{"bone": "Hips"}, {"bone": "Hips"}])", "listed twice"},
        {R"([])", "field 'bones'"},
        {R"([{"bone": "Hips/Tail"}])", "no bone at 'Hips/Tail'"},
    };
    int i = 0;
    for (const Case& c : cases) {
        const std::string name = "Bad" + std::to_string(i++);
        std::string msg = "(no error)";
        try {
            templates.AddFromText(
                name, std::string(R"({"components": [{"type": "Ragdoll", "bones": )") + c.bones + "}], " + legs + "}");
            templates.Instantiate(name);
        } catch (const Engine::AssetError& e) {
            msg = e.what();
        }
        EXPECT_NE(msg.find(c.expected), std::string::npos) << c.bones << ": " << msg;
        EXPECT_NE(msg.find(name), std::string::npos) << "names the file: " << msg;
    }
}

}  // namespace
