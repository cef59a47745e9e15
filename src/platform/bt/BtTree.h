#pragma once
// A parsed and checked behaviour tree: the nodes of its main tree (subtrees expanded in
// place) in a flat array with the root first, and the blackboard every instance starts
// from. Immutable once built, shared by every instance made from one file.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/bt/Blackboard.h"
#include "platform/bt/BtAction.h"
#include "platform/bt/BtBuiltins.h"

namespace Engine {

struct BtActionType;

struct BtNode {
    BtNodeKind Kind = BtNodeKind::AlwaysSuccess;
    std::uint32_t FirstChild = 0;  // into BtTree::Children()
    std::uint32_t ChildCount = 0;

    // Built-in parameters, resolved from the ports when the tree is built.
    InputPort<int> Count;     // num_cycles, num_attempts, success_count
    InputPort<int> Count2;    // failure_count
    InputPort<float> Millis;  // msec, delay_msec
    std::int32_t Key = -1;    // the variable of CheckBool, CompareFloat, SetBool, SetFloat
    CompareOp Op = CompareOp::Equal;
    InputPort<float> FloatValue;
    InputPort<bool> BoolValue;

    const BtActionType* Action = nullptr;  // for registered actions
    std::vector<BoundPort> Ports;
    std::string TypeName;  // as written in the file
    std::string Label;     // the node's "name" attribute, if any
    int Line = 0;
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
    // The variables the tree uses, with the starting values its file declares.
    [[nodiscard]] const Blackboard& Defaults() const { return _defaults; }
    // "file:line" of a node.
    [[nodiscard]] std::string Where(const BtNode& n) const { return _file + ":" + std::to_string(n.Line); }

private:
    friend class BtTreeBuilder;
    std::string _file;
    std::vector<BtNode> _nodes;
    std::vector<std::uint32_t> _children;
    Blackboard _defaults;
};

}  // namespace Engine
