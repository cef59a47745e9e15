#pragma once
// Objects of templates kept for use again, so that what a frame makes and destroys again
// and again (knives, power-ups) needs nothing from the heap. TemplateLibrary::Pool turns it
// on for a template; from then on Instantiate takes a parked object and Destroy parks it.
//
// A pooled object comes back as a new one would: it gets a new handle (old handles to it
// read as absent), the template's name, tag, layer, pose and activity, and each component
// is configured from the template's record again, supplied again and starts over at Awake,
// OnEnable and Start. The world and its systems see the calls of a destruction and of an
// instantiation, in their order, so that a run is the same with pools as without. What a
// component on a pooled template must do:
//   - set up in Awake, OnEnable or Start whatever it changes later;
//   - give back in OnPooled what Awake took from an engine system (a type that does so
//     only in OnDestroy cannot be pooled);
//   - a Def's Configure sets every member of the Def; a custom field sets its member for
//     an absent value too (value, node and component fields do so by themselves).
// An object whose tree has changed (a component or a child added or destroyed) is not
// kept: its destruction is final.

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/scene/World.h"

namespace Engine {

class Component;
class GameObject;
class TemplateLibrary;
struct ComponentType;
struct InstantiateOptions;
struct TemplateNode;

class ObjectPool final : public IObjectRecycler {
public:
    // A pool for the templates of `shape`'s shape; `name` names it in the log.
    ObjectPool(TemplateLibrary& library, const TemplateNode& shape, std::string name);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ~ObjectPool() override;

    // The component types and child counts of a template's tree, as one text.
    static std::string ShapeOf(const TemplateLibrary& library, const TemplateNode& node);

    // Builds parked objects until the pool holds `count` (parked and in use); never shrinks.
    void Reserve(std::size_t count);
    // The template `node` (of this pool's shape) instantiated on a parked object; a pool
    // with none parked grows by one, and says so in the log.
    GameObject& Take(const TemplateNode& node, const std::string& rootName, const InstantiateOptions& options);

    [[nodiscard]] std::size_t Capacity() const { return _all.size(); }
    [[nodiscard]] std::size_t ParkedCount() const { return _parked.size(); }
    // A newly made component of `type`, to take values from (see FieldContext::Fresh).
    [[nodiscard]] const Component* FreshOf(const ComponentType& type) const;

    [[nodiscard]] bool Keeps(const GameObject& root) const override;
    void Parked(GameObject& root) override;
    void Lost(GameObject& root) override;

private:
    GameObject& BuildParked(const TemplateNode& node, GameObject* parent);
    void Describe(const TemplateNode& node);
    [[nodiscard]] bool Matches(const GameObject& o, std::size_t& component, std::size_t& node) const;
    static void DeleteTree(GameObject* root);

    TemplateLibrary& _library;
    const TemplateNode& _shape;
    std::string _name;
    std::vector<GameObject*> _all;
    std::vector<GameObject*> _parked;
    // The tree in build order: each node's child count, and the component types in order.
    std::vector<std::size_t> _childCounts;
    std::vector<std::size_t> _componentCounts;
    std::vector<const std::type_info*> _types;
    std::vector<std::pair<const ComponentType*, std::unique_ptr<Component>>> _fresh;
};

}  // namespace Engine
