#pragma once
// The ring of knives that circles a fighting character at a fixed height. One
// implementation serves every owner; what differs by owner comes through IKnifeRingOwner.
// The owner calls UpdatePickupRadius at the start of its per-frame step, Spin once per
// frame, and PinContainer after all per-frame steps.

#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/reactive/Disposable.h"
#include "platform/scene/Handle.h"
#include "player/AngleObject.h"
#include "player/IKnifeRingOwner.h"

namespace Engine {
class GameObject;
class SphereCollider;
class TemplateLibrary;
class Time;
class Transform;
}  // namespace Engine

namespace Player {

class KnifeRing {
public:
    static constexpr int kStartKnives = 5;
    static constexpr std::size_t kRingRoom = 128;
    static constexpr float kStartRadius = 0.3F;
    static constexpr float kHeight = 0.6F;        // absolute world height of the ring
    static constexpr float kSpinPerFrame = 5.0F;  // degrees, per frame rather than per second
    static constexpr float kGlideTime = 0.1F;     // smoothing time of a knife toward its slot
    static constexpr float kMinPickupRadius = 0.5F;

    explicit KnifeRing(IKnifeRingOwner& hooks) : _hooks(hooks) {}

    // Everything the ring needs of its owner; the container's rotation is captured here.
    void Bind(Engine::GameObject& owner, Engine::GameObject* container, Engine::TemplateLibrary& library,
              const Engine::Time& time);
    void SetKnifeTemplate(std::string templateName) { _knife = std::move(templateName); }
    [[nodiscard]] const std::string& KnifeTemplate() const { return _knife; }
    void SetPickupSphere(Engine::SphereCollider* sphere);

    // The slot at angle `a` degrees: angle 0 along +z, growing toward +x, at height 0.6.
    static AnglePosition RandomCircle(Engine::Vector3 center, float radius, float a);
    // The radius the ring takes for `n` entries.
    static float RadiusFor(int n);
    // The radius for the current number of entries.
    [[nodiscard]] float EvalCount() const { return RadiusFor(static_cast<int>(_knivesObjects.size())); }

    void InitKnives();
    void AddKnife(Engine::Vector3 parentPos);
    void AddEnemyKnife(Engine::GameObject& enemyKnife);
    void AddKnifeFromFloor(Engine::GameObject& knife);
    void RemoveKnife(const Engine::GameObject& enemyKnife);
    [[nodiscard]] std::vector<AngleObject>& GetKnivesList() { return _knivesObjects; }
    [[nodiscard]] const std::vector<AngleObject>& GetKnivesList() const { return _knivesObjects; }
    // The owner's death: every knife is detached and knocked off, and the list emptied.
    void DropAll();
    // Calls `fn(WeaponTrigger&)` for every knife still in the ring.
    template <class F>
    void ForEachTrigger(F fn) const;

    // Subscribes the pickup sphere's trigger-stay stream (lying knives only); ends with the owner.
    void SubscribePickup();
    void UpdatePickupRadius();
    void Spin();
    void PinContainer();

    [[nodiscard]] int KnivesCount() const { return _knivesCount; }
    [[nodiscard]] float KnivesDistance() const { return _knivesDistance; }
    [[nodiscard]] float KnivesRotationAngle() const { return _knivesRotationAngle; }
    [[nodiscard]] bool Started() const { return _started; }

private:
    Engine::GameObject* MakeKnife(Engine::Vector3 position);
    void Relayout();
    // Entries whose knife was destroyed by anything but this ring leave it, so the count,
    // the slots and the entries always agree.
    void ForgetVanished();
    void Glide(Engine::Transform& knife, Engine::Vector3 target, Engine::Vector3 center) const;
    static void Face(Engine::Transform& knife, Engine::Vector3 owner);
    [[nodiscard]] Engine::Vector3 Center() const;

    IKnifeRingOwner& _hooks;
    Engine::ObjectHandle _owner;
    Engine::ObjectHandle _knives;
    Engine::TemplateLibrary* _library = nullptr;
    const Engine::Time* _time = nullptr;
    Engine::SphereCollider* _knifeAddTrigger = nullptr;
    Engine::ObjectHandle _pickupObject;
    Engine::Quaternion _knivesRotation;
    std::string _knife;
    std::vector<AngleObject> _knivesObjects;
    int _knivesCount = kStartKnives;
    float _knivesDistance = kStartRadius;
    float _knivesRotationAngle = 0.0F;
    bool _started = false;
};

}  // namespace Player

#include "platform/scene/GameObject.h"
#include "player/WeaponTrigger.h"

namespace Player {

template <class F>
void KnifeRing::ForEachTrigger(F fn) const {
    for (const AngleObject& e : _knivesObjects) {
        Engine::GameObject* o = e.Object.Get();
        if (o == nullptr) continue;
        if (auto* t = o->GetComponent<WeaponTrigger>()) fn(*t);
    }
}

}  // namespace Player
