#pragma once
// Actions: the leaves of a behaviour tree written in C++. The game registers each action
// class by name with its ports (BtNodeRegistry); every node of that name in every tree
// instance gets its own action object, so an action may keep state across ticks.
//
//   class MoveTo : public Engine::BtAction {
//   public:
//       static std::vector<PortDecl> Ports() { return {PortDecl::In("speed", PortType::Float, "1")}; }
//       void Setup(const BtPortReader& p, const BtContext&) override { _speed = p.Float("speed"); }
//       NodeStatus Start(BtContext& c) override { /* pick a goal */ return Tick(c); }
//       NodeStatus Tick(BtContext& c) override { /* step at _speed.Get(c.Variables()) */ }
//       void Halt(BtContext& c) override { /* stop the agent */ }
//   private:
//       InputPort<float> _speed;
//   };
//   library.Nodes().Register<MoveTo>("MoveTo");   // library: the BehaviourTreeLibrary

#include <string>
#include <string_view>
#include <vector>

#include "platform/bt/Blackboard.h"
#include "platform/bt/NodeStatus.h"
#include "platform/bt/Ports.h"

namespace Engine {

class GameObject;

// What a node sees of the tree that ticks it.
class BtContext {
public:
    BtContext(GameObject* owner, Blackboard& variables) : _owner(owner), _variables(&variables) {}

    // The object whose tree this is; throws AssertionError for a tree run without one.
    [[nodiscard]] GameObject& Owner() const;
    [[nodiscard]] GameObject* OwnerOrNull() const { return _owner; }
    [[nodiscard]] Blackboard& Variables() const { return *_variables; }
    // Game time of this tick and the tree's own game clock (seconds it has been ticked for).
    [[nodiscard]] float DeltaTime() const { return _deltaTime; }
    [[nodiscard]] double Time() const { return _time; }

private:
    friend class BtTreeInstance;
    GameObject* _owner;
    Blackboard* _variables;
    float _deltaTime = 0.0F;
    double _time = 0.0;
};

// One port of a built node: its declaration and its resolved value.
struct BoundPort {
    const PortDecl* Decl = nullptr;
    PortValue Value;
};

// The ports of one node, handed to its action once when the tree instance is made.
// Asking for a port the action type did not declare, or with another type, throws
// AssertionError: it is a mistake in the action's code, not in the tree file.
class BtPortReader {
public:
    BtPortReader(const std::vector<BoundPort>& ports, std::string_view nodeName, std::string where)
        : _ports(ports), _nodeName(nodeName), _where(std::move(where)) {}

    [[nodiscard]] InputPort<float> Float(std::string_view name) const;
    [[nodiscard]] InputPort<int> Int(std::string_view name) const;
    [[nodiscard]] InputPort<bool> Bool(std::string_view name) const;
    [[nodiscard]] InputPort<Engine::Vector3> Vector3(std::string_view name) const;
    // A string port written as literal text; a variable there is an AssetError naming the node.
    [[nodiscard]] const std::string& String(std::string_view name) const;
    // A string port that may also name a string variable.
    [[nodiscard]] InputPort<std::string> Text(std::string_view name) const;
    [[nodiscard]] VariablePort<float> FloatVariable(std::string_view name) const;
    [[nodiscard]] VariablePort<bool> BoolVariable(std::string_view name) const;
    [[nodiscard]] VariablePort<Engine::Vector3> Vector3Variable(std::string_view name) const;
    [[nodiscard]] VariablePort<std::string> StringVariable(std::string_view name) const;

    // "file:line" of the node, for the action's own messages.
    [[nodiscard]] const std::string& Where() const { return _where; }

private:
    [[nodiscard]] const PortValue& Find(std::string_view name, PortType type, PortKind kind) const;

    const std::vector<BoundPort>& _ports;
    std::string_view _nodeName;
    std::string _where;
};

class BtAction {
public:
    BtAction() = default;
    BtAction(const BtAction&) = delete;
    BtAction& operator=(const BtAction&) = delete;
    virtual ~BtAction() = default;

    // Once, when the tree instance is made: resolve the ports into members.
    virtual void Setup(const BtPortReader& ports, const BtContext& context) {
        (void)ports;
        (void)context;
    }
    // The first tick after the node was idle (never ticked, finished or halted).
    virtual NodeStatus Start(BtContext& context) { return Tick(context); }
    // Every later tick while the action keeps answering Running.
    virtual NodeStatus Tick(BtContext& context) = 0;
    // The action was Running and its parent stopped it (a reset, a switch, the tree halting).
    virtual void Halt(BtContext& context) { (void)context; }
};

}  // namespace Engine
