#pragma once
// The camera that follows the player's character from a fixed offset, shakes when the
// player loses a knife, and makes obstacles inside its volume see-through.

#include <string>

#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/templates/TemplateLibrary.h"
#include "platform/tween/Tween.h"

namespace Engine {
class Collider;
class FieldReader;
class SignalBus;
class Time;
class TweenSystem;
}  // namespace Engine
namespace Profile {
class ControlSettingsManager;
}
namespace Signals {
struct OnPlayerLoseKnife;
}

namespace Player {

class CameraFollowController : public Engine::Component {
public:
    using Factory = Engine::TemplateFactory<CameraFollowController>;
    static constexpr float kFadeTime = 0.4F;

    static auto Fields() {
        return Engine::FieldList(Engine::Field("offset", &CameraFollowController::_offset),
                                 Engine::Field("smoothness", &CameraFollowController::_smoothness));
    }
    void Construct(Engine::SignalBus* bus, Engine::Time& time, Engine::TweenSystem* tweens,
                   Profile::ControlSettingsManager* controls);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void DestroyCamera();
    void PlayerFound() {}
    // Skipped while the player's control settings turn the shake off.
    void CameraShake(const Signals::OnPlayerLoseKnife& e);

    [[nodiscard]] bool Shaking() const { return _shaking; }
    [[nodiscard]] Engine::Vector3 Offset() const { return _offset; }

private:
    void SeeThrough(Engine::Collider& other);
    void Restore(Engine::Collider& other);
    [[nodiscard]] bool ShakeAllowed() const;
    void StopShake();

    Engine::Vector3 _offset{0.0F, 9.5F, -10.7F};
    float _smoothness = 0.125F;
    Engine::Collider* _collider = nullptr;
    Engine::ObjectHandle _target;
    Engine::Vector3 _velovityVector;
    bool _shaking = false;
    Engine::Tween _shake;
    Engine::SignalBus* _bus = nullptr;
    Engine::Time* _time = nullptr;
    Engine::TweenSystem* _tweens = nullptr;
    Profile::ControlSettingsManager* _controls = nullptr;
    bool _subscribed = false;
};

}  // namespace Player
