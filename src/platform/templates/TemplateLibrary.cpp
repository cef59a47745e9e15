#include "platform/templates/TemplateLibrary.h"

#include <algorithm>
#include <filesystem>

#include "platform/base/Errors.h"
#include "platform/templates/ObjectPool.h"

namespace Engine {

TemplateLibrary::TemplateLibrary(World& world, const ComponentRegistry& registry)
    : _world(world), _registry(registry) {}

TemplateLibrary::~TemplateLibrary() = default;

GameObject* TemplateContext::Find(std::string_view path) const {
    if (path.empty()) return &_root;
    Transform* t = _root.Transform().Find(path);
    return t != nullptr ? &t->Owner() : nullptr;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = _types.find(std::string(name));
    return it == _types.end() ? nullptr : &it->second;
}

TemplateNode TemplateLibrary::ParseNode(const FieldReader& r, const std::string& parentPath) const {
    TemplateNode n;
    n.file = r.File();
    n.path = r.ObjectPath();
    r.Read("name", n.name);
    r.Read("template", n.nested);
    if (n.name.empty()) n.name = n.nested;
    const std::string named = n.name.empty() ? parentPath : parentPath.empty() ? n.name : parentPath + "/" + n.name;
    if (r.Has("tag")) {
        std::string tag;
        r.Read("tag", tag);
        n.tag = tag;
    }
    if (r.Has("layer")) {
        int layer = 0;
        r.Read("layer", layer);
        if (layer < 0 || layer > 31) r.Fail("layer", "must be between 0 and 31");
        n.layer = layer;
    }
    if (r.Has("active")) {
        bool a = true;
        r.Read("active", a);
        n.active = a;
    }
    if (r.Has("position")) {
        Vector3 p;
        r.Read("position", p);
        n.position = p;
    }
    if (r.Has("rotation")) {
        Quaternion q;
        r.ReadRotation("rotation", q);
        n.rotation = q;
    }
    if (r.Has("scale")) {
        Vector3 s;
        r.Read("scale", s);
        n.scale = s;
    }
    for (const FieldReader& indexed : r.ObjectArray("components")) {
        std::string type;
        indexed.Required("type", type);
        // Messages keep the index path and add the object's names and the component's type.
        const FieldReader c =
            named.empty() ? indexed : indexed.WithPath(indexed.ObjectPath() + " of " + named + " (" + type + ")");
        c.Skip("type");
        const ComponentType* t = _registry.Find(type);
        if (t == nullptr) indexed.Fail("type", "unknown component '" + type + "'");
        TemplateNode::ComponentRecord rec;
        rec.type = t;
        c.Read("enabled", rec.enabled);
        rec.def = t->parse(c);
        n.components.push_back(std::move(rec));
    }
    for (const FieldReader& c : r.ObjectArray("children")) n.children.push_back(ParseNode(c, named));
    r.Finish();
    return n;
}

void TemplateLibrary::LoadFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw AssetError(folder + ": template folder not found");
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        const std::string name = p.stem().string();
        if (_templates.contains(name))
            throw AssetError(p.string() + ": a template named '" + name + "' already exists");
        const JsonDocument doc = ParseJsonFile(p.string());
        TemplateNode node = ParseNode(doc.Reader(p.string()));
        if (node.name.empty()) node.name = name;
        _templates.emplace(name, std::move(node));
    }
}

void TemplateLibrary::AddFromText(const std::string& name, const std::string& json) {
    const std::string file = name + ".json";
    const JsonDocument doc = ParseJsonText(json, file);
    TemplateNode node = ParseNode(doc.Reader(file));
    if (node.name.empty()) node.name = name;
    _templates[name] = std::move(node);
}

int TemplateLibrary::NestDepth(const TemplateNode& node, NestCheck& check) const {
    int deepest = 0;
    if (!node.nested.empty()) {
        const TemplateNode* base = Get(node.nested);
        if (base == nullptr) {
            throw AssetError(node.file + ": object '" + node.path + "': field 'template': no template named '" +
                             node.nested + "'");
        }
        if (std::find(check.stack.begin(), check.stack.end(), node.nested) != check.stack.end()) {
            throw AssetError(node.file + ": object '" + node.path + "': field 'template': '" + node.nested +
                             "' contains itself");
        }
        // Every nested template adds a level, so a chain longer than the limit is too deep
        // whatever it holds; stopping here keeps this walk shallow.
        if (static_cast<int>(check.stack.size()) > kMaxDepth) throw TooDeep(node);
        auto known = check.depths.find(node.nested);
        if (known == check.depths.end()) {
            check.stack.push_back(node.nested);
            const int d = NestDepth(*base, check);
            check.stack.pop_back();
            known = check.depths.emplace(node.nested, d).first;
        }
        deepest = 1 + known->second;
    }
    for (const TemplateNode& c : node.children) deepest = std::max(deepest, 1 + NestDepth(c, check));
    if (deepest > kMaxDepth) throw TooDeep(node);
    return deepest;
}

AssetError TemplateLibrary::TooDeep(const TemplateNode& node) {
    return AssetError(node.file + ": object '" + (node.path.empty() ? std::string("(root)") : node.path) +
                      "': objects and nested templates go more than " + std::to_string(kMaxDepth) + " levels deep");
}

void TemplateLibrary::CheckInstantiable(const TemplateNode& node, const std::string& name) const {
    NestCheck check;
    if (!name.empty()) check.stack.push_back(name);
    NestDepth(node, check);
}

void TemplateLibrary::Validate() const {
    for (const auto& [name, node] : _templates) CheckInstantiable(node, name);
}

const TemplateNode* TemplateLibrary::Get(const std::string& name) const {
    auto it = _templates.find(name);
    return it == _templates.end() ? nullptr : &it->second;
}

GameObject& TemplateLibrary::Build(const TemplateNode& node, GameObject* parent, SceneInfo* scene,
                                   std::vector<BuiltComponent>& made, int depth, Reuse* reuse) {
    if (depth > kMaxDepth) throw AssetError(node.file + ": object '" + node.path + "': templates nest too deeply");
    const TemplateNode* base = nullptr;
    if (!node.nested.empty()) {
        base = Get(node.nested);
        if (base == nullptr) {
            throw AssetError(node.file + ": object '" + node.path + "': field 'template': no template named '" +
                             node.nested + "'");
        }
    }
    // A nested template is built first, then this node's own keys override it.
    GameObject* built = nullptr;
    if (base != nullptr) {
        built = &Build(*base, parent, scene, made, depth + 1, reuse);
    } else if (reuse != nullptr) {
        _world.Revive(*reuse->object, node.name, parent, scene);
        built = reuse->object;
    } else {
        built = &_world.CreateDormantObject(node.name, parent, scene);
    }
    GameObject& o = *built;
    if (o.Name() != node.name) o.SetName(node.name);
    if (node.tag) o.SetTag(*node.tag);
    if (node.layer) o.SetLayer(*node.layer);
    if (node.position) o.Transform().SetLocalPosition(*node.position);
    if (node.rotation) o.Transform().SetLocalRotation(*node.rotation);
    if (node.scale) o.Transform().SetLocalScale(*node.scale);
    if (node.active) o.SetActive(*node.active);
    for (const auto& rec : node.components) {
        const Component* fresh = nullptr;
        Component* c = nullptr;
        if (reuse != nullptr) {
            c = o.Components()[reuse->component++].get();
            _world.ReviveComponent(*c);
            fresh = reuse->pool->FreshOf(*rec.type);
        } else {
            c = &o.AttachComponent(rec.type->create());
        }
        c->SetEnabled(rec.enabled);
        made.push_back({c, rec.type, rec.def.get(), &node, fresh});
    }
    for (const TemplateNode& child : node.children) {
        if (reuse == nullptr) {
            Build(child, &o, scene, made, depth + 1, nullptr);
            continue;
        }
        Reuse next{&o.Transform().GetChild(reuse->child++)->Owner(), reuse->pool};
        Build(child, &o, scene, made, depth + 1, &next);
    }
    return o;
}

GameObject& TemplateLibrary::Instantiate(const std::string& name, const InstantiateOptions& options) {
    const TemplateNode* node = Get(name);
    if (node == nullptr) throw ArgumentError("no object template named '" + name + "'");
    const std::string& rootName = options.name.empty() ? name : options.name;
    if (ObjectPool* pool = PoolOf(name)) return pool->Take(*node, rootName, options);
    return Make(*node, rootName, options, nullptr, nullptr);
}

void TemplateLibrary::Configure(const BuiltComponent& b, TemplateContext& ctx) {
    try {
        b.type->configure(*b.component, b.def, ctx, b.fresh);
    } catch (const AssetError& e) {
        // A component that finds its fields wrong only now (a node path that leads nowhere)
        // may not know its file; the message gets it here.
        const std::string_view what = e.what();
        if (what.starts_with(b.node->file)) throw;
        throw AssetError(b.node->file + ": object '" + (b.node->path.empty() ? std::string("(root)") : b.node->path) +
                         "': component '" + b.type->name + "': " + std::string(what));
    }
}

GameObject& TemplateLibrary::InstantiateNode(const TemplateNode& node, const InstantiateOptions& options) {
    return Make(node, options.name, options, nullptr, nullptr);
}

GameObject& TemplateLibrary::Make(const TemplateNode& node, const std::string& rootName,
                                  const InstantiateOptions& options, GameObject* parked, const ObjectPool* pool) {
    ++_instancesMade;
    // One list serves every instantiation; one that starts while another configures gets its own.
    std::vector<BuiltComponent> made = std::move(_scratch);
    made.clear();
    Reuse reuse{parked, pool};
    GameObject& root = Build(node, options.parent, options.scene, made, 0, parked != nullptr ? &reuse : nullptr);
    if (!rootName.empty() && root.Name() != rootName) root.SetName(rootName);
    if (options.position) root.Transform().SetPosition(*options.position);
    if (options.rotation) root.Transform().SetRotation(*options.rotation);
    TemplateContext ctx(root, *this);
    for (const BuiltComponent& b : made) Configure(b, ctx);
    if (Container* injector = options.injector != nullptr ? options.injector : _injector) {
        for (const BuiltComponent& b : made) b.type->inject(*b.component, *injector);
    }
    _scratch = std::move(made);
    _world.WakeTree(root);
    return root;
}

ObjectPool& TemplateLibrary::Pool(const std::string& name, std::size_t capacity) {
    const TemplateNode* node = Get(name);
    if (node == nullptr) throw ArgumentError("no object template named '" + name + "' to pool");
    ObjectPool* pool = PoolOf(name);
    if (pool == nullptr) {
        const std::string shape = ObjectPool::ShapeOf(*this, *node);
        auto it = _pools.find(shape);
        if (it == _pools.end()) it = _pools.emplace(shape, std::make_unique<ObjectPool>(*this, *node, name)).first;
        pool = it->second.get();
        _pooled.emplace(name, pool);
    }
    pool->Reserve(capacity);
    return *pool;
}

ObjectPool* TemplateLibrary::PoolOf(const std::string& name) const {
    if (_pooled.empty()) return nullptr;
    auto it = _pooled.find(name);
    return it == _pooled.end() ? nullptr : it->second;
}

}  // namespace Engine
