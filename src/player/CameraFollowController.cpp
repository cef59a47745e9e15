#include "player/CameraFollowController.h"

#include "core/Signals.h"
#include "platform/di/SignalBus.h"
#include "platform/math/SmoothDamp.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/FieldReader.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenSystem.h"
#include "player/StandardShaderUtils.h"
#include "profile/ControlSettingsManager.h"
#include "waves/EnemyConfig.h"

namespace Player {

namespace {

const Engine::Quaternion& FollowRotation() {
    static const Engine::Quaternion kRotation = Engine::Quaternion::Euler(32.898F, -15.788F, -0.135F);
    return kRotation;
}

}  // namespace

void CameraFollowController::Construct(Engine::SignalBus* bus, Engine::Time& time, Engine::TweenSystem* tweens,
                                       Profile::ControlSettingsManager* controls) {
    _bus = bus;
    _time = &time;
    _tweens = tweens;
    _controls = controls;
}

void CameraFollowController::Awake() {
    _collider = gameObject().GetComponent<Engine::Collider>();
    if (_collider == nullptr) return;
    BindToLifetime(_collider->TriggerEnters().Subscribe([this](Engine::Collider* c) { SeeThrough(*c); }));
    BindToLifetime(_collider->TriggerExits().Subscribe([this](Engine::Collider* c) { Restore(*c); }));
}

void CameraFollowController::Start() {
    using namespace Signals;
    if (_bus == nullptr || !_bus->IsDeclared<OnPlayerInitiatedSignal>() || !_bus->IsDeclared<OnGameRestartSignal>() ||
        !_bus->IsDeclared<OnGameHomeSignal>() || !_bus->IsDeclared<OnPlayerLoseKnife>()) {
        return;
    }
    _bus->Subscribe<OnPlayerInitiatedSignal>(this, &CameraFollowController::PlayerFound);
    _bus->Subscribe<OnGameRestartSignal>(this, &CameraFollowController::DestroyCamera);
    _bus->Subscribe<OnGameHomeSignal>(this, &CameraFollowController::DestroyCamera);
    _bus->Subscribe<OnPlayerLoseKnife>(this, &CameraFollowController::CameraShake);
    _subscribed = true;
}

void CameraFollowController::OnDestroy() {
    using namespace Signals;
    if (!_subscribed) return;
    _bus->Unsubscribe<OnPlayerInitiatedSignal>(this, &CameraFollowController::PlayerFound);
    _bus->Unsubscribe<OnGameRestartSignal>(this, &CameraFollowController::DestroyCamera);
    _bus->Unsubscribe<OnGameHomeSignal>(this, &CameraFollowController::DestroyCamera);
    _bus->Unsubscribe<OnPlayerLoseKnife>(this, &CameraFollowController::CameraShake);
    _subscribed = false;
}

void CameraFollowController::LateUpdate() {
    _target = Opponents::EnemyConfig::Player;
    Engine::GameObject* target = _target.Get();
    if (target == nullptr || _time == nullptr) return;
    // Shake switched off in the middle of one: the camera steadies at once.
    if (_shaking && !ShakeAllowed()) StopShake();
    Engine::Transform& t = transform();
    if (!_shaking) t.SetRotation(FollowRotation());
    t.SetPosition(Engine::SmoothDamp(t.Position(), target->Transform().Position() + _offset, _velovityVector,
                                     _smoothness, _time->DeltaTime()));
}

void CameraFollowController::DestroyCamera() { GetWorld().Destroy(gameObject()); }

void CameraFollowController::CameraShake(const Signals::OnPlayerLoseKnife& /*e*/) {
    StopShake();
    if (_tweens == nullptr || !ShakeAllowed()) return;
    _shaking = true;
    _shake = _tweens->ShakeRotation(transform(), 1.0F, 1.0F, 10, 90.0F, true).OnComplete([this] { _shaking = false; });
}

bool CameraFollowController::ShakeAllowed() const { return _controls == nullptr || _controls->Settings().CameraShake; }

void CameraFollowController::StopShake() {
    _shaking = false;
    _shake.Kill();
}

void CameraFollowController::SeeThrough(Engine::Collider& other) {
    auto* renderer = other.gameObject().GetComponent<Engine::MeshRenderer>();
    if (renderer == nullptr || _tweens == nullptr) return;
    _tweens->KillTweensOf(other.gameObject());
    for (const std::shared_ptr<Engine::Material>& m : renderer->Materials()) {
        StandardShaderUtils::ChangeRenderMode(*m, BlendMode::Transparent);
        StandardShaderUtils::FadeAlpha(*_tweens, other.gameObject(), *m, 0.0F, kFadeTime);
    }
}

void CameraFollowController::Restore(Engine::Collider& other) {
    auto* renderer = other.gameObject().GetComponent<Engine::MeshRenderer>();
    if (renderer == nullptr || _tweens == nullptr) return;
    _tweens->KillTweensOf(other.gameObject());
    for (const std::shared_ptr<Engine::Material>& m : renderer->Materials()) {
        Engine::Material* material = m.get();
        StandardShaderUtils::FadeAlpha(*_tweens, other.gameObject(), *material, 1.0F, kFadeTime).OnComplete([material] {
            StandardShaderUtils::ChangeRenderMode(*material, BlendMode::Opaque);
        });
    }
}

}  // namespace Player
