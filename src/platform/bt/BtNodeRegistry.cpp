#include "platform/bt/BtNodeRegistry.h"

#include <algorithm>
#include <cctype>

#include "platform/base/Errors.h"
#include "platform/bt/BtBuiltins.h"

namespace Engine {
namespace {

bool DefaultParses(const PortDecl& p) {
    switch (p.Type) {
        case PortType::Float: {
            float f = 0;
            return ParseLiteral(p.Default, f);
        }
        case PortType::Int: {
            int i = 0;
            return ParseLiteral(p.Default, i);
        }
        case PortType::Bool: {
            bool b = false;
            return ParseLiteral(p.Default, b);
        }
        case PortType::Vector3: {
            Vector3 v;
            return ParseLiteral(p.Default, v);
        }
        case PortType::String:
            return true;
    }
    return false;
}

void CheckPorts(const std::string& action, const std::vector<PortDecl>& ports) {
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const PortDecl& p = ports[i];
        const std::string where = "action '" + action + "': port '" + p.Name + "': ";
        if (p.Name.empty() || p.Name == "name" || p.Name == "ID" || p.Name.front() == '_') {
            throw ArgumentError(where + "the name is taken by the tree format");
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (ports[j].Name == p.Name) throw ArgumentError(where + "declared twice");
        }
        if (p.Kind == PortKind::Variable && p.Type == PortType::Int) {
            throw ArgumentError(where + "a variable port must be float, bool, Vector3 or string");
        }
        if (p.Kind == PortKind::Input && !p.Required && !DefaultParses(p)) {
            throw ArgumentError(where + "default '" + p.Default + "' is not a " + ToString(p.Type));
        }
    }
}

// Adapts a plain function to an action.
class SimpleAction final : public BtAction {
public:
    explicit SimpleAction(std::shared_ptr<const BtNodeRegistry::SimpleTick> tick) : _tick(std::move(tick)) {}
    NodeStatus Tick(BtContext& context) override { return (*_tick)(context); }

private:
    std::shared_ptr<const BtNodeRegistry::SimpleTick> _tick;
};

}  // namespace

void BtNodeRegistry::Register(std::string name, std::vector<PortDecl> ports, Factory make) {
    if (name.empty()) throw ArgumentError("an action needs a name");
    if (IsReservedNodeName(name)) throw ArgumentError("action '" + name + "': the name is a built-in node");
    if (_types.contains(name)) throw ArgumentError("action '" + name + "' is registered twice");
    if (!make) throw ArgumentError("action '" + name + "' has no factory");
    CheckPorts(name, ports);
    auto type = std::make_unique<BtActionType>();
    type->Name = name;
    type->Ports = std::move(ports);
    type->Make = std::move(make);
    _types.emplace(std::move(name), std::move(type));
}

void BtNodeRegistry::RegisterSimple(std::string name, SimpleTick tick) {
    if (!tick) throw ArgumentError("action '" + name + "' has no function");
    // One shared copy of the function serves every action made from it.
    auto shared = std::make_shared<const SimpleTick>(std::move(tick));
    Register(std::move(name), {},
             [shared] { return std::unique_ptr<BtAction>(std::make_unique<SimpleAction>(shared)); });
}

const BtActionType* BtNodeRegistry::Find(std::string_view name) const {
    auto it = _types.find(name);
    return it == _types.end() ? nullptr : it->second.get();
}

void BtNodeRegistry::RegisterEnum(std::string name, int value) {
    const bool word = !name.empty() &&
                      (std::isalpha(static_cast<unsigned char>(name.front())) != 0 || name.front() == '_') &&
                      std::all_of(name.begin(), name.end(),
                                  [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; });
    if (!word || name == "true" || name == "false")
        throw ArgumentError("enum '" + name + "': not a name scripts can use");
    auto [it, added] = _enums.emplace(name, value);
    if (!added && it->second != value) {
        throw ArgumentError("enum '" + name + "' is " + std::to_string(it->second) + " already, not " +
                            std::to_string(value));
    }
}

bool BtNodeRegistry::FindEnum(std::string_view name, int& value) const {
    auto it = _enums.find(name);
    if (it == _enums.end()) return false;
    value = it->second;
    return true;
}

}  // namespace Engine
