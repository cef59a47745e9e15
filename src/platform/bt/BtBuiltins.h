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
    AsyncSequence,
    ReactiveSequence,
    Fallback,
    AsyncFallback,
    ReactiveFallback,
    Parallel,
    ParallelAll,
    IfThenElse,
    WhileDoElse,
    Switch,
    TryCatch,
    Inverter,
    ForceSuccess,
    ForceFailure,
    Repeat,
    RetryUntilSuccessful,
    KeepRunningUntilFailure,
    Timeout,
    Delay,
    RunOnce,
    Precondition,
    SkipUnlessUpdated,
    WaitValueUpdate,
    Loop,
    PassThrough,  // a subtree carrying pre or post conditions of its own
    AlwaysSuccess,
    AlwaysFailure,
    Sleep,
    Script,
    ScriptCondition,
    SetBlackboard,
    UnsetBlackboard,
    WasEntryUpdated,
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
    // Ports the tree builder reads itself (scripts, statuses, variables of any type); the
    // declarations then only name them.
    bool Special = false;
    int Cases = 0;                            // Switch2 to Switch6
    VariableType Item = VariableType::Float;  // what a Loop node hands its child
    // A helper of this runtime rather than of the standard set: a file that uses it must
    // declare it in its TreeNodesModel for the editors.
    bool Helper = false;
};

// The built-in node called `name`, or null.
const BtBuiltin* FindBuiltin(std::string_view name);

// Names that a tree file gives a meaning of their own and that no action may take.
bool IsReservedNodeName(std::string_view name);

// For a node of version 3 of the format that version 4 renamed or dropped: what to write
// instead; null for other names.
const char* Version3Replacement(std::string_view name);

enum class CompareOp : std::uint8_t { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual };

// "<", "<=", ">", ">=", "==", "!=" or their words "lt", "le", "gt", "ge", "eq", "ne".
bool ParseCompareOp(std::string_view text, CompareOp& out);

}  // namespace Engine
