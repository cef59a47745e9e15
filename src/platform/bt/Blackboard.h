#pragma once
// The named variables of one running behaviour tree. Each variable has one type, fixed when
// it is first declared, and lives in a numbered slot: names are resolved to keys once, and
// the per-frame paths read and write slots by key. A declared variable holds no value until
// it is first written; tree nodes that read it fail until then. Every write counts up the
// variable's update number, which the entry-updated nodes watch.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/Vector.h"

namespace Engine {

enum class VariableType : std::uint8_t { Float, Bool, Vector3, String };

const char* ToString(VariableType type);

// A resolved variable: its slot and type. Valid only for the blackboard that made it (and
// for copies of that blackboard, which keep its slots).
struct BlackboardKey {
    std::int32_t Slot = -1;
    VariableType Type = VariableType::Float;
    [[nodiscard]] bool Valid() const { return Slot >= 0; }
};

class Blackboard {
public:
    // The key of `name`, or an invalid key when there is no such variable.
    [[nodiscard]] BlackboardKey Find(std::string_view name) const;
    // The key of `name`, adding it (zero, false or the zero vector) when absent; throws
    // ArgumentError when it exists with another type.
    BlackboardKey Declare(std::string_view name, VariableType type);

    void Set(BlackboardKey key, float value);
    void Set(BlackboardKey key, bool value);
    void Set(BlackboardKey key, Vector3 value);
    void Set(BlackboardKey key, std::string_view value);
    [[nodiscard]] float GetFloat(BlackboardKey key) const;
    [[nodiscard]] bool GetBool(BlackboardKey key) const;
    [[nodiscard]] Vector3 GetVector3(BlackboardKey key) const;
    [[nodiscard]] const std::string& GetString(BlackboardKey key) const;
    // Whether the variable was written since it was declared or last unset.
    [[nodiscard]] bool IsSet(BlackboardKey key) const;

    // Unchecked slot access for nodes whose slots were checked when the tree was built.
    [[nodiscard]] float FloatAt(std::int32_t slot) const { return At(slot).F; }
    [[nodiscard]] bool BoolAt(std::int32_t slot) const { return At(slot).B; }
    [[nodiscard]] Vector3 Vector3At(std::int32_t slot) const { return At(slot).V; }
    [[nodiscard]] const std::string& StringAt(std::int32_t slot) const { return At(slot).S; }
    void SetFloatAt(std::int32_t slot, float v) { Written(slot).F = v; }
    void SetBoolAt(std::int32_t slot, bool v) { Written(slot).B = v; }
    void SetVector3At(std::int32_t slot, Vector3 v) { Written(slot).V = v; }
    void SetStringAt(std::int32_t slot, std::string_view v) { Written(slot).S.assign(v); }
    [[nodiscard]] bool IsSetAt(std::int32_t slot) const { return At(slot).Set; }
    // Drops the first `count` characters of a string variable (a queue handing out its front).
    void EraseStringFrontAt(std::int32_t slot, std::size_t count) { Written(slot).S.erase(0, count); }
    // Forgets the value: nodes reading the variable fail until it is written again.
    void UnsetAt(std::int32_t slot);
    // How many times the variable was written (a tree's starting values count once).
    [[nodiscard]] std::uint32_t UpdatesAt(std::int32_t slot) const { return At(slot).Updates; }
    // Marks a variable that tree nodes read through their inputs.
    void WatchAt(std::int32_t slot);
    // Bits of the watched variables without a value: bit k for slot k below 62, bit 63 for
    // any slot beyond, and bit 62 always set. A node ANDs its own bits (those of the slots it
    // reads, and bit 62 when it carries conditions) to know in one step whether it must look
    // closer before it runs.
    [[nodiscard]] std::uint64_t UnsetBits() const { return _unsetBits; }
    static constexpr std::uint64_t kAlwaysBit = std::uint64_t{1} << 62;
    static constexpr std::uint64_t kBeyondBit = std::uint64_t{1} << 63;
    static constexpr std::uint64_t BitOf(std::int32_t slot) {
        return slot < 62 ? std::uint64_t{1} << slot : kBeyondBit;
    }

    [[nodiscard]] std::size_t Size() const { return _names.size(); }
    [[nodiscard]] const std::string& NameAt(std::int32_t slot) const { return _names[static_cast<std::size_t>(slot)]; }
    [[nodiscard]] VariableType TypeAt(std::int32_t slot) const { return _types[static_cast<std::size_t>(slot)]; }
    // Value of a slot as text ("1.5", "true", "1;2;3"), for messages and state dumps.
    [[nodiscard]] std::string ValueText(std::int32_t slot) const;

private:
    struct Value {
        float F = 0.0F;
        bool B = false;
        bool Set = false;
        bool Watched = false;
        std::uint32_t Updates = 0;
        Vector3 V;
        std::string S;
    };
    [[nodiscard]] const Value& At(std::int32_t slot) const { return _values[static_cast<std::size_t>(slot)]; }
    Value& Written(std::int32_t slot) {
        Value& v = _values[static_cast<std::size_t>(slot)];
        if (!v.Set) {
            v.Set = true;
            if (v.Watched) CountUnset(slot, false);
        }
        ++v.Updates;
        return v;
    }
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void Check(BlackboardKey key, VariableType type) const;
    void CountUnset(std::int32_t slot, bool unset) {
        if (slot >= 62) {
            _unsetBeyond = unset ? _unsetBeyond + 1 : _unsetBeyond - 1;
            _unsetBits = _unsetBeyond != 0 ? _unsetBits | kBeyondBit : _unsetBits & ~kBeyondBit;
        } else {
            _unsetBits = unset ? _unsetBits | BitOf(slot) : _unsetBits & ~BitOf(slot);
        }
    }

    std::vector<std::string> _names;
    std::vector<VariableType> _types;
    std::vector<Value> _values;
    std::unordered_map<std::string, std::int32_t, NameHash, std::equal_to<>> _slots;
    std::uint64_t _unsetBits = kAlwaysBit;
    std::size_t _unsetBeyond = 0;  // watched slots from 62 on without a value
};

}  // namespace Engine
