#pragma once
// A small rig for the animation tests: a body with hips, a leg and an arm, a headless
// runtime with animation installed, and an event receiver that counts what it hears.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/AnimationEvent.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "support/HeadlessRuntime.h"

namespace AnimTest {

// Rotation of a bone about its local x axis, in degrees (-180..180).
inline float Pitch(const Engine::GameObject& bone) {
    float x = bone.Transform().LocalEulerAngles().x;
    if (x > 180.0F) x -= 360.0F;
    return x;
}

// A clip that holds the leg (and optionally the arm) at a fixed pitch.
inline std::string PoseClip(float leg, float arm = 0.0F, bool withArm = false) {
    std::string s = R"({"length": 1, "loop": true, "tracks": [{"bone": "Hips/Leg", "keys": [{"time": 0, "euler": [)" +
                    std::to_string(leg) + R"(, 0, 0]}]})";
    if (withArm) {
        s += R"(, {"bone": "Hips/Arm", "keys": [{"time": 0, "euler": [)" + std::to_string(arm) + R"(, 0, 0]}]})";
    }
    return s + "]}";
}

// Counts the events it answers; records names and times only when asked (allocation tests
// keep it to counting).
class EventCounter : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    explicit EventCounter(std::vector<std::string> names = {"Beat"}, bool record = true) : _record(record) {
        for (const std::string& n : names) {
            _table.On(n, [this](const Engine::AnimationEvent& e) {
                ++Count;
                if (_record) Heard.push_back(e.Name.Text() + "@" + std::to_string(e.Time));
            });
        }
    }
    [[nodiscard]] const Engine::AnimationEventTable& AnimationEvents() const override { return _table; }

    int Count = 0;
    std::vector<std::string> Heard;

private:
    Engine::AnimationEventTable _table;
    bool _record;
};

class Rig : public ::testing::Test {
protected:
    Rig() {
        hips = &rt.World().CreateObject("Hips", body);
        leg = &rt.World().CreateObject("Leg", hips);
        arm = &rt.World().CreateObject("Arm", hips);
    }

    const Engine::AnimationClip& Clip(const std::string& name, const std::string& json) {
        return anim.Library().AddClipFromText(name, json);
    }
    Engine::Animator& Animate(const std::string& controllerJson) {
        const auto& c =
            anim.Library().AddControllerFromText("Controller" + std::to_string(++_controllers), controllerJson);
        auto& a = body->AddComponent<Engine::Animator>();
        a.SetController(&c);
        return a;
    }
    // One controller layer playing `clip` alone.
    Engine::Animator& PlayClip(const std::string& clip) {
        return Animate(R"({"layers": [{"name": "Base", "states": [{"name": "S", "clip": ")" + clip + R"("}]}]})");
    }

    // An asset folder without animations, so that only the clips a test adds exist.
    TestSupport::HeadlessRuntime rt{Engine::RuntimeOptions{.assetsDir = "test-assets-none"},
                                    {.Rendering = true, .Animation = true}};
    Engine::AnimationSystem& anim = *rt.modules.Animation;
    Engine::GameObject* body = &rt.World().CreateObject("Body");
    Engine::GameObject* hips = nullptr;
    Engine::GameObject* leg = nullptr;
    Engine::GameObject* arm = nullptr;

private:
    int _controllers = 0;
};

}  // namespace AnimTest
