#include "platform/bt/BtBuiltins.h"

#include <array>
#include <utility>

namespace Engine {
namespace {

std::vector<BtBuiltin> MakeBuiltins() {
    using K = BtNodeKind;
    using T = PortType;
    const auto in = [](const char* n, T t) { return PortDecl::In(n, t); };
    const auto opt = [](const char* n, T t, const char* d) { return PortDecl::In(n, t, d); };
    const auto var = [](const char* n, T t) { return PortDecl::Var(n, t); };
    return {
        {"Sequence", K::Sequence, 1, -1, {}},
        {"SequenceWithMemory", K::SequenceWithMemory, 1, -1, {}},
        {"ReactiveSequence", K::ReactiveSequence, 1, -1, {}},
        {"Fallback", K::Fallback, 1, -1, {}},
        {"ReactiveFallback", K::ReactiveFallback, 1, -1, {}},
        {"Parallel", K::Parallel, 1, -1, {opt("success_count", T::Int, "-1"), opt("failure_count", T::Int, "1")}},
        {"IfThenElse", K::IfThenElse, 2, 3, {}},
        {"WhileDoElse", K::WhileDoElse, 2, 3, {}},
        {"Inverter", K::Inverter, 1, 1, {}},
        {"ForceSuccess", K::ForceSuccess, 1, 1, {}},
        {"ForceFailure", K::ForceFailure, 1, 1, {}},
        {"Repeat", K::Repeat, 1, 1, {in("num_cycles", T::Int)}},
        {"RetryUntilSuccessful", K::RetryUntilSuccessful, 1, 1, {in("num_attempts", T::Int)}},
        {"KeepRunningUntilFailure", K::KeepRunningUntilFailure, 1, 1, {}},
        {"Timeout", K::Timeout, 1, 1, {in("msec", T::Float)}},
        {"Delay", K::Delay, 1, 1, {in("delay_msec", T::Float)}},
        {"AlwaysSuccess", K::AlwaysSuccess, 0, 0, {}},
        {"AlwaysFailure", K::AlwaysFailure, 0, 0, {}},
        {"Sleep", K::Sleep, 0, 0, {in("msec", T::Float)}},
        {"CheckBool", K::CheckBool, 0, 0, {var("key", T::Bool), opt("value", T::Bool, "true")}},
        {"CompareFloat", K::CompareFloat, 0, 0, {var("key", T::Float), in("op", T::String), in("value", T::Float)}},
        {"SetBool", K::SetBool, 0, 0, {var("key", T::Bool), in("value", T::Bool)}},
        {"SetFloat", K::SetFloat, 0, 0, {var("key", T::Float), in("value", T::Float)}},
    };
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
        "root", "BehaviorTree", "SubTree", "TreeNodesModel", "Blackboard", "Action", "Condition", "Decorator"};
    for (std::string_view r : kReserved) {
        if (r == name) return true;
    }
    return name == "Control" || FindBuiltin(name) != nullptr;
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
