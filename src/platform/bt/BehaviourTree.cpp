#include "platform/bt/BehaviourTree.h"

#include "platform/base/Errors.h"
#include "platform/bt/BehaviourTreeLibrary.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/FieldReader.h"
#include "platform/time/Time.h"

namespace Engine {
namespace {

template <class T>
void ReadMap(const FieldReader& r, std::string_view field, std::vector<std::pair<std::string, T>>& out) {
    if (!r.Has(field)) return;
    const FieldReader map = r.Object(field);
    for (const std::string& key : map.Keys()) {
        T value{};
        map.Required(key, value);
        out.emplace_back(key, value);
    }
}

// Copies every variable of `from` into `to`, declaring those that `to` lacks.
void CarryOver(const Blackboard& from, Blackboard& to) {
    for (std::int32_t slot = 0; static_cast<std::size_t>(slot) < from.Size(); ++slot) {
        const BlackboardKey key = to.Declare(from.NameAt(slot), from.TypeAt(slot));
        if (!from.IsSetAt(slot)) continue;
        switch (key.Type) {
            case VariableType::Float:
                to.Set(key, from.FloatAt(slot));
                break;
            case VariableType::Bool:
                to.Set(key, from.BoolAt(slot));
                break;
            case VariableType::Vector3:
                to.Set(key, from.Vector3At(slot));
                break;
            case VariableType::String:
                to.Set(key, std::string_view(from.StringAt(slot)));
                break;
        }
    }
}

}  // namespace

void BehaviourTree::Def::Read(const FieldReader& r) {
    r.Required("tree", Tree);
    ReadMap(r, "floats", Floats);
    ReadMap(r, "bools", Bools);
    ReadMap(r, "vectors", Vectors);
    ReadMap(r, "strings", Strings);
    File = r.File();
    Path = r.ObjectPath();
}

void BehaviourTree::Configure(const Def& def) {
    UseTree(def.Tree);
    ApplyOverrides(def);
}

void BehaviourTree::ApplyOverrides(const Def& def) {
    Blackboard& vars = Variables();
    const auto key = [&](const std::string& group, const std::string& name, VariableType type) {
        const BlackboardKey k = vars.Find(name);
        std::string problem;
        if (!k.Valid()) {
            problem = "the tree '" + def.Tree + "' has no variable '" + name + "'";
        } else if (k.Type != type) {
            problem = "'" + name + "' is a " + ToString(k.Type) + " in the tree '" + def.Tree + "'";
        } else {
            return k;
        }
        const std::string object = def.Path.empty() ? group : def.Path + "." + group;
        throw AssetError(def.File + ": object '" + object + "': field '" + name + "': " + problem);
    };
    for (const auto& [name, v] : def.Floats) vars.Set(key("floats", name, VariableType::Float), v);
    for (const auto& [name, v] : def.Bools) vars.Set(key("bools", name, VariableType::Bool), v);
    for (const auto& [name, v] : def.Vectors) vars.Set(key("vectors", name, VariableType::Vector3), v);
    for (const auto& [name, v] : def.Strings) vars.Set(key("strings", name, VariableType::String), std::string_view(v));
}

void BehaviourTree::Awake() { _time = &GetWorld().GetSystem<Time>(); }

void BehaviourTree::Update() {
    if (_instance == nullptr || _time->TimeScale() <= 0.0F) return;
    _instance->Tick(_time->DeltaTime());
}

void BehaviourTree::OnDisable() {
    if (_instance != nullptr) _instance->Halt();
}

void BehaviourTree::UseTree(const std::string& file) {
    UseTree(gameObject().GetWorld().GetSystem<BehaviourTreeLibrary>().Load(file));
}

void BehaviourTree::UseTree(std::shared_ptr<const BtTree> tree) {
    if (tree == nullptr) throw ArgumentError("BehaviourTree on '" + gameObject().Path() + "': no tree given");
    if (_instance != nullptr && _instance->Ticking()) {
        throw AssertionError("BehaviourTree on '" + gameObject().Path() +
                             "': the tree was replaced from inside its own tick");
    }
    auto next = std::make_unique<BtTreeInstance>(std::move(tree), &gameObject());
    try {
        CarryOver(Variables(), next->Variables());
    } catch (const ArgumentError& e) {
        throw ArgumentError("BehaviourTree on '" + gameObject().Path() + "' (" + next->Tree().File() +
                            "): " + e.what());
    }
    if (_instance != nullptr) _instance->Halt();
    _instance = std::move(next);
    _loose = Blackboard{};
}

void BehaviourTree::SetVariable(std::string_view name, float value) {
    Variables().Set(Key(name, VariableType::Float), value);
}

void BehaviourTree::SetVariable(std::string_view name, bool value) {
    Variables().Set(Key(name, VariableType::Bool), value);
}

void BehaviourTree::SetVariable(std::string_view name, Vector3 value) {
    Variables().Set(Key(name, VariableType::Vector3), value);
}

void BehaviourTree::SetVariable(std::string_view name, std::string_view value) {
    Variables().Set(Key(name, VariableType::String), value);
}

BlackboardKey BehaviourTree::Key(std::string_view name, VariableType type) { return Variables().Declare(name, type); }

BlackboardKey BehaviourTree::Existing(std::string_view name, VariableType type) const {
    const BlackboardKey k = Variables().Find(name);
    if (!k.Valid())
        throw ArgumentError("BehaviourTree on '" + gameObject().Path() + "': no variable '" + std::string(name) + "'");
    if (k.Type != type) {
        throw ArgumentError("BehaviourTree on '" + gameObject().Path() + "': variable '" + std::string(name) +
                            "' is a " + ToString(k.Type) + ", not a " + ToString(type));
    }
    return k;
}

float BehaviourTree::GetFloat(std::string_view name) const {
    return Variables().GetFloat(Existing(name, VariableType::Float));
}

bool BehaviourTree::GetBool(std::string_view name) const {
    return Variables().GetBool(Existing(name, VariableType::Bool));
}

Vector3 BehaviourTree::GetVector3(std::string_view name) const {
    return Variables().GetVector3(Existing(name, VariableType::Vector3));
}

std::string BehaviourTree::GetString(std::string_view name) const {
    return Variables().GetString(Existing(name, VariableType::String));
}

}  // namespace Engine
