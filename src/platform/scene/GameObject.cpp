#include "platform/scene/GameObject.h"

#include <algorithm>

namespace Engine {

GameObject::GameObject(World& world, std::string name) : _world(world), _name(std::move(name)) {
    // Room, made with the object, for the few subscriptions bound to it later in its life (a
    // knife's pickable timer after a knock-off), so binding one then allocates nothing.
    _lifetime.Reserve(kLifetimeRoom);
}

GameObject::~GameObject() = default;

void GameObject::SetTag(std::string tag) {
    if (tag == _tag) return;
    std::string old = std::move(_tag);
    _tag = std::move(tag);
    _tagId = TagId(_tag);
    _world.OnTagChanged(*this, old);
}

void GameObject::SetLayer(int layer) {
    if (layer == _layer) return;
    _layer = layer;
    _world.NotifyLayerChanged(*this);
}

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o != nullptr; o = o->Parent()) {
        if (!o->_activeSelf) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == _activeSelf) return;
    const bool was = ActiveInHierarchy();
    _activeSelf = active;
    RefreshActive(was);
}

void GameObject::RefreshActive(bool wasActive) {
    if (wasActive != ActiveInHierarchy()) _world.NotifyActiveChanged(*this, wasActive);
}

GameObject* GameObject::Parent() const {
    const Engine::Transform* p = _transform.Parent();
    return p != nullptr ? &p->Owner() : nullptr;
}

std::string GameObject::Path() const {
    std::string path = _name;
    for (const GameObject* o = Parent(); o != nullptr; o = o->Parent()) path = o->_name + "/" + path;
    return path;
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref._owner = this;
    _components.push_back(std::move(c));
    _world.OnComponentAttached(ref);
    return ref;
}

bool GameObject::HasComponent(const Component* c, std::uint64_t serial) const {
    return std::any_of(_components.begin(), _components.end(),
                       [&](const auto& p) { return p.get() == c && p->Serial() == serial; });
}

void GameObject::OnParentChanged() {
    // Root membership follows the parent: a node with a parent is not a root of its scene.
    if (Parent() != nullptr) {
        _world.RemoveRoot(*this);
        if (Parent()->_scene != nullptr) _world.MoveToScene(*this, *Parent()->_scene);
    } else {
        _world.AddRoot(*this);
    }
    _world.NotifyParentChanged(*this);
}

Transform& Component::transform() const { return _owner->Transform(); }

World& Component::GetWorld() const { return _owner->GetWorld(); }

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _owner != nullptr && _owner->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == _enabled) return;
    const bool was = IsActiveAndEnabled();
    _enabled = enabled;
    if (_owner != nullptr) _owner->GetWorld().NotifyEnabledChanged(*this, was);
}

}  // namespace Engine
