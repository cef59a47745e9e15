#include "platform/bt/BtAction.h"

#include "platform/base/Errors.h"

namespace Engine {

GameObject& BtContext::Owner() const {
    if (_owner == nullptr) throw AssertionError("this behaviour tree runs without an owner object");
    return *_owner;
}

const PortValue& BtPortReader::Find(std::string_view name, PortType type, PortKind kind) const {
    for (const BoundPort& p : _ports) {
        if (p.Decl->Name != name) continue;
        if (p.Decl->Type != type || p.Decl->Kind != kind) {
            throw AssertionError(_where + ": " + std::string(_nodeName) + " reads port '" + std::string(name) +
                                 "' as another type than it declared");
        }
        return p.Value;
    }
    throw AssertionError(_where + ": " + std::string(_nodeName) + " reads port '" + std::string(name) +
                         "' that it did not declare");
}

InputPort<float> BtPortReader::Float(std::string_view name) const {
    const PortValue& v = Find(name, PortType::Float, PortKind::Input);
    return v.Slot >= 0 ? InputPort<float>::Variable(v.Slot) : InputPort<float>(v.F);
}

InputPort<int> BtPortReader::Int(std::string_view name) const {
    const PortValue& v = Find(name, PortType::Int, PortKind::Input);
    return v.Slot >= 0 ? InputPort<int>::Variable(v.Slot) : InputPort<int>(v.I);
}

InputPort<bool> BtPortReader::Bool(std::string_view name) const {
    const PortValue& v = Find(name, PortType::Bool, PortKind::Input);
    return v.Slot >= 0 ? InputPort<bool>::Variable(v.Slot) : InputPort<bool>(v.B);
}

InputPort<Engine::Vector3> BtPortReader::Vector3(std::string_view name) const {
    const PortValue& v = Find(name, PortType::Vector3, PortKind::Input);
    return v.Slot >= 0 ? InputPort<Engine::Vector3>::Variable(v.Slot) : InputPort<Engine::Vector3>(v.V);
}

const std::string& BtPortReader::String(std::string_view name) const {
    const PortValue& v = Find(name, PortType::String, PortKind::Input);
    if (v.Slot >= 0) {
        throw AssetError(_where + ": port '" + std::string(name) + "' of " + std::string(_nodeName) +
                         " takes literal text, not a variable");
    }
    return v.S;
}

InputPort<std::string> BtPortReader::Text(std::string_view name) const {
    const PortValue& v = Find(name, PortType::String, PortKind::Input);
    return v.Slot >= 0 ? InputPort<std::string>::Variable(v.Slot) : InputPort<std::string>(v.S);
}

VariablePort<std::string> BtPortReader::StringVariable(std::string_view name) const {
    return VariablePort<std::string>(Find(name, PortType::String, PortKind::Variable).Slot);
}

VariablePort<float> BtPortReader::FloatVariable(std::string_view name) const {
    return VariablePort<float>(Find(name, PortType::Float, PortKind::Variable).Slot);
}

VariablePort<bool> BtPortReader::BoolVariable(std::string_view name) const {
    return VariablePort<bool>(Find(name, PortType::Bool, PortKind::Variable).Slot);
}

VariablePort<Engine::Vector3> BtPortReader::Vector3Variable(std::string_view name) const {
    return VariablePort<Engine::Vector3>(Find(name, PortType::Vector3, PortKind::Variable).Slot);
}

}  // namespace Engine
