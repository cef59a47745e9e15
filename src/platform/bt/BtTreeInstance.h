#pragma once
// One running copy of a tree: its own blackboard, the state of every node and its own
// action objects. Ticking allocates nothing and looks up no names.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/bt/BtTree.h"

namespace Engine {

class BtTreeInstance {
public:
    // Makes the actions and calls their Setup. `owner` may be null for a tree run outside a scene.
    BtTreeInstance(std::shared_ptr<const BtTree> tree, GameObject* owner);
    BtTreeInstance(const BtTreeInstance&) = delete;
    BtTreeInstance& operator=(const BtTreeInstance&) = delete;
    ~BtTreeInstance();

    // Advances the tree's clock by `deltaTime` seconds of game time and ticks the root once.
    // A root that finished starts over on the next tick.
    NodeStatus Tick(float deltaTime);
    // Halts every running node, so the next tick starts from scratch. Asked for from inside
    // a tick (an action that disables its own tree), it happens as that tick ends.
    void Halt();
    [[nodiscard]] bool Ticking() const { return _ticking; }

    [[nodiscard]] Blackboard& Variables() { return _variables; }
    [[nodiscard]] const Blackboard& Variables() const { return _variables; }
    [[nodiscard]] const BtTree& Tree() const { return *_tree; }
    [[nodiscard]] const std::shared_ptr<const BtTree>& SharedTree() const { return _tree; }
    // The root's answer to the last tick (Idle before the first and after Halt).
    [[nodiscard]] NodeStatus Status() const { return _states[0].Status; }
    // A node's answer to its last tick (Idle when it was halted or has not run).
    [[nodiscard]] NodeStatus StatusOf(std::uint32_t node) const { return _states[node].Status; }
    [[nodiscard]] double Time() const { return _context._time; }

private:
    struct NodeState {
        NodeStatus Status = NodeStatus::Idle;
        std::uint32_t Cursor = 0;  // running child, or the chosen branch
        std::int32_t Count = 0;    // cycles or attempts done, children skipped or finished
        std::int32_t Target = 0;   // cycles or attempts asked for, read when the node starts
        std::uint32_t Seen = 0;    // the watched variable's update count when last looked at
        double Since = 0.0;        // tree time when a timed node started
    };

    NodeStatus TickNode(std::uint32_t i);
    NodeStatus TickGuarded(std::uint32_t i, const BtNode& n);
    NodeStatus Run(std::uint32_t i, const BtNode& n);
    [[gnu::always_inline]] inline bool PreConditions(std::uint32_t i, const BtNode& n, NodeStatus& result);
    void PostConditions(const BtNode& n, NodeStatus result);
    // -1: the node has no such condition; 0: its script failed; 1: `truth` holds its answer.
    [[gnu::always_inline]] inline int Evaluate(const BtNode& n, BtCondition c, bool& truth);
    [[nodiscard]] bool ReadsUnset(const BtNode& n) const;
    NodeStatus TickChain(std::uint32_t i, const BtNode& n);
    NodeStatus TickReactive(std::uint32_t i, NodeStatus stopOn);
    NodeStatus TickParallel(std::uint32_t i);
    NodeStatus TickParallelAll(std::uint32_t i);
    NodeStatus TickIfThenElse(std::uint32_t i);
    NodeStatus TickWhileDoElse(std::uint32_t i);
    NodeStatus TickSwitch(std::uint32_t i);
    NodeStatus TickTryCatch(std::uint32_t i);
    NodeStatus TickLoop(std::uint32_t i, NodeStatus again);
    NodeStatus TickRunOnce(std::uint32_t i);
    NodeStatus TickPrecondition(std::uint32_t i);
    NodeStatus TickUpdated(std::uint32_t i);
    NodeStatus TickQueue(std::uint32_t i);
    NodeStatus TickTimed(std::uint32_t i);
    NodeStatus TickAction(std::uint32_t i);
    [[nodiscard]] NodeStatus TickLeaf(std::uint32_t i, const BtNode& n);
    [[nodiscard]] NodeStatus TickBlackboardLeaf(std::uint32_t i, const BtNode& n);
    [[nodiscard]] bool Elapsed(const NodeState& s, const BtNode& n) const;
    [[nodiscard]] bool SwitchCaseMatches(const BtNode& n, const PortValue& c) const;
    bool NextQueueItem(std::uint32_t i, const BtNode& n);
    void HaltNode(std::uint32_t i);
    void HaltChildren(std::uint32_t i, std::uint32_t from);

    std::shared_ptr<const BtTree> _tree;
    Blackboard _variables;
    std::vector<NodeState> _states;
    std::vector<std::unique_ptr<BtAction>> _actions;  // per node; null for built-ins
    BtContext _context;
    bool _ticking = false;
    bool _haltAfterTick = false;
};

}  // namespace Engine
