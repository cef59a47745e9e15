#pragma once
// Object templates: JSON files in the asset folder, each a tree of objects with components
// and their fields. Every file is read and checked when the library loads; instantiating
// builds the tree, configures each component from its checked Def, supplies dependencies
// from a container, then wakes the components (Awake, OnEnable).
//
// Node format:
//   { "name": "Body", "tag": "Player", "layer": 0, "active": true,
//     "position": [x, y, z], "rotation": [x, y, z] (degrees), "scale": [x, y, z],
//     "components": [ { "type": "Registered name", "enabled": true, ...fields } ],
//     "children": [ nodes ],
//     "template": "OtherTemplate" (a nested copy of that template; the keys above override it) }

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/templates/ComponentRegistry.h"

namespace Engine {

class ObjectPool;

struct TemplateNode {
    std::string name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
    std::optional<Vector3> scale;
    std::string nested;  // name of a nested template, or empty
    struct ComponentRecord {
        const ComponentType* type = nullptr;
        std::shared_ptr<const void> def;
        bool enabled = true;
    };
    std::vector<ComponentRecord> components;
    std::vector<TemplateNode> children;
    std::string file;  // for messages
    std::string path;
};

struct InstantiateOptions {
    GameObject* parent = nullptr;
    std::optional<Vector3> position;     // world position; else the template's own, local to the parent
    std::optional<Quaternion> rotation;  // world rotation; else the template's own
    SceneInfo* scene = nullptr;          // for root objects; the active scene when null
    Container* injector = nullptr;       // supplies the components' dependencies; else the library's own
    std::string name;                    // the new root's name; the template's name when empty
};

class TemplateLibrary {
public:
    TemplateLibrary(World& world, const ComponentRegistry& registry);
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;
    ~TemplateLibrary();

    // Reads every *.json below `folder` (recursively); a template is named after its file.
    void LoadFolder(const std::string& folder);
    // Reads one template from text (tests).
    void AddFromText(const std::string& name, const std::string& json);
    // Objects below a root, counting each nested template as a level, may go this deep.
    static constexpr int kMaxDepth = 32;
    // Checks that nested templates exist, do not nest themselves and stay within kMaxDepth.
    void Validate() const;
    // The same checks for one node tree (a scene's object); `name` is its template's, if any.
    void CheckInstantiable(const TemplateNode& node, const std::string& name = "") const;

    [[nodiscard]] bool Has(const std::string& name) const { return _templates.contains(name); }
    [[nodiscard]] const TemplateNode* Get(const std::string& name) const;
    GameObject& Instantiate(const std::string& name, const InstantiateOptions& options = {});
    // Builds scene-file nodes (already parsed) in one scene.
    GameObject& InstantiateNode(const TemplateNode& node, const InstantiateOptions& options);
    // How many object trees have been built so far (templates and scene nodes alike, fresh or
    // taken back from a pool).
    [[nodiscard]] std::uint64_t InstancesMade() const { return _instancesMade; }

    // Parses one node (and its subtree) from a reader; used for scene files too.
    // Messages name the objects by their path of names below `parentPath`.
    [[nodiscard]] TemplateNode ParseNode(const FieldReader& r, const std::string& parentPath = "") const;
    [[nodiscard]] World& GetWorld() const { return _world; }

    // From now on Instantiate(name) takes the template's objects from a pool that holds at
    // least `capacity` (built now, parked) and gets them back when they are destroyed.
    // Templates of one shape (the same component types on the same tree) share a pool.
    ObjectPool& Pool(const std::string& name, std::size_t capacity);
    // The pool that serves the template, or null when it has none.
    [[nodiscard]] ObjectPool* PoolOf(const std::string& name) const;
    // The container that supplies dependencies to what is instantiated without one of its own
    // (the runtime gives its application scope); none: such components are not supplied.
    void SetInjector(Container* injector) { _injector = injector; }

    // Calls `fn(record)` for each component of `node` and `fn(child)` for each child, in the
    // order instantiation makes them: a nested template's before the node's own.
    template <class F>
    void ForEachComponentRecord(const TemplateNode& node, F fn) const;
    template <class F>
    void ForEachChild(const TemplateNode& node, F fn) const;

private:
    friend class ObjectPool;
    struct BuiltComponent {
        Component* component;
        const ComponentType* type;
        const void* def;
        const TemplateNode* node;  // the node whose record made it, for messages
        const Component* fresh;    // a new one of the type when the component is reused
    };
    // Where Build takes its objects from when it rebuilds a parked tree: the next component
    // and child of one object.
    struct Reuse {
        GameObject* object;
        const ObjectPool* pool;
        std::size_t component = 0;
        std::size_t child = 0;
    };
    static void Configure(const BuiltComponent& b, TemplateContext& ctx);
    GameObject& Build(const TemplateNode& node, GameObject* parent, SceneInfo* scene, std::vector<BuiltComponent>& made,
                      int depth, Reuse* reuse);
    GameObject& Make(const TemplateNode& node, const std::string& rootName, const InstantiateOptions& options,
                     GameObject* parked, const ObjectPool* pool);
    struct NestCheck {
        std::vector<std::string> stack;
        std::unordered_map<std::string, int> depths;
    };
    // How many levels the node's tree goes below it once instantiated; throws when too deep.
    int NestDepth(const TemplateNode& node, NestCheck& check) const;
    static AssetError TooDeep(const TemplateNode& node);

    World& _world;
    std::uint64_t _instancesMade = 0;
    const ComponentRegistry& _registry;
    std::unordered_map<std::string, TemplateNode> _templates;
    Container* _injector = nullptr;
    std::vector<BuiltComponent> _scratch;
    // By shape; destroyed before the templates they build from.
    std::unordered_map<std::string, std::unique_ptr<ObjectPool>> _pools;
    std::unordered_map<std::string, ObjectPool*> _pooled;  // by template name
};

template <class F>
void TemplateLibrary::ForEachComponentRecord(const TemplateNode& node, F fn) const {
    if (const TemplateNode* base = node.nested.empty() ? nullptr : Get(node.nested)) ForEachComponentRecord(*base, fn);
    for (const TemplateNode::ComponentRecord& rec : node.components) fn(rec);
}

template <class F>
void TemplateLibrary::ForEachChild(const TemplateNode& node, F fn) const {
    if (const TemplateNode* base = node.nested.empty() ? nullptr : Get(node.nested)) ForEachChild(*base, fn);
    for (const TemplateNode& child : node.children) fn(child);
}

// A factory bound to one template: each call instantiates it, takes component T from the
// new root, supplies the tree's dependencies from the factory's container and names the
// root after the template.
template <class T>
class TemplateFactory {
public:
    TemplateFactory(TemplateLibrary& library, std::string templateName, Container& container)
        : _library(&library), _template(std::move(templateName)), _container(&container) {}

    T* Create(GameObject* parent = nullptr) { return Make(InstantiateOptions{.parent = parent}); }
    T* Create(Vector3 position, Quaternion rotation, GameObject* parent = nullptr) {
        return Make(InstantiateOptions{.parent = parent, .position = position, .rotation = rotation});
    }
    [[nodiscard]] const std::string& TemplateName() const { return _template; }

private:
    T* Make(InstantiateOptions o) {
        o.injector = _container;
        GameObject& root = _library->Instantiate(_template, o);
        T* product = root.GetComponent<T>();
        if (product == nullptr) {
            throw AssetError("template '" + _template + "' has no component " + std::string(ShortTypeName<T>()) +
                             " on its root");
        }
        return product;
    }
    TemplateLibrary* _library;
    std::string _template;
    Container* _container;
};

// Registers TemplateFactory<T> in `container` for the template named in a settings record;
// a missing or unknown template fails installation with an error naming record and field.
template <class T>
void BindTemplateFactory(Container& container, TemplateLibrary& library, const std::string& templateName,
                         std::string_view record, std::string_view field) {
    if (templateName.empty() || !library.Has(templateName)) {
        throw ArgumentError(std::string(record) + "." + std::string(field) + ": object template " +
                            (templateName.empty() ? std::string("is missing") : "'" + templateName + "' not found"));
    }
    container.BindInstance(std::make_shared<TemplateFactory<T>>(library, templateName, container));
}

}  // namespace Engine

namespace Engine {

// Binds a single shared T made as a new component on a new object of the persistent scene
// (an application-lifetime object), with its dependencies supplied before it wakes.
template <class T>
Binding<T> BindComponentOnNewObject(Container& container, std::string objectName) {
    return container.BindMethod<T>([name = std::move(objectName)](Container& c) {
        World& world = c.Resolve<World>();
        GameObject& o = world.CreateDormantObject(name, nullptr, &world.PersistentScene());
        auto owned = std::make_unique<T>();
        Component::DetectSteps<T>(*owned);
        T& component = *owned;
        o.AttachComponent(std::move(owned));
        c.Inject(component);
        world.WakeTree(o);
        return std::shared_ptr<T>(std::shared_ptr<T>{}, &component);
    });
}

}  // namespace Engine
