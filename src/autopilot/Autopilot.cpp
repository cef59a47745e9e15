#include "autopilot/Autopilot.h"

#include <algorithm>

#include "platform/render/Camera.h"

namespace Autopilot {
namespace {

constexpr float kFingerSpeed = 9.0F;  // pixels a frame the finger slides while steering
constexpr int kStrokeFrames = 40;     // a stroke ends and a new one starts from the middle

}  // namespace

void Autopilot::Poll(Engine::Input& input, double realTime) {
    if (_tapping) {
        input.TouchUp(_finger);
        _tapping = false;
        return;
    }
    View::Look(_world, Engine::Camera::Main(_world), input.ScreenWidth(), input.ScreenHeight(), _view);
    const Step step = _pilot.Next(_view, realTime);
    switch (step.kind) {
        case Step::Kind::Steer:
            Steer(input, step.at);
            return;
        case Step::Kind::Tap:
            Lift(input);
            _finger = step.at;
            input.TouchDown(_finger);
            _tapping = true;
            return;
        case Step::Kind::Quit:
            Lift(input);
            input.Quit();
            return;
        case Step::Kind::Wait:
            Lift(input);
            return;
    }
}

void Autopilot::Steer(Engine::Input& input, Engine::Vector2 direction) {
    const Engine::Vector2 middle{static_cast<float>(input.ScreenWidth()) * 0.5F,
                                 static_cast<float>(input.ScreenHeight()) * 0.3F};
    if (!_down || _strokeFrames >= kStrokeFrames) {
        Lift(input);
        _finger = middle;
        input.TouchDown(_finger);
        _down = true;
        _strokeFrames = 0;
        return;
    }
    _finger = _finger + direction * kFingerSpeed;
    _finger.x = std::clamp(_finger.x, 1.0F, static_cast<float>(input.ScreenWidth() - 1));
    _finger.y = std::clamp(_finger.y, 1.0F, static_cast<float>(input.ScreenHeight() - 1));
    input.TouchMove(_finger);
    ++_strokeFrames;
}

void Autopilot::Lift(Engine::Input& input) {
    if (!_down) return;
    input.TouchUp(_finger);
    _down = false;
}

}  // namespace Autopilot
