#include "platform/bt/Blackboard.h"

#include <cstdio>

#include "platform/base/Errors.h"

namespace Engine {

const char* ToString(VariableType type) {
    switch (type) {
        case VariableType::Float:
            return "float";
        case VariableType::Bool:
            return "bool";
        case VariableType::Vector3:
            return "Vector3";
        case VariableType::String:
            return "string";
    }
    return "?";
}

BlackboardKey Blackboard::Find(std::string_view name) const {
    auto it = _slots.find(name);
    if (it == _slots.end()) return {};
    return {it->second, _types[static_cast<std::size_t>(it->second)]};
}

BlackboardKey Blackboard::Declare(std::string_view name, VariableType type) {
    const BlackboardKey found = Find(name);
    if (found.Valid()) {
        if (found.Type != type) {
            throw ArgumentError("blackboard variable '" + std::string(name) + "' is a " + ToString(found.Type) +
                                ", not a " + ToString(type));
        }
        return found;
    }
    const auto slot = static_cast<std::int32_t>(_names.size());
    _names.emplace_back(name);
    _types.push_back(type);
    _values.emplace_back();
    _slots.emplace(std::string(name), slot);
    return {slot, type};
}

void Blackboard::Check(BlackboardKey key, VariableType type) const {
    if (key.Slot < 0 || static_cast<std::size_t>(key.Slot) >= _names.size()) {
        throw ArgumentError("blackboard key " + std::to_string(key.Slot) + " does not belong to this blackboard");
    }
    if (_types[static_cast<std::size_t>(key.Slot)] != type) {
        throw ArgumentError("blackboard variable '" + NameAt(key.Slot) + "' is a " + ToString(TypeAt(key.Slot)) +
                            ", not a " + ToString(type));
    }
}

void Blackboard::Set(BlackboardKey key, float value) {
    Check(key, VariableType::Float);
    SetFloatAt(key.Slot, value);
}

void Blackboard::Set(BlackboardKey key, bool value) {
    Check(key, VariableType::Bool);
    SetBoolAt(key.Slot, value);
}

void Blackboard::Set(BlackboardKey key, Vector3 value) {
    Check(key, VariableType::Vector3);
    SetVector3At(key.Slot, value);
}

void Blackboard::Set(BlackboardKey key, std::string_view value) {
    Check(key, VariableType::String);
    SetStringAt(key.Slot, value);
}

void Blackboard::UnsetAt(std::int32_t slot) {
    Value& v = _values[static_cast<std::size_t>(slot)];
    if (!v.Set) return;
    v.Set = false;
    ++v.Updates;
    if (v.Watched) CountUnset(slot, true);
}

void Blackboard::WatchAt(std::int32_t slot) {
    Value& v = _values[static_cast<std::size_t>(slot)];
    if (v.Watched) return;
    v.Watched = true;
    if (!v.Set) CountUnset(slot, true);
}

bool Blackboard::IsSet(BlackboardKey key) const {
    Check(key, key.Type);
    return IsSetAt(key.Slot);
}

const std::string& Blackboard::GetString(BlackboardKey key) const {
    Check(key, VariableType::String);
    return StringAt(key.Slot);
}

float Blackboard::GetFloat(BlackboardKey key) const {
    Check(key, VariableType::Float);
    return FloatAt(key.Slot);
}

bool Blackboard::GetBool(BlackboardKey key) const {
    Check(key, VariableType::Bool);
    return BoolAt(key.Slot);
}

Vector3 Blackboard::GetVector3(BlackboardKey key) const {
    Check(key, VariableType::Vector3);
    return Vector3At(key.Slot);
}

std::string Blackboard::ValueText(std::int32_t slot) const {
    char buf[96];
    if (!IsSetAt(slot)) return "(unset)";
    switch (TypeAt(slot)) {
        case VariableType::String:
            return StringAt(slot);
        case VariableType::Float:
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(FloatAt(slot)));
            break;
        case VariableType::Bool:
            return BoolAt(slot) ? "true" : "false";
        case VariableType::Vector3: {
            const Vector3 v = Vector3At(slot);
            std::snprintf(buf, sizeof buf, "%g;%g;%g", static_cast<double>(v.x), static_cast<double>(v.y),
                          static_cast<double>(v.z));
            break;
        }
    }
    return buf;
}

}  // namespace Engine
