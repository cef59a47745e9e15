#include "platform/scene/World.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace Engine {

World::World() {
    _persistent = &CreateScene("DontDestroyOnLoad", -1);
    _persistent->Persistent = true;
}

World::~World() {
    for (ObjectSlot& s : _slots) {
        if (s.object != nullptr && s.object->Parent() == nullptr) DestroyNow(*s.object);
    }
    SweepLists();
}

GameObject& World::CreateObject(std::string name, GameObject* parent, SceneInfo* scene) {
    GameObject& o = CreateDormantObject(std::move(name), parent, scene);
    o._woken = true;
    return o;
}

void World::TakeSlot(GameObject& object) {
    ObjectSlot* slot = nullptr;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        slot = &_slots.emplace_back();
        // None of these ever holds more than one entry per slot: growing them with the slots
        // keeps destruction from allocating.
        if (_freeSlots.capacity() < _slots.size()) {
            const std::size_t room = 2 * _slots.size();
            _freeSlots.reserve(room);
            _graveyard.reserve(room);
            _pendingDestroy.reserve(room);
            _destroying.reserve(room);
            // A dying object passes through its scene's roots as it leaves its parent.
            for (const auto& s : _scenes) s->Roots.reserve(room);
        }
    }
    slot->object = &object;
    object._slot = slot;
    object._handle = ObjectHandle(slot, slot->generation);
    ++_liveObjects;
}

void World::ReleaseSlot(GameObject& object) {
    ObjectSlot* slot = object._slot;
    slot->object = nullptr;
    ++slot->generation;
    _freeSlots.push_back(slot);
    object._slot = nullptr;
    --_liveObjects;
}

GameObject& World::CreateDormantObject(std::string name, GameObject* parent, SceneInfo* scene) {
    auto* o = new GameObject(*this, std::move(name));
    TakeSlot(*o);
    if (parent != nullptr) {
        o->_scene = parent->_scene;
        o->_transform.SetParent(&parent->Transform(), false);
    } else {
        o->_scene = scene != nullptr ? scene : (_activeScene != nullptr ? _activeScene : _persistent);
        o->_scene->Roots.push_back(o);
    }
    LinkTag(*o);
    return *o;
}

void World::Destroy(GameObject& object) {
    if (object._destroyPending) return;
    object._destroyPending = true;
    _pendingDestroy.push_back(object.Handle());
}

void World::Destroy(Component& component) {
    if (component._destroyed) return;
    _pendingDestroyComponents.push_back({component.gameObject().Handle(), &component, component.Serial()});
}

void World::DestroyImmediate(GameObject& object) {
    DestroyNow(object);
    SweepLists();
}

GameObject* World::Find(std::string_view name) const {
    const auto slash = name.find('/');
    const std::string_view head = name.substr(0, slash);
    for (const ObjectSlot& s : _slots) {
        GameObject* o = s.object;
        if (o == nullptr || o->_destroyPending || o->Name() != head || !o->ActiveInHierarchy()) continue;
        if (slash == std::string_view::npos) return o;
        if (Transform* t = o->Transform().Find(name.substr(slash + 1))) return &t->Owner();
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    auto it = _tagIndex.find(tag);
    if (it == _tagIndex.end()) return nullptr;
    for (GameObject* o = it->second.first; o != nullptr; o = o->_tagNext) {
        if (!o->_destroyPending && o->ActiveInHierarchy()) return o;
    }
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachGameObjectWithTag(tag, [&out](GameObject& o) { out.push_back(&o); });
    return out;
}

void World::DeclareTag(std::string_view tag) {
    if (!_tagIndex.contains(tag)) _tagIndex.emplace(std::string(tag), TagList{});
}

void World::LinkTag(GameObject& o) {
    auto it = _tagIndex.find(o._tag);
    if (it == _tagIndex.end()) it = _tagIndex.emplace(o._tag, TagList{}).first;
    TagList& list = it->second;
    o._tagPrev = list.last;
    o._tagNext = nullptr;
    if (list.last != nullptr) {
        list.last->_tagNext = &o;
    } else {
        list.first = &o;
    }
    list.last = &o;
}

void World::UnlinkTag(GameObject& o, std::string_view tag) {
    auto it = _tagIndex.find(tag);
    if (it == _tagIndex.end()) return;
    TagList& list = it->second;
    if (o._tagPrev == nullptr && list.first != &o) return;  // not in this list
    (o._tagPrev != nullptr ? o._tagPrev->_tagNext : list.first) = o._tagNext;
    (o._tagNext != nullptr ? o._tagNext->_tagPrev : list.last) = o._tagPrev;
    o._tagPrev = nullptr;
    o._tagNext = nullptr;
}

std::size_t World::PushChildren(const GameObject& o) {
    const std::size_t from = _walk.size();
    const std::vector<Transform*>& children = o.Transform().Children();
    _walk.insert(_walk.end(), children.begin(), children.end());
    return from;
}

SceneInfo& World::CreateScene(std::string name, int buildIndex) {
    auto scene = std::make_unique<SceneInfo>();
    scene->Name = std::move(name);
    scene->BuildIndex = buildIndex;
    scene->Id = _nextSceneId++;
    scene->Roots.reserve(2 * _slots.size());
    _scenes.push_back(std::move(scene));
    return *_scenes.back();
}

void World::UnloadScene(SceneInfo& scene) {
    // First root first, until none is left: tearing down may detach objects into roots of this
    // scene (a screen taken off its canvas as the canvas goes), and they go with it too, or
    // they would outlive the scene naming it.
    while (!scene.Roots.empty()) DestroyNow(*scene.Roots.front());
    SweepLists();
    if (_activeScene == &scene) _activeScene = nullptr;
    std::erase_if(_scenes, [&](const auto& s) { return s.get() == &scene; });
}

void World::DontDestroyOnLoad(GameObject& object) {
    if (object.Parent() != nullptr) return;
    RemoveRoot(object);
    MoveToScene(object, *_persistent);
    _persistent->Roots.push_back(&object);
}

void World::MoveToScene(GameObject& object, SceneInfo& scene) {
    // A whole subtree belongs to its root's scene: a child left naming the old scene would
    // point into freed memory once that scene unloads.
    object._scene = &scene;
    for (Transform* t : object.Transform().Children()) MoveToScene(t->Owner(), scene);
}

void World::RemoveRoot(GameObject& o) {
    if (o._scene != nullptr) std::erase(o._scene->Roots, &o);
}

void World::AddRoot(GameObject& o) {
    if (o._scene == nullptr) o._scene = _activeScene != nullptr ? _activeScene : _persistent;
    auto& roots = o._scene->Roots;
    if (std::find(roots.begin(), roots.end(), &o) == roots.end()) roots.push_back(&o);
}

void World::OnTagChanged(GameObject& o, std::string_view oldTag) {
    UnlinkTag(o, oldTag);
    LinkTag(o);
}

void World::OnComponentAttached(Component& c) {
    c._serial = _nextSerial++;
    // Room in the step lists for every component there is, made as it is attached, so one
    // that starts later in its life joins them without growing them.
    if (++_attached > _updaters.capacity()) {
        _updaters.reserve(2 * _attached);
        _lateUpdaters.reserve(2 * _attached);
        _pendingStart.reserve(2 * _attached);
        _starting.reserve(2 * _attached);
    }
    for (IWorldListener* l : _listeners) l->OnComponentAdded(c);
}

void World::RemoveListener(IWorldListener* l) { std::erase(_listeners, l); }

void World::Wake(Component& c) {
    if (c._awake || c._destroyed) return;
    c._awake = true;
    c.Awake();
    if (!c._destroyed && c.IsActiveAndEnabled() && !c._enabledCalled) CallEnable(c);
}

void World::WakeTree(GameObject& root) {
    root._woken = true;
    // Index loops: Awake may add components or children.
    for (std::size_t i = 0; i < root._components.size(); ++i) Wake(*root._components[i]);
    const std::size_t from = PushChildren(root);
    const std::size_t to = _walk.size();
    for (std::size_t i = from; i < to; ++i) {
        if (!_walk[i]->Owner()._woken) WakeTree(_walk[i]->Owner());
    }
    PopWalk(from);
}

void World::Schedule(Component& c) {
    if (!c._started && (c._wantsStart || c._wantsUpdate || c._wantsLateUpdate)) _pendingStart.push_back(&c);
}

void World::CallEnable(Component& c) {
    c._enabledCalled = true;
    c.OnEnable();
    Schedule(c);
    for (IWorldListener* l : _listeners) l->OnComponentEnabledChanged(c);
}

void World::CallDisable(Component& c) {
    c._enabledCalled = false;
    c.OnDisable();
    for (IWorldListener* l : _listeners) l->OnComponentEnabledChanged(c);
}

void World::NotifyEnabledChanged(Component& c, bool /*wasActiveAndEnabled*/) {
    if (!c._awake || c._destroyed) return;
    const bool now = c.IsActiveAndEnabled();
    if (now && !c._enabledCalled) CallEnable(c);
    if (!now && c._enabledCalled) CallDisable(c);
}

void World::NotifyActiveChanged(GameObject& o, bool /*wasActive*/) { SyncActive(o); }

void World::NotifyParentChanged(GameObject& o) {
    for (IWorldListener* l : _listeners) l->OnParentChanged(o);
}

void World::NotifyLayerChanged(GameObject& o) {
    for (IWorldListener* l : _listeners) l->OnLayerChanged(o);
}

void World::SyncActive(GameObject& o) {
    if (o._woken) {
        for (std::size_t i = 0; i < o._components.size(); ++i) {
            NotifyEnabledChanged(*o._components[i], false);
        }
    }
    for (IWorldListener* l : _listeners) l->OnActiveChanged(o);
    const std::size_t from = PushChildren(o);
    const std::size_t to = _walk.size();
    for (std::size_t i = from; i < to; ++i) SyncActive(_walk[i]->Owner());
    PopWalk(from);
}

void World::RunStart() {
    // Components enabled during a Start wait for the next frame.
    _starting.swap(_pendingStart);  // both keep their capacity
    // By index: a Start that attaches components may make room in this list too.
    for (std::size_t i = 0; i < _starting.size(); ++i) {
        Component* c = _starting[i];
        if (c->_destroyed || c->_started || !c->IsActiveAndEnabled()) continue;
        c->_started = true;
        if (c->_wantsUpdate) _updaters.push_back(c);
        if (c->_wantsLateUpdate) _lateUpdaters.push_back(c);
        if (c->_wantsStart) c->Start();
    }
    _starting.clear();
}

void World::RunUpdate() {
    const std::size_t n = _updaters.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = _updaters[i];
        if (!c->_destroyed && c->IsActiveAndEnabled()) c->Update();
    }
}

void World::RunLateUpdate() {
    const std::size_t n = _lateUpdaters.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = _lateUpdaters[i];
        if (!c->_destroyed && c->IsActiveAndEnabled()) c->LateUpdate();
    }
}

void World::DestroyComponentNow(Component& c) { EndComponent(c, false); }

void World::EndComponent(Component& c, bool pooled) {
    if (c._destroyed) return;
    if (c._enabledCalled) CallDisable(c);
    c._destroyed = true;
    if (!pooled && _attached > 0) --_attached;  // a pooled component comes back attached
    if (c._awake) pooled ? c.OnPooled() : c.OnDestroy();
    for (IWorldListener* l : _listeners) l->OnComponentDestroyed(c);
    // A pooled component's bag takes subscriptions again when it comes back.
    if (pooled) {
        c._lifetime.Clear();
    } else {
        c._lifetime.Dispose();
    }
    _listsDirty = true;
}

void World::DestroyNow(GameObject& object) {
    if (object._slot == nullptr) return;
    if (object._recycler != nullptr) {
        if (object._recycler->Keeps(object)) {
            Park(object, true);
            return;
        }
        object._recycler->Lost(object);
        object._recycler = nullptr;
    }
    object._destroyPending = true;
    const std::size_t from = PushChildren(object);
    const std::size_t to = _walk.size();
    for (std::size_t i = from; i < to; ++i) DestroyNow(_walk[i]->Owner());
    PopWalk(from);
    for (std::size_t i = 0; i < object._components.size(); ++i) DestroyComponentNow(*object._components[i]);
    object._lifetime.Dispose();
    object.Transform().SetParent(nullptr, true);
    RemoveRoot(object);
    UnlinkTag(object, object._tag);
    ReleaseSlot(object);
    _graveyard.push_back(&object);
}

void World::SetRecycler(GameObject& root, IObjectRecycler* recycler) { root._recycler = recycler; }

void World::Park(GameObject& object, bool root) {
    object._destroyPending = true;
    // The tree stays whole; a destroyed tree falls apart child by child.
    for (std::size_t i = 0; i < object.Transform().ChildCount(); ++i)
        Park(object.Transform().GetChild(i)->Owner(), false);
    for (std::size_t i = 0; i < object._components.size(); ++i) EndComponent(*object._components[i], true);
    object._lifetime.Clear();
    if (root) object.Transform().SetParent(nullptr, true);
    RemoveRoot(object);
    UnlinkTag(object, object._tag);
    ReleaseSlot(object);
    object._scene = nullptr;
    if (root) object._recycler->Parked(object);
}

GameObject& World::CreateParkedObject(std::string name, GameObject* parent) {
    auto* o = new GameObject(*this, std::move(name));
    o->_destroyPending = true;
    if (parent != nullptr) o->_transform.SetParent(&parent->Transform(), false);
    return *o;
}

Component& World::AddParkedComponent(GameObject& object, std::unique_ptr<Component> component) {
    Component& c = *component;
    c._owner = &object;
    c._destroyed = true;
    object._components.push_back(std::move(component));
    return c;
}

void World::Revive(GameObject& object, const std::string& name, GameObject* parent, SceneInfo* scene) {
    TakeSlot(object);
    object._name = name;
    object._tag = "Untagged";
    object._tagId = TagId("Untagged");
    object._layer = 0;
    object._activeSelf = true;
    object._destroyPending = false;
    object._woken = false;
    Transform& t = object.Transform();
    t.SetLocalPosition(Vector3{});
    t.SetLocalRotation(Quaternion::Identity());
    t.SetLocalScale(Vector3::One());
    if (parent != nullptr) {
        object._scene = parent->_scene;
        if (object.Parent() == parent) {
            NotifyParentChanged(object);
        } else {
            t.SetParent(&parent->Transform(), false);
        }
    } else {
        object._scene = scene != nullptr ? scene : (_activeScene != nullptr ? _activeScene : _persistent);
        object._scene->Roots.push_back(&object);
    }
    LinkTag(object);
}

void World::ReviveComponent(Component& component) {
    component._destroyed = false;
    component._awake = false;
    component._started = false;
    component._enabledCalled = false;
    component._enabled = true;
    OnComponentAttached(component);
}

void World::FlushDestroyed() {
    while (!_pendingDestroy.empty() || !_pendingDestroyComponents.empty()) {
        _destroyingComponents.swap(_pendingDestroyComponents);
        for (const PendingComponent& p : _destroyingComponents) {
            GameObject* o = p.object.Get();
            if (o == nullptr || !o->HasComponent(p.component, p.serial)) continue;
            DestroyComponentNow(*p.component);
            auto& list = o->_components;
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == p.component; });
            _componentGraveyard.push_back(std::move(*it));
            list.erase(it);
        }
        _destroyingComponents.clear();
        _destroying.swap(_pendingDestroy);
        // By index: a component's OnDestroy that makes an object may make room in this list.
        for (std::size_t i = 0; i < _destroying.size(); ++i) {
            if (GameObject* o = _destroying[i].Get()) DestroyNow(*o);
        }
        _destroying.clear();
    }
    SweepLists();
}

void World::SweepLists() {
    if (_listsDirty) {
        auto dead = [](const Component* c) { return c->_destroyed; };
        std::erase_if(_updaters, dead);
        std::erase_if(_lateUpdaters, dead);
        std::erase_if(_pendingStart, dead);
        _listsDirty = false;
    }
    _componentGraveyard.clear();
    for (GameObject* o : _graveyard) delete o;
    _graveyard.clear();
}

}  // namespace Engine
