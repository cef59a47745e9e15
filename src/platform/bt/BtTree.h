#pragma once
// A parsed and checked behaviour tree: the nodes of its main tree (subtrees expanded in
// place) in a flat array with the root first, and the blackboard every instance starts
// from. Immutable once built, shared by every instance made from one file.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/bt/Blackboard.h"
#include "platform/bt/BtAction.h"
#include "platform/bt/BtBuiltins.h"
#include "platform/bt/BtScript.h"

namespace Engine {

struct BtActionType;

// The scripts a node may carry around its own work, in the order they are checked.
enum class BtCondition : std::uint8_t {
    FailureIf,  // before the node starts: true answers Failure without ticking it
    SuccessIf,  // before the node starts: true answers Success without ticking it
    SkipIf,     // before the node starts: true answers Skipped without ticking it
    While,      // false before it starts skips it; false while it runs halts it (Skipped)
    OnSuccess,  // after it answered Success
    OnFailure,  // after it answered Failure
    Post,       // after either
    OnHalted,   // after its parent halted it while it ran
};
inline constexpr std::size_t kBtConditionCount = 8;

struct BtNode {
    BtNodeKind Kind = BtNodeKind::AlwaysSuccess;
    std::uint32_t FirstChild = 0;  // into BtTree::Children()
    std::uint32_t ChildCount = 0;
    std::uint32_t FirstRead = 0;  // the variables its inputs read, into BtTree::Reads()
    std::uint32_t ReadCount = 0;
    // Blackboard::UnsetBits() of the slots it reads, with kAlwaysBit when it has conditions.
    std::uint64_t Guard = 0;
    bool HasConditions = false;  // any of the scripts below
    bool HasPre = false;         // _failureIf, _successIf, _skipIf or _while
    bool HasPost = false;        // _onSuccess, _onFailure, _post or _onHalted
    std::array<std::int32_t, kBtConditionCount> Conditions{-1, -1, -1, -1, -1, -1, -1, -1};  // scripts

    // Built-in parameters, resolved from the ports when the tree is built.
    InputPort<int> Count;     // num_cycles, num_attempts, success_count, max_failures
    InputPort<int> Count2;    // failure_count
    InputPort<float> Millis;  // msec, delay_msec
    InputPort<bool> Flag;     // then_skip, catch_on_halt
    std::int32_t Key = -1;    // the variable of CheckBool ... SetFloat, SetBlackboard's output, Switch, Loop's queue
    std::int32_t Key2 = -1;   // SetBlackboard's source variable, Loop's value
    VariableType KeyType = VariableType::Float;
    std::int32_t Script = -1;               // Script, ScriptCondition, Precondition
    NodeStatus Else = NodeStatus::Failure;  // Precondition's else, a Loop's if_empty
    std::uint32_t FirstLiteral = 0;         // Switch cases, a Loop's written queue: into BtTree::Literals()
    std::uint32_t LiteralCount = 0;
    CompareOp Op = CompareOp::Equal;
    InputPort<float> FloatValue;
    InputPort<bool> BoolValue;
    PortValue Value;  // SetBlackboard's literal

    const BtActionType* Action = nullptr;  // for registered actions
    std::vector<BoundPort> Ports;
    std::string TypeName;  // as written in the file
    std::string Label;     // the node's "name" attribute, if any
    int Line = 0;
    std::uint16_t File = 0;  // into BtTree::Files(): the file itself or one it includes
};

class BtTree {
public:
    [[nodiscard]] const std::string& File() const { return _file; }
    [[nodiscard]] const std::vector<BtNode>& Nodes() const { return _nodes; }
    [[nodiscard]] const BtNode& Node(std::uint32_t index) const { return _nodes[index]; }
    [[nodiscard]] std::span<const std::uint32_t> Children(const BtNode& n) const {
        return {_children.data() + n.FirstChild, n.ChildCount};
    }
    [[nodiscard]] std::uint32_t Child(const BtNode& n, std::uint32_t k) const { return _children[n.FirstChild + k]; }
    [[nodiscard]] std::span<const std::int32_t> Reads(const BtNode& n) const {
        return {_reads.data() + n.FirstRead, n.ReadCount};
    }
    [[nodiscard]] std::span<const PortValue> Literals(const BtNode& n) const {
        return {_literals.data() + n.FirstLiteral, n.LiteralCount};
    }
    [[nodiscard]] const BtScript& Script(std::int32_t index) const { return _scripts[static_cast<std::size_t>(index)]; }
    // The variables the tree uses; those given a value by the file (subtree literals, model
    // defaults) hold it.
    [[nodiscard]] const Blackboard& Defaults() const { return _defaults; }
    // The file and the files it includes.
    [[nodiscard]] const std::vector<std::string>& Files() const { return _files; }
    // Node types the tree uses that no TreeNodesModel of its files declares: the editors
    // cannot show their ports.
    [[nodiscard]] const std::vector<std::string>& UndeclaredNodes() const { return _undeclared; }
    // "file:line" of a node.
    [[nodiscard]] std::string Where(const BtNode& n) const {
        return (n.File < _files.size() ? _files[n.File] : _file) + ":" + std::to_string(n.Line);
    }

private:
    friend class BtTreeBuilder;
    std::string _file;
    std::vector<std::string> _files;
    std::vector<BtNode> _nodes;
    std::vector<std::uint32_t> _children;
    std::vector<std::int32_t> _reads;
    std::vector<PortValue> _literals;
    std::vector<BtScript> _scripts;
    std::vector<std::string> _undeclared;
    Blackboard _defaults;
};

}  // namespace Engine
