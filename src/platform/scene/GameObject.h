#pragma once
// A node of the scene: name, tag, layer, active flag, transform, children and components.
// Objects are made and destroyed through the World; destruction takes effect at the end
// of the frame, after which handles to the object read as absent.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/reactive/Disposable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/scene/TagId.h"
#include "platform/scene/Transform.h"

namespace Engine {

class World;
struct IObjectRecycler;
struct SceneInfo;

class GameObject {
public:
    GameObject(World& world, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    [[nodiscard]] const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    [[nodiscard]] const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag);
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return _tag == tag; }
    // The same by id, for per-frame paths: no string is compared.
    [[nodiscard]] bool CompareTag(TagId tag) const { return _tagId == tag; }
    [[nodiscard]] int Layer() const { return _layer; }
    void SetLayer(int layer);

    [[nodiscard]] bool ActiveSelf() const { return _activeSelf; }
    [[nodiscard]] bool ActiveInHierarchy() const;
    void SetActive(bool active);

    [[nodiscard]] Engine::Transform& Transform() { return _transform; }
    [[nodiscard]] const Engine::Transform& Transform() const { return _transform; }
    [[nodiscard]] GameObject* Parent() const;
    [[nodiscard]] World& GetWorld() const { return _world; }
    [[nodiscard]] ObjectHandle Handle() const { return _handle; }
    [[nodiscard]] SceneInfo* Scene() const { return _scene; }
    [[nodiscard]] bool IsDestroyed() const { return _destroyPending; }
    // The pool that keeps this object (the root of a pooled tree), or null.
    [[nodiscard]] IObjectRecycler* Recycler() const { return _recycler; }
    // Slash-separated path of names from the root ("Player/Body/Head"), for messages.
    [[nodiscard]] std::string Path() const;

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    // Attaches a component made elsewhere (template instantiation) without waking it.
    Component& AttachComponent(std::unique_ptr<Component> c);

    template <class T>
    [[nodiscard]] T* GetComponent() const;
    template <class T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] T* GetComponentInParent() const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    // Calls `visit(T&)` for the same components in the same order, without making a list; the
    // visit must not add or remove children.
    template <class T, class F>
    void ForEachComponentInChildren(F&& visit, bool includeInactive = false) const;
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    [[nodiscard]] bool HasComponent(const Component* c, std::uint64_t serial) const;

    // Ends `d` when this object is destroyed.
    void BindToLifetime(const Disposable& d) { _lifetime.Add(d); }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    static constexpr std::size_t kLifetimeRoom = 2;

    void OnParentChanged();
    void RefreshActive(bool wasActive);

    World& _world;
    std::string _name;
    std::string _tag = "Untagged";
    TagId _tagId{"Untagged"};
    int _layer = 0;
    bool _activeSelf = true;
    bool _destroyPending = false;
    bool _woken = false;  // components awoken (false while a template is being built)
    Engine::Transform _transform{*this};
    std::vector<std::unique_ptr<Component>> _components;
    ObjectHandle _handle;
    ObjectSlot* _slot = nullptr;
    SceneInfo* _scene = nullptr;
    GameObject* _tagPrev = nullptr;  // neighbours in the world's list of this tag
    GameObject* _tagNext = nullptr;
    IObjectRecycler* _recycler = nullptr;
    CompositeDisposable _lifetime;
};

}  // namespace Engine

#include "platform/scene/World.h"

namespace Engine {

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Component::DetectSteps<T>(ref);
    AttachComponent(std::move(owned));
    if (_woken) _world.Wake(ref);
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const Engine::Transform* c : _transform.Children()) {
        if (T* t = c->Owner().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o != nullptr; o = o->Parent()) {
        if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    ForEachComponentInChildren<T>([&out](T& t) { out.push_back(&t); }, includeInactive);
}

template <class T, class F>
void GameObject::ForEachComponentInChildren(F&& visit, bool includeInactive) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (const auto& c : _components) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) visit(*t);
    }
    for (const Engine::Transform* c : _transform.Children())
        c->Owner().ForEachComponentInChildren<T>(visit, includeInactive);
}

template <class F>
void World::ForEachGameObjectWithTag(std::string_view tag, F&& visit) const {
    auto it = _tagIndex.find(tag);
    if (it == _tagIndex.end()) return;
    for (GameObject* o = it->second.first; o != nullptr; o = o->_tagNext) {
        if (!o->_destroyPending && o->ActiveInHierarchy()) visit(*o);
    }
}

template <class T>
T* World::FindObjectOfType() const {
    for (const ObjectSlot& s : _slots) {
        if (s.object == nullptr) continue;
        if (T* t = s.object->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
Ref<T>::Ref(T* component) {
    if (component != nullptr) {
        _object = component->gameObject().Handle();
        _ptr = component;
        _serial = component->Serial();
    }
}

template <class T>
T* Ref<T>::Get() const {
    GameObject* o = _object.Get();
    if (o == nullptr || _ptr == nullptr) return nullptr;
    return o->HasComponent(_ptr, _serial) ? _ptr : nullptr;
}

}  // namespace Engine
