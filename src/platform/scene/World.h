#pragma once
// Owns every scene object, runs the components' frame steps and performs the deferred
// destruction at the end of each frame. Engine systems (time, input, physics, ...) are
// registered here by type so components can reach them through their object.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/base/TypeName.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace Engine {

class GameObject;

// A loaded scene: its name, its place in the build's scene list and its root objects.
struct SceneInfo {
    std::string Name;
    int BuildIndex = -1;
    std::uint32_t Id = 0;
    bool Persistent = false;  // the scene of application-lifetime objects
    std::vector<GameObject*> Roots;
};

// Hooks for objects or components appearing and going; systems (physics, rendering)
// use them to keep their own lists without scanning the scene.
struct IWorldListener {
    virtual ~IWorldListener() = default;
    virtual void OnComponentAdded(Component& /*c*/) {}
    virtual void OnComponentDestroyed(Component& /*c*/) {}
    virtual void OnActiveChanged(GameObject& /*o*/) {}
    virtual void OnComponentEnabledChanged(Component& /*c*/) {}
    virtual void OnParentChanged(GameObject& /*o*/) {}
    virtual void OnLayerChanged(GameObject& /*o*/) {}
};

// Keeps objects made to be used again (platform/templates/ObjectPool.h): where the world
// would destroy such an object it parks it instead.
struct IObjectRecycler {
    virtual ~IObjectRecycler() = default;
    // Whether `root` is still the tree its pool made (else it is destroyed for good).
    [[nodiscard]] virtual bool Keeps(const GameObject& root) const = 0;
    // `root` has left the world and waits to be taken again.
    virtual void Parked(GameObject& root) = 0;
    // `root` is being destroyed for good.
    virtual void Lost(GameObject& root) = 0;
};

class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // Creates an object at the root of `scene` (the active scene when null) or under `parent`.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr, SceneInfo* scene = nullptr);
    // Same, but components attached to the new object wait for WakeTree (template building).
    GameObject& CreateDormantObject(std::string name, GameObject* parent, SceneInfo* scene);
    // Marks an object (with its children) or a component for destruction at the end of the frame.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Destroys at once (scene unload, shutdown); not for use inside frame steps.
    void DestroyImmediate(GameObject& object);

    [[nodiscard]] GameObject* Find(std::string_view name) const;
    [[nodiscard]] GameObject* FindWithTag(std::string_view tag) const;
    [[nodiscard]] std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // Makes the list of a tag that objects will take later, so taking it then allocates nothing.
    void DeclareTag(std::string_view tag);
    // Calls `visit(GameObject&)` for the same objects in the same order, without making a
    // list; the visit must not retag or destroy objects.
    template <class F>
    void ForEachGameObjectWithTag(std::string_view tag, F&& visit) const;
    template <class T>
    [[nodiscard]] T* FindObjectOfType() const;
    [[nodiscard]] std::size_t ObjectCount() const { return _liveObjects; }

    // Scenes.
    SceneInfo& CreateScene(std::string name, int buildIndex);
    void SetActiveScene(SceneInfo* scene) { _activeScene = scene; }
    [[nodiscard]] SceneInfo* ActiveScene() const { return _activeScene; }
    [[nodiscard]] SceneInfo& PersistentScene() { return *_persistent; }
    [[nodiscard]] const std::vector<std::unique_ptr<SceneInfo>>& Scenes() const { return _scenes; }
    // Destroys every object of the scene at once and forgets the scene.
    void UnloadScene(SceneInfo& scene);
    // Moves a root object into the persistent scene.
    void DontDestroyOnLoad(GameObject& object);

    // Frame steps, called by the frame loop in this order.
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();

    // Wakes a whole tree built inactive-to-components (template instantiation): Awake and
    // OnEnable for each component, parents first.
    void WakeTree(GameObject& root);

    // Pooled objects. A parked object is in no scene, tag list or slot: no handle, query or
    // system reaches it. Parking runs what destruction runs (children first: OnDisable, then
    // OnPooled in place of OnDestroy, the lifetimes end, the slot goes with a new
    // generation), so that the world and its systems see the same calls in the same order
    // as for a destroyed object; reviving runs what CreateDormantObject runs.
    static void SetRecycler(GameObject& root, IObjectRecycler* recycler);
    // A node of a tree built parked (a pool filled ahead), under `parent` when given.
    GameObject& CreateParkedObject(std::string name, GameObject* parent);
    Component& AddParkedComponent(GameObject& object, std::unique_ptr<Component> component);
    // Brings back one node of a parked tree as a new dormant object named `name`: root of
    // `scene` or child of `parent`, untagged, on layer 0, active, at its parent's origin.
    void Revive(GameObject& object, const std::string& name, GameObject* parent, SceneInfo* scene);
    // Brings back a component of a revived node as a newly attached one (enabled, not awake).
    void ReviveComponent(Component& component);

    template <class T>
    void SetSystem(T* system) {
        _systems[TypeIdOf<T>()] = system;
    }
    template <class T>
    [[nodiscard]] T* TryGetSystem() const {
        auto it = _systems.find(TypeIdOf<T>());
        return it == _systems.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T>
    [[nodiscard]] T& GetSystem() const {
        T* s = TryGetSystem<T>();
        if (s == nullptr) throw ContainerError("engine system not available: " + std::string(RawTypeName<T>()));
        return *s;
    }

    void AddListener(IWorldListener* l) { _listeners.push_back(l); }
    void RemoveListener(IWorldListener* l);

    // Internal: used by GameObject.
    void Wake(Component& c);
    void NotifyActiveChanged(GameObject& o, bool wasActive);
    void NotifyEnabledChanged(Component& c, bool wasActiveAndEnabled);
    void NotifyParentChanged(GameObject& o);
    void NotifyLayerChanged(GameObject& o);
    void OnTagChanged(GameObject& o, std::string_view oldTag);
    void OnComponentAttached(Component& c);
    void RemoveRoot(GameObject& o);
    void MoveToScene(GameObject& object, SceneInfo& scene);
    void AddRoot(GameObject& o);

private:
    void DestroyNow(GameObject& object);
    void Park(GameObject& object, bool root);
    // OnDisable, then OnDestroy (or OnPooled), the listeners and the end of its lifetime.
    void EndComponent(Component& c, bool pooled);
    void TakeSlot(GameObject& object);
    void ReleaseSlot(GameObject& object);
    void CollectPending(GameObject& o);
    void CallEnable(Component& c);
    void CallDisable(Component& c);
    void DestroyComponentNow(Component& c);
    void SweepLists();
    void SyncActive(GameObject& o);
    void Schedule(Component& c);
    // Objects of one tag in the order they took it, linked through the objects themselves so
    // that retagging never allocates.
    struct TagList {
        GameObject* first = nullptr;
        GameObject* last = nullptr;
    };
    void LinkTag(GameObject& o);
    void UnlinkTag(GameObject& o, std::string_view tag);
    // Pushes `o`'s children onto the walk stack and returns where they start; the caller
    // visits them by index (a visit may push and pop above them) and pops them with PopWalk.
    std::size_t PushChildren(const GameObject& o);
    void PopWalk(std::size_t from) { _walk.resize(from); }

    std::deque<ObjectSlot> _slots;
    std::vector<ObjectSlot*> _freeSlots;
    std::size_t _liveObjects = 0;
    std::uint64_t _nextSerial = 1;
    std::uint32_t _nextSceneId = 1;
    std::size_t _attached = 0;  // components attached and not yet destroyed

    std::vector<Component*> _pendingStart;
    std::vector<Component*> _starting;  // the batch RunStart is working through
    std::vector<Component*> _updaters;
    std::vector<Component*> _lateUpdaters;
    bool _listsDirty = false;

    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct PendingComponent {
        ObjectHandle object;
        Component* component;
        std::uint64_t serial;
    };
    std::vector<ObjectHandle> _pendingDestroy;
    std::vector<PendingComponent> _pendingDestroyComponents;
    // What FlushDestroyed is working through; swapped with the pending lists, keeping both capacities.
    std::vector<ObjectHandle> _destroying;
    std::vector<PendingComponent> _destroyingComponents;
    std::vector<Transform*> _walk;
    std::vector<GameObject*> _graveyard;
    std::vector<std::unique_ptr<Component>> _componentGraveyard;
    std::unordered_map<std::string, TagList, StringHash, std::equal_to<>> _tagIndex;

    std::vector<std::unique_ptr<SceneInfo>> _scenes;
    SceneInfo* _activeScene = nullptr;
    SceneInfo* _persistent = nullptr;

    std::unordered_map<TypeId, void*> _systems;
    std::vector<IWorldListener*> _listeners;
};

}  // namespace Engine
