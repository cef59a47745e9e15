#pragma once
// The node types every tree can use without registering anything; their meaning is
// documented with the file format in BtTreeParser.h.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/bt/Ports.h"

namespace Engine {

enum class BtNodeKind : std::uint8_t {
    Sequence,
    SequenceWithMemory,
    ReactiveSequence,
    Fallback,
    ReactiveFallback,
    Parallel,
    IfThenElse,
    WhileDoElse,
    Inverter,
    ForceSuccess,
    ForceFailure,
    Repeat,
    RetryUntilSuccessful,
    KeepRunningUntilFailure,
    Timeout,
    Delay,
    AlwaysSuccess,
    AlwaysFailure,
    Sleep,
    CheckBool,
    CompareFloat,
    SetBool,
    SetFloat,
    Action,  // a registered action
};

struct BtBuiltin {
    std::string_view Name;
    BtNodeKind Kind;
    int MinChildren;
    int MaxChildren;  // -1: any number
    std::vector<PortDecl> Ports;
};

// The built-in node called `name`, or null.
const BtBuiltin* FindBuiltin(std::string_view name);

// Names that a tree file gives a meaning of their own and that no action may take.
bool IsReservedNodeName(std::string_view name);

enum class CompareOp : std::uint8_t { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual };

// "<", "<=", ">", ">=", "==", "!=" or their words "lt", "le", "gt", "ge", "eq", "ne".
bool ParseCompareOp(std::string_view text, CompareOp& out);

}  // namespace Engine
