// The floating joystick and the walk of the player's character.

#include <algorithm>

#include "core/Signals.h"
#include "platform/di/SignalBus.h"
#include "platform/input/Input.h"
#include "platform/math/SmoothDamp.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/time/Time.h"
#include "platform/time/Timers.h"
#include "player/PlayerCharacterController.h"
#include "profile/ControlSettingsManager.h"

namespace Player {

void PlayerCharacterController::ReadTouch() {
    // The action button (Space, a controller's A) counts as a tap, so two stop the character.
    if (_input->ActionPressed()) CountTap();
    if (_input->TouchCount() == 0) {
        ReadStick();
        return;
    }
    const Engine::Touch& t = _input->GetTouch(0);
    switch (t.phase) {
        case Engine::TouchPhase::Began:
            OnTouchBegan(t.position);
            break;
        case Engine::TouchPhase::Moved:
        case Engine::TouchPhase::Stationary:
            OnJoystick(t.position);
            break;
        case Engine::TouchPhase::Ended:
        case Engine::TouchPhase::Canceled:
            break;
    }
}

void PlayerCharacterController::ReadStick() {
    const Engine::Vector2 axis = _input->MoveAxis();
    if (axis.SqrMagnitude() < kStickMinimum * kStickMinimum) return;
    // A stick pushed right steers as a finger right of its anchor does.
    Steer(-axis.Normalized());
}

void PlayerCharacterController::OnTouchBegan(Engine::Vector2 position) {
    firstPressPos = position;
    CountTap();
}

void PlayerCharacterController::CountTap() {
    ++_screenTaps;
    BindToLifetime(_timers->After(kDoubleTapWindow, [this] {
        if (_screenTaps == 2) StopWalking();
        _screenTaps = 0;
    }));
}

void PlayerCharacterController::StopWalking() {
    _touch = false;
    force = Engine::Vector2{};
    _footsteps.Dispose();
    _footsteps = Engine::Disposable{};
}

void PlayerCharacterController::OnJoystick(Engine::Vector2 position) {
    const float dt = _time->DeltaTime();
    const Engine::Vector2 midpoint = (position + firstPressPos) * 0.5F;
    Engine::Vector2 velocity;
    firstPressPos = Engine::SmoothDamp(firstPressPos, midpoint, velocity, 0.1F, dt);
    const Engine::Vector2 delta = firstPressPos - position;
    if (delta.Magnitude() < JoystickThreshold()) return;
    Steer(delta.Normalized());
}

float PlayerCharacterController::JoystickThreshold() const {
    const int pixels = _controls != nullptr ? _controls->Settings().JoystickThreshold
                                            : Profile::ControlSettings::kDefaultJoystickThreshold;
    return static_cast<float>(pixels);
}

void PlayerCharacterController::Steer(Engine::Vector2 direction) {
    const float dt = _time->DeltaTime();
    const Engine::Vector2 target = direction * multiplyer;
    const float t = std::clamp(dt * 5.0F, 0.0F, 1.0F);
    force = force + (target - force) * t;
    _touch = true;
    if (!_footsteps) StartFootsteps();
}

void PlayerCharacterController::StartFootsteps() {
    _footsteps = _timers->Interval(kFootstepPeriod).Subscribe([this](const std::int64_t&) {
        Fire(Signals::OnSfxAudioPlay{Core::SfxType::Footstep});
    });
    BindToLifetime(_footsteps);
}

void PlayerCharacterController::Walk() {
    const float dt = _time->DeltaTime();
    Engine::Transform& t = transform();
    const Engine::Vector3 target{-force.x, 0.0F, -force.y};
    const Engine::Vector3 forward = Engine::SmoothDamp(t.Forward(), target, _velovityVector, _smoothness, dt);
    if (forward.SqrMagnitude() > 1e-12F) t.SetRotation(Engine::Quaternion::LookRotation(forward));
    const Engine::Vector3 step = t.Forward() * (dt * kWalkSpeed * multiplyer);
    // Walking on the walkable mesh slides along obstacles and the arena's edge.
    if (_agent != nullptr && _agent->IsActiveAndEnabled() && _agent->IsOnNavMesh()) {
        _agent->Move(step);
    } else {
        t.Translate(step);
    }
}

}  // namespace Player
