#include "platform/bt/BtBuiltins.h"

#include <array>
#include <string>
#include <utility>

namespace Engine {
namespace {

BtBuiltin SwitchNode(std::string_view name, int cases) {
    std::vector<PortDecl> ports = {PortDecl::In("variable", PortType::String)};
    for (int k = 1; k <= cases; ++k) ports.push_back(PortDecl::In("case_" + std::to_string(k), PortType::String));
    return {name, BtNodeKind::Switch, cases + 1, cases + 1, std::move(ports), true, cases};
}

BtBuiltin LoopNode(std::string_view name, VariableType item, PortType port) {
    return {name,
            BtNodeKind::Loop,
            1,
            1,
            {PortDecl::In("queue", PortType::String), PortDecl::In("if_empty", PortType::String, "SUCCESS"),
             PortDecl::Var("value", port, false)},
            true,
            0,
            item};
}

std::vector<BtBuiltin> MakeBuiltins() {
    using K = BtNodeKind;
    using T = PortType;
    const auto in = [](const char* n, T t) { return PortDecl::In(n, t); };
    const auto opt = [](const char* n, T t, const char* d) { return PortDecl::In(n, t, d); };
    const auto var = [](const char* n, T t) { return PortDecl::Var(n, t); };
    const auto text = [](const char* n) { return PortDecl::In(n, T::String); };
    std::vector<BtBuiltin> all = {
        {"Sequence", K::Sequence, 1, -1, {}},
        {"SequenceWithMemory", K::SequenceWithMemory, 1, -1, {}},
        {"AsyncSequence", K::AsyncSequence, 1, -1, {}},
        {"ReactiveSequence", K::ReactiveSequence, 1, -1, {}},
        {"Fallback", K::Fallback, 1, -1, {}},
        {"AsyncFallback", K::AsyncFallback, 1, -1, {}},
        {"ReactiveFallback", K::ReactiveFallback, 1, -1, {}},
        {"Parallel", K::Parallel, 1, -1, {opt("success_count", T::Int, "-1"), opt("failure_count", T::Int, "1")}},
        {"ParallelAll", K::ParallelAll, 1, -1, {opt("max_failures", T::Int, "1")}},
        {"IfThenElse", K::IfThenElse, 2, 3, {}},
        {"WhileDoElse", K::WhileDoElse, 2, 3, {}},
        {"TryCatch", K::TryCatch, 2, -1, {opt("catch_on_halt", T::Bool, "false")}},
        {"Inverter", K::Inverter, 1, 1, {}},
        {"ForceSuccess", K::ForceSuccess, 1, 1, {}},
        {"ForceFailure", K::ForceFailure, 1, 1, {}},
        {"Repeat", K::Repeat, 1, 1, {in("num_cycles", T::Int)}},
        {"RetryUntilSuccessful", K::RetryUntilSuccessful, 1, 1, {in("num_attempts", T::Int)}},
        {"KeepRunningUntilFailure", K::KeepRunningUntilFailure, 1, 1, {}},
        {"Timeout", K::Timeout, 1, 1, {in("msec", T::Float)}},
        {"Delay", K::Delay, 1, 1, {in("delay_msec", T::Float)}},
        {"RunOnce", K::RunOnce, 1, 1, {opt("then_skip", T::Bool, "true")}},
        {"Precondition", K::Precondition, 1, 1, {text("if"), PortDecl::In("else", T::String, "FAILURE")}, true},
        {"SkipUnlessUpdated", K::SkipUnlessUpdated, 1, 1, {text("entry")}, true},
        {"WaitValueUpdate", K::WaitValueUpdate, 1, 1, {text("entry")}, true},
        {"AlwaysSuccess", K::AlwaysSuccess, 0, 0, {}},
        {"AlwaysFailure", K::AlwaysFailure, 0, 0, {}},
        {"Sleep", K::Sleep, 0, 0, {in("msec", T::Float)}},
        {"Script", K::Script, 0, 0, {text("code")}, true},
        {"ScriptCondition", K::ScriptCondition, 0, 0, {text("code")}, true},
        {"SetBlackboard", K::SetBlackboard, 0, 0, {text("value"), text("output_key")}, true},
        {"UnsetBlackboard", K::UnsetBlackboard, 0, 0, {text("key")}, true},
        {"WasEntryUpdated", K::WasEntryUpdated, 0, 0, {text("entry")}, true},
        {"CheckBool", K::CheckBool, 0, 0, {var("key", T::Bool), opt("value", T::Bool, "true")}, false, 0, {}, true},
        {"CompareFloat",
         K::CompareFloat,
         0,
         0,
         {var("key", T::Float), in("op", T::String), in("value", T::Float)},
         false,
         0,
         {},
         true},
        {"SetBool", K::SetBool, 0, 0, {var("key", T::Bool), in("value", T::Bool)}, false, 0, {}, true},
        {"SetFloat", K::SetFloat, 0, 0, {var("key", T::Float), in("value", T::Float)}, false, 0, {}, true},
    };
    for (int cases = 2; cases <= 6; ++cases) {
        static constexpr std::array<std::string_view, 7> kNames = {"",        "",        "Switch2", "Switch3",
                                                                   "Switch4", "Switch5", "Switch6"};
        all.push_back(SwitchNode(kNames[static_cast<std::size_t>(cases)], cases));
    }
    all.push_back(LoopNode("LoopInt", VariableType::Float, T::Int));
    all.push_back(LoopNode("LoopDouble", VariableType::Float, T::Float));
    all.push_back(LoopNode("LoopBool", VariableType::Bool, T::Bool));
    all.push_back(LoopNode("LoopString", VariableType::String, T::String));
    return all;
}

}  // namespace

const BtBuiltin* FindBuiltin(std::string_view name) {
    static const std::vector<BtBuiltin> builtins = MakeBuiltins();
    for (const BtBuiltin& b : builtins) {
        if (b.Name == name) return &b;
    }
    return nullptr;
}

bool IsReservedNodeName(std::string_view name) {
    static constexpr std::array<std::string_view, 8> kReserved = {
        "root", "BehaviorTree", "SubTree", "TreeNodesModel", "include", "Action", "Condition", "Decorator"};
    for (std::string_view r : kReserved) {
        if (r == name) return true;
    }
    return name == "Control" || name == "Blackboard" || FindBuiltin(name) != nullptr;
}

const char* Version3Replacement(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, const char*>, 8> kOld = {{
        {"SequenceStar", "SequenceWithMemory"},
        {"ReactiveFallbackStar", "ReactiveFallback"},
        {"FallbackStar", "Fallback"},
        {"BlackboardCheckInt", "ScriptCondition or the _skipIf/_successIf conditions"},
        {"BlackboardCheckDouble", "ScriptCondition or the _skipIf/_successIf conditions"},
        {"BlackboardCheckString", "ScriptCondition or the _skipIf/_successIf conditions"},
        {"SubTreePlus", "SubTree (with _autoremap)"},
        {"BlackboardPrecondition", "Precondition"},
    }};
    for (const auto& [old, now] : kOld) {
        if (old == name) return now;
    }
    return nullptr;
}

bool ParseCompareOp(std::string_view text, CompareOp& out) {
    static constexpr std::array<std::pair<std::string_view, CompareOp>, 12> kOps = {{
        {"<", CompareOp::Less},
        {"lt", CompareOp::Less},
        {"<=", CompareOp::LessEqual},
        {"le", CompareOp::LessEqual},
        {">", CompareOp::Greater},
        {"gt", CompareOp::Greater},
        {">=", CompareOp::GreaterEqual},
        {"ge", CompareOp::GreaterEqual},
        {"==", CompareOp::Equal},
        {"eq", CompareOp::Equal},
        {"!=", CompareOp::NotEqual},
        {"ne", CompareOp::NotEqual},
    }};
    for (const auto& [t, op] : kOps) {
        if (t == text) {
            out = op;
            return true;
        }
    }
    return false;
}

}  // namespace Engine
