/*
 * Keeps object trees of one shape parked between uses and hands them to TemplateLibrary to be
 * configured anew. Construction flattens the shape into lists in build order; Reserve builds trees
 * in that same order, and Matches later walks an object against the lists. Take pops a parked root
 * and passes it to the library's Make, and Parked puts a root back. A root in use stays in _all
 * but not in _parked, which is how the destructor tells the two apart.
 */
#include "platform/templates/ObjectPool.h"

#include <algorithm>

#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/TemplateLibrary.h"

namespace Engine {

ObjectPool::ObjectPool(TemplateLibrary& library, const TemplateNode& shape, std::string name)
    : _library(library), _shape(shape), _name(std::move(name)) {
    Describe(shape);
}

ObjectPool::~ObjectPool() {
    for (GameObject* o : _all) {
        if (std::find(_parked.begin(), _parked.end(), o) != _parked.end()) {
            DeleteTree(o);
        } else {
            // Still in the world, which now destroys it for good.
            World::SetRecycler(*o, nullptr);
        }
    }
}

// The parentheses keep the tree structure in the text: Mover on the root and Sprite on its child
// give "(Mover,(Sprite,))", while both on the root give "(Mover,Sprite,)".
std::string ObjectPool::ShapeOf(const TemplateLibrary& library, const TemplateNode& node) {
    std::string shape = "(";
    library.ForEachComponentRecord(node, [&shape](const TemplateNode::ComponentRecord& rec) {
        shape += rec.type->name;
        shape += ',';
    });
    library.ForEachChild(node, [&](const TemplateNode& child) { shape += ShapeOf(library, child); });
    shape += ')';
    return shape;
}

// Records a node before its children. A root with two components and a child with one gives
// component counts {2, 1}, child counts {1, 0} and three entries in _types.
void ObjectPool::Describe(const TemplateNode& node) {
    std::size_t components = 0;
    _library.ForEachComponentRecord(node, [&](const TemplateNode::ComponentRecord& rec) {
        // The constructor runs this, so the exception means that no pool comes into being for such
        // a template.
        if (rec.type->releasesOnlyOnDestroy) {
            throw ArgumentError("object template '" + _name + "': component '" + rec.type->name +
                                "' releases what it holds only when destroyed and cannot be pooled");
        }
        _types.push_back(rec.type->type);
        ++components;
        if (FreshOf(*rec.type) == nullptr) _fresh.emplace_back(rec.type, rec.type->create());
    });
    std::size_t children = 0;
    _library.ForEachChild(node, [&children](const TemplateNode&) { ++children; });
    _componentCounts.push_back(components);
    _childCounts.push_back(children);
    _library.ForEachChild(node, [this](const TemplateNode& child) { Describe(child); });
}

const Component* ObjectPool::FreshOf(const ComponentType& type) const {
    for (const auto& [t, c] : _fresh) {
        if (t == &type) return c.get();
    }
    return nullptr;
}

void ObjectPool::Reserve(std::size_t count) {
    if (_all.size() >= count) return;
    _all.reserve(count);
    _parked.reserve(count);
    while (_all.size() < count) {
        GameObject& root = BuildParked(_shape, nullptr);
        // Only the root gets the recycler, because a tree is parked and taken as a whole.
        World::SetRecycler(root, this);
        _all.push_back(&root);
        _parked.push_back(&root);
    }
}

GameObject& ObjectPool::BuildParked(const TemplateNode& node, GameObject* parent) {
    World& world = _library.GetWorld();
    GameObject& o = world.CreateParkedObject(node.name, parent);
    _library.ForEachComponentRecord(
        node, [&](const TemplateNode::ComponentRecord& rec) { world.AddParkedComponent(o, rec.type->create()); });
    _library.ForEachChild(node, [&](const TemplateNode& child) { BuildParked(child, &o); });
    return o;
}

// Values come from `node`, not from _shape, since templates of one shape share the pool. With 8
// objects all in use, Reserve(9) builds one more.
GameObject& ObjectPool::Take(const TemplateNode& node, const std::string& rootName, const InstantiateOptions& options) {
    if (_parked.empty()) {
        Log::Info("object pool '" + _name + "' grows past " + std::to_string(_all.size()) + " objects");
        Reserve(_all.size() + 1);
    }
    GameObject* root = _parked.back();
    _parked.pop_back();
    return _library.Make(node, rootName, options, root, this);
}

// `component` and `node` are cursors shared by the whole recursion, so they advance in the order
// Describe wrote the lists. The counts are compared first, which keeps the index into _types in
// range.
bool ObjectPool::Matches(const GameObject& o, std::size_t& component, std::size_t& node) const {
    if (node >= _childCounts.size()) return false;
    const auto& components = o.Components();
    if (components.size() != _componentCounts[node] || o.Transform().ChildCount() != _childCounts[node]) return false;
    for (const auto& c : components) {
        if (typeid(*c) != *_types[component++]) return false;
    }
    ++node;
    for (const Transform* child : o.Transform().Children()) {
        if (!Matches(child->Owner(), component, node)) return false;
    }
    return true;
}

bool ObjectPool::Keeps(const GameObject& root) const {
    std::size_t component = 0;
    std::size_t node = 0;
    return Matches(root, component, node) && node == _childCounts.size();
}

void ObjectPool::Parked(GameObject& root) { _parked.push_back(&root); }

// Takes the root out of _all so that the destructor does not touch a destroyed object. Capacity
// drops by one, and a later Reserve can build a replacement.
void ObjectPool::Lost(GameObject& root) { std::erase(_all, &root); }

void ObjectPool::DeleteTree(GameObject* root) {
    for (const Transform* child : root->Transform().Children()) DeleteTree(&child->Owner());
    delete root;
}

}  // namespace Engine
