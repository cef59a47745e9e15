#pragma once
// Ports: the attributes of a tree node. A node type declares its ports (name, type, and
// whether it reads a value or names a variable); when a tree is built each attribute is
// checked against them and resolved once, to a literal or to a blackboard slot, so that
// reading a port while the tree runs is an index, never a name. A variable is always
// written in braces: "{Speed}", "{=}" (the port's own name) or "{@Speed}" (the variable of
// the outermost tree, past every subtree).

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/bt/Blackboard.h"

namespace Engine {

enum class PortType : std::uint8_t { Float, Int, Bool, String, Vector3 };

enum class PortKind : std::uint8_t {
    Input,     // a literal ("2.5", "true", "1;0;2") or a variable reference ("{Speed}")
    Variable,  // names a variable the node writes (and may read): "{Speed}"
};

const char* ToString(PortType type);

struct PortDecl {
    std::string Name;
    PortType Type = PortType::Float;
    PortKind Kind = PortKind::Input;
    bool Required = true;
    std::string Default;  // literal used when an optional input is left out

    // A required input.
    static PortDecl In(std::string name, PortType type) { return {std::move(name), type, PortKind::Input, true, {}}; }
    // An optional input with its default as literal text.
    static PortDecl In(std::string name, PortType type, std::string defaultText) {
        return {std::move(name), type, PortKind::Input, false, std::move(defaultText)};
    }
    // A variable of type float, bool, Vector3 or string; an optional one left out writes
    // nowhere and reads zero.
    static PortDecl Var(std::string name, PortType type, bool required = true) {
        return {std::move(name), type, PortKind::Variable, required, {}};
    }
};

// The blackboard type a port of `type` refers to (int ports read float variables, rounded).
VariableType VariableTypeFor(PortType type);

// Literal parsing shared by ports and blackboard declarations. Vectors are "x;y;z" (commas
// also accepted); booleans "true", "false", "1" or "0". Each returns false on bad text.
bool ParseLiteral(std::string_view text, float& out);
bool ParseLiteral(std::string_view text, int& out);
bool ParseLiteral(std::string_view text, bool& out);
bool ParseLiteral(std::string_view text, Vector3& out);

// "{Name}" -> "Name" ("{=}" -> "=", "{@Name}" -> "@Name"); empty when the text is not a reference.
std::string_view ReferenceName(std::string_view text);

// A port as written in one node of a tree: its literal, or the slot it refers to.
struct PortValue {
    std::int32_t Slot = -1;
    float F = 0.0F;
    int I = 0;
    bool B = false;
    Vector3 V;
    std::string S;
};

// An input port of a built node: the literal, or the current value of its variable.
template <class T>
class InputPort {
public:
    InputPort() = default;
    explicit InputPort(T literal) : _literal(literal) {}
    static InputPort Variable(std::int32_t slot) {
        InputPort p;
        p._slot = slot;
        return p;
    }

    using Result = std::conditional_t<std::is_same_v<T, std::string>, const std::string&, T>;

    [[nodiscard]] Result Get(const Blackboard& vars) const {
        if (_slot < 0) return _literal;
        if constexpr (std::is_same_v<T, float>) {
            return vars.FloatAt(_slot);
        } else if constexpr (std::is_same_v<T, int>) {
            return static_cast<int>(std::lround(vars.FloatAt(_slot)));
        } else if constexpr (std::is_same_v<T, bool>) {
            return vars.BoolAt(_slot);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return vars.StringAt(_slot);
        } else {
            return vars.Vector3At(_slot);
        }
    }
    [[nodiscard]] bool IsVariable() const { return _slot >= 0; }
    [[nodiscard]] std::int32_t Slot() const { return _slot; }
    [[nodiscard]] const T& Literal() const { return _literal; }

private:
    T _literal{};
    std::int32_t _slot = -1;
};

// A variable port of a built node (float, bool, Vector3 or string). Unbound when an optional port
// was left out: reads give the zero value and writes go nowhere.
template <class T>
class VariablePort {
public:
    VariablePort() = default;
    explicit VariablePort(std::int32_t slot) : _slot(slot) {}

    [[nodiscard]] T Get(const Blackboard& vars) const {
        if (_slot < 0) return T{};
        if constexpr (std::is_same_v<T, float>) {
            return vars.FloatAt(_slot);
        } else if constexpr (std::is_same_v<T, bool>) {
            return vars.BoolAt(_slot);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return vars.StringAt(_slot);
        } else {
            return vars.Vector3At(_slot);
        }
    }
    void Set(Blackboard& vars, const T& value) const {
        if (_slot < 0) return;
        if constexpr (std::is_same_v<T, float>) {
            vars.SetFloatAt(_slot, value);
        } else if constexpr (std::is_same_v<T, bool>) {
            vars.SetBoolAt(_slot, value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            vars.SetStringAt(_slot, value);
        } else {
            vars.SetVector3At(_slot, value);
        }
    }
    [[nodiscard]] bool IsBound() const { return _slot >= 0; }
    [[nodiscard]] std::int32_t Slot() const { return _slot; }

private:
    std::int32_t _slot = -1;
};

}  // namespace Engine
