#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "AnimRig.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/base/Errors.h"
#include "platform/templates/TemplateLibrary.h"

namespace {

struct BadFile {
    const char* what;
    const char* json;
    std::vector<std::string> expected;  // pieces the message must hold besides the file name
};

std::string ErrorOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const Engine::AssetError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(AnimationAssets, MalformedClipsNameFileObjectAndField) {
    const BadFile cases[] = {
        {"broken text", "{\"tracks\": [\n{", {"line 2", "malformed JSON"}},
        {"keys out of order",
         R"({"tracks": [{"bone": "Leg", "keys": [{"time": 0.5, "euler": [0, 0, 0]}, {"time": 0.2, "euler": [0, 0, 0]}]}]})",
         {"object 'tracks[0].keys[1]'", "field 'time'", "increasing"}},
        {"no bone", R"({"tracks": [{"keys": [{"time": 0, "euler": [0, 0, 0]}]}]})", {"field 'bone'", "required"}},
        {"no keys", R"({"tracks": [{"bone": "Leg", "keys": []}]})", {"field 'keys'"}},
        {"two rotations",
         R"({"tracks": [{"bone": "Leg", "keys": [{"time": 0, "euler": [0, 0, 0], "rotation": [0, 0, 0, 1]}]}]})",
         {"field 'euler'"}},
        {"no rotation", R"({"tracks": [{"bone": "Leg", "keys": [{"time": 0}]}]})", {"field 'euler'"}},
        {"short euler", R"({"tracks": [{"bone": "Leg", "keys": [{"time": 0, "euler": [0, 0]}]}]})", {"field 'euler'"}},
        {"zero quaternion",
         R"({"tracks": [{"bone": "Leg", "keys": [{"time": 0, "rotation": [0, 0, 0, 0]}]}]})",
         {"field 'rotation'", "non-zero"}},
        {"negative time",
         R"({"tracks": [{"bone": "Leg", "keys": [{"time": -1, "euler": [0, 0, 0]}]}]})",
         {"field 'time'"}},
        {"length before the last key",
         R"({"length": 0.5, "tracks": [{"bone": "Leg", "keys": [{"time": 1, "euler": [0, 0, 0]}]}]})",
         {"field 'length'"}},
        {"no length at all", R"({"events": [{"time": 0, "name": "Beat"}]})", {"field 'length'"}},
        {"event after the end", R"({"length": 1, "events": [{"time": 1.5, "name": "HitEnd"}]})", {"field 'events'"}},
        {"event without a name", R"({"length": 1, "events": [{"time": 0.5}]})", {"object 'events[0]'", "field 'name'"}},
        {"misspelt field", R"({"lenght": 1, "length": 1})", {"field 'lenght'", "unknown field"}},
        {"loop as text", R"({"length": 1, "loop": "yes"})", {"field 'loop'", "boolean"}},
    };
    for (const BadFile& c : cases) {
        Engine::AnimationLibrary lib;
        const std::string msg = ErrorOf([&] { lib.AddClipFromText("clips/Bad.json", c.json); });
        EXPECT_EQ(msg.rfind("clips/Bad.json", 0), 0U) << c.what << ": " << msg;
        for (const std::string& piece : c.expected) {
            EXPECT_NE(msg.find(piece), std::string::npos) << c.what << ": '" << piece << "' missing from: " << msg;
        }
        EXPECT_EQ(lib.FindClip("clips/Bad.json"), nullptr) << c.what;
    }
}

TEST(AnimationAssets, MalformedControllersNameFileObjectAndField) {
    const std::string state = R"({"name": "Base", "states": [{"name": "A", "clip": "Pose"}, {"name": "B"}])";
    const std::string params =
        R"("parameters": [{"name": "Speed", "type": "float"}, {"name": "Flag", "type": "bool"}])";
    const auto withTransition = [&](const std::string& t) {
        return "{" + params + R"(, "layers": [)" + state + R"(, "transitions": [)" + t + "]}]}";
    };
    const std::string strings[] = {
        R"({"layers": [{"name": "Base", "states": [{"name": "A", "clip": "Nope"}]}]})",
        "{" + params +
            R"(, "layers": [{"name": "Base", "states": [{"name": "A", "blend": "Pace", "motions": [{"clip": "Pose", "threshold": 0}]}]}]})",
        "{" + params +
            R"(, "layers": [{"name": "Base", "states": [{"name": "A", "blend": "Flag", "motions": [{"clip": "Pose", "threshold": 0}]}]}]})",
        "{" + params +
            R"(, "layers": [{"name": "Base", "states": [{"name": "A", "blend": "Speed", "motions": [{"clip": "Pose", "threshold": 1}, {"clip": "Pose", "threshold": 1}]}]}]})",
        withTransition(R"({"from": "A", "to": "B", "conditions": [{"parameter": "Pace", "above": 1}]})"),
        withTransition(R"({"from": "A", "to": "B", "conditions": [{"parameter": "Flag"}]})"),
        withTransition(R"({"from": "A", "to": "B", "conditions": [{"parameter": "Speed", "above": 1, "below": 2}]})"),
        withTransition(R"({"from": "A", "to": "C", "exitTime": 1})"),
        withTransition(R"({"from": "A", "to": "B"})"),
        withTransition(R"({"from": "A", "to": "B", "exitTime": 1, "duration": -0.1})"),
        "{" + params + R"(, "layers": [{"name": "Base", "default": "Z", "states": [{"name": "A"}]}]})",
        "{" + params +
            R"(, "layers": [{"name": "Base", "mask": ["Tail"], "states": [{"name": "A", "clip": "Pose"}]}]})",
        "{" + params + R"(, "layers": [{"name": "Base", "weight": 2, "states": [{"name": "A"}]}]})",
        R"({"parameters": [{"name": "Count", "type": "int"}], "layers": [{"name": "Base", "states": [{"name": "A"}]}]})",
        R"({"parameters": [{"name": "X", "type": "bool"}, {"name": "X", "type": "bool"}], "layers": [{"name": "L", "states": [{"name": "A"}]}]})",
        R"({"layers": [{"name": "Base", "states": [{"name": "A"}, {"name": "A"}]}]})",
        R"({"layers": []})",
    };
    const std::vector<std::vector<std::string>> expected = {
        {"object 'layers[0].states[0]'", "field 'clip'", "no animation clip named 'Nope'"},
        {"field 'blend'", "no parameter named 'Pace'"},
        {"field 'blend'", "not a float"},
        {"object 'layers[0].states[0].motions[1]'", "field 'threshold'"},
        {"object 'layers[0].transitions[0].conditions[0]'", "field 'parameter'", "'Pace'"},
        {"field 'is'", "required"},
        {"field 'above'"},
        {"field 'to'", "no state named 'C'"},
        {"field 'conditions'"},
        {"field 'duration'"},
        {"field 'default'", "'Z'"},
        {"field 'mask'", "'Tail'"},
        {"field 'weight'"},
        {"field 'type'", "\"int\""},
        {"field 'name'", "declared twice"},
        {"field 'name'", "declared twice"},
        {"field 'layers'"},
    };
    ASSERT_EQ(std::size(strings), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        Engine::AnimationLibrary lib;
        lib.AddClipFromText("Pose",
                            R"({"length": 1, "tracks": [{"bone": "Leg", "keys": [{"time": 0, "euler": [9, 0, 0]}]}]})");
        const std::string msg = ErrorOf([&] { lib.AddControllerFromText("controllers/Bad.json", strings[i]); });
        EXPECT_EQ(msg.rfind("controllers/Bad.json", 0), 0U) << "case " << i << ": " << msg;
        for (const std::string& piece : expected[i]) {
            EXPECT_NE(msg.find(piece), std::string::npos)
                << "case " << i << ": '" << piece << "' missing from: " << msg;
        }
    }
}

class AnimatorTemplates : public AnimTest::Rig {};

TEST_F(AnimatorTemplates, AnimatorComesFromATemplateWithItsController) {
    Clip("Pose", AnimTest::PoseClip(30));
    anim.Library().AddControllerFromText("Stand",
                                         R"({"parameters": [{"name": "Speed", "type": "float", "default": 0.5}],
        "layers": [{"name": "Base", "states": [{"name": "A", "clip": "Pose"}]}]})");
    Engine::TemplateLibrary& templates = rt.runtime.Templates();
    templates.AddFromText("Figure", R"({"components": [{"type": "Animator", "controller": "Stand", "speed": 2}],
        "children": [{"name": "Hips", "children": [{"name": "Leg"}]}]})");
    Engine::GameObject& figure = templates.Instantiate("Figure");
    auto* a = figure.GetComponent<Engine::Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->GetFloat("Speed"), 0.5F) << "parameters start at their defaults";
    EXPECT_FLOAT_EQ(a->Speed(), 2.0F);
    rt.Frames(2);
    EXPECT_NEAR(AnimTest::Pitch(figure.Transform().Find("Hips/Leg")->Owner()), 30, 0.05F);

    templates.AddFromText("Ghost", R"({"components": [{"type": "Animator", "controller": "Nobody"}]})");
    const std::string msg = ErrorOf([&] { templates.Instantiate("Ghost"); });
    EXPECT_NE(msg.find("field 'controller'"), std::string::npos) << msg;
    EXPECT_NE(msg.find("'Nobody'"), std::string::npos) << msg;
    EXPECT_NE(msg.find("Ghost"), std::string::npos) << msg;
}

// The example humanoid: the assets load, and playing them on a rig built from their bone
// paths walks with the legs in opposite phase and strikes with a beat and an end.
class ExampleHumanoid : public ::testing::Test {
protected:
    ExampleHumanoid() {
        controller = anim.Library().FindController("Humanoid");
        if (controller == nullptr) return;
        for (const std::string& path : controller->BonePaths()) Node(path);
        animator = &body->AddComponent<Engine::Animator>();
        animator->SetController(controller);
    }
    Engine::GameObject& Node(const std::string& path) {
        if (auto it = nodes.find(path); it != nodes.end()) return *it->second;
        const auto slash = path.rfind('/');
        Engine::GameObject& parent = slash == std::string::npos ? *body : Node(path.substr(0, slash));
        Engine::GameObject& n =
            rt.World().CreateObject(path.substr(slash == std::string::npos ? 0 : slash + 1), &parent);
        nodes[path] = &n;
        return n;
    }
    float Pitch(const std::string& path) { return AnimTest::Pitch(Node(path)); }

    TestSupport::HeadlessRuntime rt{Engine::RuntimeOptions{.assetsDir = TAMBERLOK_ASSETS},
                                    {.Rendering = true, .Animation = true}};
    Engine::AnimationSystem& anim = *rt.modules.Animation;
    Engine::GameObject* body = &rt.World().CreateObject("Body");
    std::map<std::string, Engine::GameObject*> nodes;
    const Engine::AnimatorController* controller = nullptr;
    Engine::Animator* animator = nullptr;
};

TEST_F(ExampleHumanoid, LoadsAndEveryControllerFindsItsClips) {
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(anim.Library().FindController("HumanoidEnemy"), nullptr);
    for (const char* clip : {"Idle", "Walk", "OneHandedStance", "TwoHandedStance", "KnifeBeat"}) {
        EXPECT_NE(anim.Library().FindClip(clip), nullptr) << clip;
    }
    EXPECT_GE(controller->ParameterIndex("Speed"), 0);
    EXPECT_GE(anim.Library().FindController("HumanoidEnemy")->ParameterIndex("EnemySpeed"), 0);
}

TEST_F(ExampleHumanoid, WalksWithLegsAndArmsSwingingAgainstEachOther) {
    ASSERT_NE(animator, nullptr);
    animator->SetFloat("Speed", 1.0F);
    double maxLegSpread = 0.0;
    for (int frame = 0; frame < 60; ++frame) {
        rt.Frames(1);
        const float left = Pitch("Hips/UpperLegL");
        const float right = Pitch("Hips/UpperLegR");
        EXPECT_NEAR(left, -right, 1.0F) << "frame " << frame;
        EXPECT_LE(left * Pitch("Hips/Spine/Chest/UpperArmL"), 0.5F) << "the left arm swings against the left leg";
        maxLegSpread = std::max(maxLegSpread, static_cast<double>(std::abs(left - right)));
    }
    EXPECT_GT(maxLegSpread, 40.0);

    animator->SetFloat("Speed", 0.0F);
    rt.Frames(2);
    EXPECT_NEAR(Pitch("Hips/UpperLegL"), 0.0F, 0.5F) << "standing still";
}

TEST_F(ExampleHumanoid, KnifeBeatLandsThenEnds) {
    ASSERT_NE(animator, nullptr);
    auto& heard = body->AddComponent<AnimTest::EventCounter>(std::vector<std::string>{"KnifeBeat", "HitEnd"});
    animator->SetBool("OneHanded", true);
    rt.Frames(30);
    const float stance = Pitch("Hips/Spine/Chest/UpperArmR");
    EXPECT_LT(stance, -25.0F) << "the knife arm is held forward";
    animator->SetBool("HitFlag", true);
    rt.Frames(60);
    ASSERT_EQ(heard.Heard.size(), 2U);
    EXPECT_EQ(heard.Heard[0], "KnifeBeat@0.350000");
    EXPECT_EQ(heard.Heard[1], "HitEnd@0.600000");
}

}  // namespace
