#pragma once
// Base of every behaviour attached to a scene object. The life cycle, written down once:
//   Awake       when the component is created (after its dependencies are injected)
//   OnEnable    when it becomes enabled and its object active (also right after Awake)
//   Start       on its first frame, before its first Update
//   Update      every frame while enabled and active
//   LateUpdate  every frame, after every Update of that frame
//   OnDisable   when it stops being enabled and active (also before OnDestroy)
//   OnDestroy   at the end of the frame in which it or its object was destroyed
// An object made by a pool (platform/templates/ObjectPool.h) is kept rather than destroyed:
//   OnPooled    instead of OnDestroy, after OnDisable: gives back what Awake took from the
//               engine's systems. When the object is taken again its components are
//               configured from the template again and start over at Awake.

#include <cstdint>
#include <type_traits>

#include "platform/reactive/Disposable.h"

namespace Engine {

class GameObject;
class Transform;
class World;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnPooled() {}

    [[nodiscard]] GameObject& gameObject() const { return *_owner; }  // NOLINT(readability-identifier-naming)
    [[nodiscard]] Transform& transform() const;                       // NOLINT(readability-identifier-naming)
    [[nodiscard]] World& GetWorld() const;

    [[nodiscard]] bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    [[nodiscard]] bool IsActiveAndEnabled() const;
    [[nodiscard]] bool IsDestroyed() const { return _destroyed; }

    // Ends `d` when this component is destroyed.
    void BindToLifetime(const Disposable& d) { _lifetime.Add(d); }
    // Makes room for `more` subscriptions to be bound later, so binding them allocates nothing.
    void ReserveLifetime(std::size_t more) { _lifetime.Reserve(_lifetime.Count() + more); }

    [[nodiscard]] std::uint64_t Serial() const { return _serial; }

    // Records which steps class T overrides, so that empty steps are never scheduled.
    template <class T>
    static void DetectSteps(T& c) {
        c._wantsUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        c._wantsLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        c._wantsStart = !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
    }
    // Whether class T releases something when destroyed that it would keep when pooled.
    template <class T>
    static constexpr bool ReleasesOnlyOnDestroy() {
        return !std::is_same_v<decltype(&T::OnDestroy), void (Component::*)()> &&
               std::is_same_v<decltype(&T::OnPooled), void (Component::*)()>;
    }

private:
    friend class GameObject;
    friend class World;

    GameObject* _owner = nullptr;
    std::uint64_t _serial = 0;
    bool _enabled = true;
    bool _awake = false;
    bool _started = false;
    bool _enabledCalled = false;  // OnEnable delivered and OnDisable not yet
    bool _destroyed = false;
    bool _wantsUpdate = false;
    bool _wantsLateUpdate = false;
    bool _wantsStart = false;
    CompositeDisposable _lifetime;
};

}  // namespace Engine
