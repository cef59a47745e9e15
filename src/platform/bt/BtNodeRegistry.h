#pragma once
// Action types by name. The game registers its actions here (the world's system
// BtNodeRegistry, or BehaviourTreeLibrary::Nodes()) before any tree that uses them loads.
// The registry must outlive the trees built from it.

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/bt/BtAction.h"

namespace Engine {

struct BtActionType {
    std::string Name;
    std::vector<PortDecl> Ports;
    std::function<std::unique_ptr<BtAction>()> Make;
};

namespace detail {
template <class T>
concept DeclaresPorts = requires {
    { T::Ports() } -> std::convertible_to<std::vector<PortDecl>>;
};
}  // namespace detail

class BtNodeRegistry {
public:
    using Factory = std::function<std::unique_ptr<BtAction>()>;
    using SimpleTick = std::function<NodeStatus(BtContext&)>;

    // Throws ArgumentError for a name already taken (by a built-in node too), a port named
    // "name" or "ID" or starting with '_', two ports of one name, a default that does not
    // parse, or a variable port of type int or string.
    void Register(std::string name, std::vector<PortDecl> ports, Factory make);
    // Action class T, default-constructed; its ports come from `static std::vector<PortDecl> Ports()`
    // when it declares one.
    template <class T>
    void Register(std::string name);
    // An action without ports or state whose every tick is one call (conditions on the
    // owner's components, instant commands).
    void RegisterSimple(std::string name, SimpleTick tick);

    [[nodiscard]] const BtActionType* Find(std::string_view name) const;

    // A name that scripts read as the whole number `value` (result := ERROR). Throws
    // ArgumentError for a name given another value before, or one that is not a name.
    void RegisterEnum(std::string name, int value);
    [[nodiscard]] bool FindEnum(std::string_view name, int& value) const;

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::unique_ptr<BtActionType>, NameHash, std::equal_to<>> _types;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> _enums;
};

template <class T>
void BtNodeRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<BtAction, T>, "an action derives from Engine::BtAction");
    std::vector<PortDecl> ports;
    if constexpr (detail::DeclaresPorts<T>) ports = T::Ports();
    Register(std::move(name), std::move(ports), [] { return std::unique_ptr<BtAction>(std::make_unique<T>()); });
}

}  // namespace Engine
