#include "platform/bt/BtTreeInstance.h"

#include "platform/base/Errors.h"
#include "platform/bt/BtNodeRegistry.h"

namespace Engine {
namespace {

bool Compare(float a, CompareOp op, float b) {
    switch (op) {
        case CompareOp::Less:
            return a < b;
        case CompareOp::LessEqual:
            return a <= b;
        case CompareOp::Greater:
            return a > b;
        case CompareOp::GreaterEqual:
            return a >= b;
        case CompareOp::Equal:
            return a == b;
        case CompareOp::NotEqual:
            return a != b;
    }
    return false;
}

// Counts written against the children: negative ones count back from their number.
std::int32_t ResolveCount(std::int32_t n, std::uint32_t children) {
    const auto total = static_cast<std::int32_t>(children);
    const std::int32_t resolved = n < 0 ? total + n + 1 : n;
    return resolved < 1 ? 1 : (resolved > total ? total : resolved);
}

// SetBlackboard: the source variable's value, or the literal, into the output variable.
void CopyInto(Blackboard& vars, const BtNode& n) {
    const bool fromVariable = n.Key2 >= 0;
    switch (n.KeyType) {
        case VariableType::Float:
            vars.SetFloatAt(n.Key, fromVariable ? vars.FloatAt(n.Key2) : n.Value.F);
            break;
        case VariableType::Bool:
            vars.SetBoolAt(n.Key, fromVariable ? vars.BoolAt(n.Key2) : n.Value.B);
            break;
        case VariableType::Vector3:
            vars.SetVector3At(n.Key, fromVariable ? vars.Vector3At(n.Key2) : n.Value.V);
            break;
        case VariableType::String:
            if (fromVariable && n.Key2 == n.Key) {
                vars.SetStringAt(n.Key, std::string(vars.StringAt(n.Key2)));
            } else {
                vars.SetStringAt(n.Key, fromVariable ? vars.StringAt(n.Key2) : n.Value.S);
            }
            break;
    }
}

}  // namespace

BtTreeInstance::BtTreeInstance(std::shared_ptr<const BtTree> tree, GameObject* owner)
    : _tree(std::move(tree)), _variables(_tree->Defaults()), _context(owner, _variables) {
    const std::vector<BtNode>& nodes = _tree->Nodes();
    _states.resize(nodes.size());
    _actions.resize(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const BtNode& n = nodes[i];
        for (std::int32_t slot : _tree->Reads(n)) _variables.WatchAt(slot);
        if (n.Kind != BtNodeKind::Action) continue;
        _actions[i] = n.Action->Make();
        if (!_actions[i]) throw AssertionError(_tree->Where(n) + ": the factory of " + n.TypeName + " made nothing");
        _actions[i]->Setup(BtPortReader(n.Ports, n.TypeName, _tree->Where(n)), _context);
    }
}

BtTreeInstance::~BtTreeInstance() = default;

NodeStatus BtTreeInstance::Tick(float deltaTime) {
    if (_ticking) throw AssertionError(_tree->File() + ": a tree was ticked from inside its own tick");
    _context._deltaTime = deltaTime;
    _context._time += deltaTime;
    _ticking = true;
    NodeStatus r = NodeStatus::Failure;
    try {
        r = TickNode(0);
    } catch (...) {
        _ticking = false;
        throw;
    }
    _ticking = false;
    if (_haltAfterTick) {
        _haltAfterTick = false;
        HaltNode(0);
    }
    return r;
}

void BtTreeInstance::Halt() {
    // Halting under the running tick would leave its callers writing states into reset nodes.
    if (_ticking) {
        _haltAfterTick = true;
        return;
    }
    HaltNode(0);
}

NodeStatus BtTreeInstance::TickChain(std::uint32_t i, const BtNode& n) {
    // A Sequence stops at a failure, a Fallback at a success; s.Count holds the children skipped.
    const bool fallback = n.Kind == BtNodeKind::Fallback || n.Kind == BtNodeKind::AsyncFallback;
    const NodeStatus stopOn = fallback ? NodeStatus::Success : NodeStatus::Failure;
    const bool memory = n.Kind == BtNodeKind::SequenceWithMemory;
    const bool async = n.Kind == BtNodeKind::AsyncSequence || n.Kind == BtNodeKind::AsyncFallback;
    NodeState& s = _states[i];
    while (s.Cursor < n.ChildCount) {
        const std::uint32_t child = _tree->Child(n, s.Cursor);
        const bool resumed = async && _states[child].Status == NodeStatus::Running;
        const NodeStatus r = TickNode(child);
        if (r == NodeStatus::Running) return r;
        if (r == stopOn) {
            if (!memory) s.Cursor = 0;
            s.Count = 0;
            return r;
        }
        if (r == NodeStatus::Skipped) ++s.Count;
        ++s.Cursor;
        if (async && r != NodeStatus::Skipped && !resumed && s.Cursor < n.ChildCount) return NodeStatus::Running;
    }
    const bool allSkipped = s.Count == static_cast<std::int32_t>(n.ChildCount);
    s.Cursor = 0;
    s.Count = 0;
    if (allSkipped) return NodeStatus::Skipped;
    return stopOn == NodeStatus::Failure ? NodeStatus::Success : NodeStatus::Failure;
}

NodeStatus BtTreeInstance::Run(std::uint32_t i, const BtNode& n) {
    NodeStatus r = NodeStatus::Failure;
    switch (n.Kind) {
        case BtNodeKind::Sequence:
        case BtNodeKind::SequenceWithMemory:
        case BtNodeKind::AsyncSequence:
        case BtNodeKind::Fallback:
        case BtNodeKind::AsyncFallback:
            return TickChain(i, n);
        case BtNodeKind::ReactiveSequence:
            return TickReactive(i, NodeStatus::Failure);
        case BtNodeKind::ReactiveFallback:
            return TickReactive(i, NodeStatus::Success);
        case BtNodeKind::Parallel:
            return TickParallel(i);
        case BtNodeKind::ParallelAll:
            return TickParallelAll(i);
        case BtNodeKind::IfThenElse:
            return TickIfThenElse(i);
        case BtNodeKind::WhileDoElse:
            return TickWhileDoElse(i);
        case BtNodeKind::Switch:
            return TickSwitch(i);
        case BtNodeKind::TryCatch:
            return TickTryCatch(i);
        case BtNodeKind::Inverter:
            r = TickNode(_tree->Child(n, 0));
            if (IsFinished(r)) r = r == NodeStatus::Success ? NodeStatus::Failure : NodeStatus::Success;
            return r;
        case BtNodeKind::ForceSuccess:
        case BtNodeKind::ForceFailure:
            r = TickNode(_tree->Child(n, 0));
            if (IsFinished(r)) r = n.Kind == BtNodeKind::ForceSuccess ? NodeStatus::Success : NodeStatus::Failure;
            return r;
        case BtNodeKind::KeepRunningUntilFailure:
            r = TickNode(_tree->Child(n, 0));
            return r == NodeStatus::Success ? NodeStatus::Running : r;
        case BtNodeKind::PassThrough:
            return TickNode(_tree->Child(n, 0));
        case BtNodeKind::Repeat:
            return TickLoop(i, NodeStatus::Success);
        case BtNodeKind::RetryUntilSuccessful:
            return TickLoop(i, NodeStatus::Failure);
        case BtNodeKind::RunOnce:
            return TickRunOnce(i);
        case BtNodeKind::Precondition:
            return TickPrecondition(i);
        case BtNodeKind::SkipUnlessUpdated:
        case BtNodeKind::WaitValueUpdate:
            return TickUpdated(i);
        case BtNodeKind::Loop:
            return TickQueue(i);
        case BtNodeKind::Timeout:
        case BtNodeKind::Delay:
        case BtNodeKind::Sleep:
            return TickTimed(i);
        case BtNodeKind::Action:
            return TickAction(i);
        default:
            return TickLeaf(i, n);
    }
}

NodeStatus BtTreeInstance::TickNode(std::uint32_t i) {
    const BtNode& n = _tree->Node(i);
    if ((n.Guard & _variables.UnsetBits()) != 0) return TickGuarded(i, n);
    const NodeStatus r = Run(i, n);
    _states[i].Status = r;
    return r;
}

inline int BtTreeInstance::Evaluate(const BtNode& n, BtCondition c, bool& truth) {
    const std::int32_t script = n.Conditions[static_cast<std::size_t>(c)];
    if (script < 0) return -1;
    return _tree->Script(script).Check(_variables, truth) ? 1 : 0;
}

inline bool BtTreeInstance::PreConditions(std::uint32_t i, const BtNode& n, NodeStatus& result) {
    bool truth = false;
    if (_states[i].Status == NodeStatus::Running) {
        const int held = Evaluate(n, BtCondition::While, truth);
        if (held < 0 || (held > 0 && truth)) return false;
        HaltNode(i);
        result = held == 0 ? NodeStatus::Failure : NodeStatus::Skipped;
        return true;
    }
    static constexpr std::pair<BtCondition, NodeStatus> kChecks[] = {{BtCondition::FailureIf, NodeStatus::Failure},
                                                                     {BtCondition::SuccessIf, NodeStatus::Success},
                                                                     {BtCondition::SkipIf, NodeStatus::Skipped}};
    for (const auto& [c, answer] : kChecks) {
        const int held = Evaluate(n, c, truth);
        if (held < 0 || (held > 0 && !truth)) continue;
        result = held == 0 ? NodeStatus::Failure : answer;  // a script that failed fails the node
        return true;
    }
    const int held = Evaluate(n, BtCondition::While, truth);
    if (held < 0 || (held > 0 && truth)) return false;
    result = held == 0 ? NodeStatus::Failure : NodeStatus::Skipped;
    return true;
}

NodeStatus BtTreeInstance::TickGuarded(std::uint32_t i, const BtNode& n) {
    NodeStatus r = NodeStatus::Failure;
    if (n.HasPre && PreConditions(i, n, r)) {
        _states[i].Status = r;
        if (n.HasPost) PostConditions(n, r);
        return r;
    }
    if ((n.Guard & _variables.UnsetBits() & ~Blackboard::kAlwaysBit) != 0 && ReadsUnset(n)) {
        // An input holds no value: the node cannot do its work.
        HaltNode(i);
        r = NodeStatus::Failure;
    } else {
        r = Run(i, n);
    }
    _states[i].Status = r;
    if (n.HasPost) PostConditions(n, r);
    return r;
}

bool BtTreeInstance::ReadsUnset(const BtNode& n) const {
    for (std::int32_t slot : _tree->Reads(n)) {
        if (!_variables.IsSetAt(slot)) return true;
    }
    return false;
}

void BtTreeInstance::PostConditions(const BtNode& n, NodeStatus result) {
    if (!IsFinished(result)) return;
    const auto run = [&](BtCondition c) {
        const std::int32_t script = n.Conditions[static_cast<std::size_t>(c)];
        if (script < 0) return;
        ScriptValue ignored;
        (void)_tree->Script(script).Run(_variables, ignored);
    };
    run(result == NodeStatus::Success ? BtCondition::OnSuccess : BtCondition::OnFailure);
    run(BtCondition::Post);
}

NodeStatus BtTreeInstance::TickReactive(std::uint32_t i, NodeStatus stopOn) {
    const BtNode& n = _tree->Node(i);
    std::uint32_t skipped = 0;
    for (std::uint32_t k = 0; k < n.ChildCount; ++k) {
        const NodeStatus r = TickNode(_tree->Child(n, k));
        if (r == NodeStatus::Running || r == stopOn) {
            HaltChildren(i, k + 1);
            return r;
        }
        skipped += r == NodeStatus::Skipped ? 1 : 0;
    }
    if (skipped == n.ChildCount) return NodeStatus::Skipped;
    return stopOn == NodeStatus::Success ? NodeStatus::Failure : NodeStatus::Success;
}

NodeStatus BtTreeInstance::TickParallel(std::uint32_t i) {
    const BtNode& n = _tree->Node(i);
    NodeState& s = _states[i];
    const std::int32_t written = n.Count.Get(_variables);
    const std::int32_t needSuccess = ResolveCount(written, n.ChildCount);
    const std::int32_t needFailure = ResolveCount(n.Count2.Get(_variables), n.ChildCount);
    const auto children = static_cast<std::int32_t>(n.ChildCount);
    std::int32_t skipped = 0;
    // s.Count: children that succeeded this round; s.Target: children that failed. The
    // answer can change only when a child finishes, and it is given at once.
    for (std::uint32_t k = 0; k < n.ChildCount; ++k) {
        const std::uint32_t c = _tree->Child(n, k);
        if (IsFinished(_states[c].Status)) continue;
        const NodeStatus r = TickNode(c);
        if (r == NodeStatus::Running) continue;
        s.Count += r == NodeStatus::Success ? 1 : 0;
        s.Target += r == NodeStatus::Failure ? 1 : 0;
        skipped += r == NodeStatus::Skipped ? 1 : 0;
        NodeStatus result = NodeStatus::Running;
        if (s.Count >= needSuccess || (written < 0 && s.Count + skipped >= needSuccess)) {
            result = NodeStatus::Success;
        } else if (children - s.Target < needSuccess || s.Target >= needFailure) {
            result = NodeStatus::Failure;
        }
        if (result != NodeStatus::Running) {
            HaltChildren(i, 0);
            s.Count = 0;
            s.Target = 0;
            return result;
        }
    }
    return skipped == children ? NodeStatus::Skipped : NodeStatus::Running;
}

NodeStatus BtTreeInstance::TickParallelAll(std::uint32_t i) {
    const BtNode& n = _tree->Node(i);
    const std::int32_t maxFailures = ResolveCount(n.Count.Get(_variables), n.ChildCount);
    std::int32_t failures = 0;
    std::uint32_t finished = 0;
    std::uint32_t skipped = 0;
    for (std::uint32_t k = 0; k < n.ChildCount; ++k) {
        const std::uint32_t c = _tree->Child(n, k);
        NodeStatus r = _states[c].Status;
        if (!IsFinished(r)) r = TickNode(c);
        failures += r == NodeStatus::Failure ? 1 : 0;
        finished += r != NodeStatus::Running ? 1 : 0;
        skipped += r == NodeStatus::Skipped ? 1 : 0;
    }
    if (finished < n.ChildCount) return NodeStatus::Running;
    HaltChildren(i, 0);
    if (skipped == n.ChildCount) return NodeStatus::Skipped;
    return failures >= maxFailures ? NodeStatus::Failure : NodeStatus::Success;
}

NodeStatus BtTreeInstance::TickIfThenElse(std::uint32_t i) {
    const BtNode& n = _tree->Node(i);
    NodeState& s = _states[i];
    if (s.Cursor == 0) {
        const NodeStatus c = TickNode(_tree->Child(n, 0));
        if (c == NodeStatus::Running || c == NodeStatus::Skipped) return c;
        if (c == NodeStatus::Failure && n.ChildCount < 3) return c;
        s.Cursor = c == NodeStatus::Success ? 1 : 2;
    }
    const NodeStatus r = TickNode(_tree->Child(n, s.Cursor));
    if (r != NodeStatus::Running) s.Cursor = 0;
    return r;
}

NodeStatus BtTreeInstance::TickWhileDoElse(std::uint32_t i) {
    const BtNode& n = _tree->Node(i);
    const NodeStatus c = TickNode(_tree->Child(n, 0));
    if (c == NodeStatus::Running || c == NodeStatus::Skipped) return c;
    const std::uint32_t branch = c == NodeStatus::Success ? 1 : 2;
    const std::uint32_t other = 3 - branch;
    if (other < n.ChildCount) HaltNode(_tree->Child(n, other));
    if (branch >= n.ChildCount) return NodeStatus::Failure;
    return TickNode(_tree->Child(n, branch));
}

bool BtTreeInstance::SwitchCaseMatches(const BtNode& n, const PortValue& c) const {
    switch (n.KeyType) {
        case VariableType::Float:
            return _variables.FloatAt(n.Key) == c.F;
        case VariableType::Bool:
            return _variables.BoolAt(n.Key) == c.B;
        case VariableType::String:
            return _variables.StringAt(n.Key) == c.S;
        case VariableType::Vector3:
            break;
    }
    return false;
}

NodeStatus BtTreeInstance::TickSwitch(std::uint32_t i) {
    const BtNode& n = _tree->Node(i);
    NodeState& s = _states[i];
    std::uint32_t branch = n.ChildCount - 1;  // the default
    if (_variables.IsSetAt(n.Key)) {
        const std::span<const PortValue> cases = _tree->Literals(n);
        for (std::uint32_t k = 0; k < cases.size(); ++k) {
            if (SwitchCaseMatches(n, cases[k])) {
                branch = k;
                break;
            }
        }
    }
    // s.Cursor: the running branch + 1.
    if (s.Cursor != 0 && s.Cursor - 1 != branch) HaltNode(_tree->Child(n, s.Cursor - 1));
    const NodeStatus r = TickNode(_tree->Child(n, branch));
    s.Cursor = r == NodeStatus::Running ? branch + 1 : 0;
    return r;
}

NodeStatus BtTreeInstance::TickTryCatch(std::uint32_t i) {
    const BtNode& n = _tree->Node(i);
    NodeState& s = _states[i];
    const std::uint32_t tries = n.ChildCount - 1;
    // s.Count: 1 while the last child (the catch) runs.
    if (s.Count == 0) {
        while (s.Cursor < tries) {
            const NodeStatus r = TickNode(_tree->Child(n, s.Cursor));
            if (r == NodeStatus::Running) return r;
            if (r == NodeStatus::Failure) {
                s.Count = 1;
                break;
            }
            ++s.Cursor;
        }
        if (s.Count == 0) {
            s.Cursor = 0;
            return NodeStatus::Success;
        }
    }
    const NodeStatus r = TickNode(_tree->Child(n, tries));
    if (r == NodeStatus::Running) return r;
    s.Cursor = 0;
    s.Count = 0;
    return NodeStatus::Failure;
}

NodeStatus BtTreeInstance::TickLoop(std::uint32_t i, NodeStatus again) {
    const BtNode& n = _tree->Node(i);
    NodeState& s = _states[i];
    if (s.Status != NodeStatus::Running) {
        s.Count = 0;
        s.Target = n.Count.Get(_variables);
    }
    if (s.Target == 0) return again;
    const std::uint32_t child = _tree->Child(n, 0);
    for (;;) {
        const bool resumed = _states[child].Status == NodeStatus::Running;
        const NodeStatus r = TickNode(child);
        if (r != again) return r;  // Running, Skipped, or the result that ends the loop
        ++s.Count;
        if (s.Target > 0 && s.Count >= s.Target) return again;
        // A cycle that finished at once hands the tick back, so an endless loop cannot stall.
        if (!resumed) return NodeStatus::Running;
    }
}

NodeStatus BtTreeInstance::TickRunOnce(std::uint32_t i) {
    const BtNode& n = _tree->Node(i);
    NodeState& s = _states[i];
    // s.Seen: 1 once the child finished, its answer in s.Target; kept across halts.
    if (s.Seen != 0) return n.Flag.Get(_variables) ? NodeStatus::Skipped : static_cast<NodeStatus>(s.Target);
    const NodeStatus r = TickNode(_tree->Child(n, 0));
    if (IsFinished(r)) {
        s.Seen = 1;
        s.Target = static_cast<std::int32_t>(r);
    }
    return r;
}

NodeStatus BtTreeInstance::TickPrecondition(std::uint32_t i) {
    const BtNode& n = _tree->Node(i);
    const std::uint32_t child = _tree->Child(n, 0);
    bool truth = false;
    if (!_tree->Script(n.Script).Check(_variables, truth)) {
        HaltNode(child);
        return NodeStatus::Failure;
    }
    if (!truth) {
        HaltNode(child);
        return n.Else;
    }
    return TickNode(child);
}

NodeStatus BtTreeInstance::TickUpdated(std::uint32_t i) {
    const BtNode& n = _tree->Node(i);
    NodeState& s = _states[i];
    // s.Cursor: 1 while the child runs, so that it finishes without a new update.
    if (s.Cursor == 0) {
        const std::uint32_t updates = _variables.UpdatesAt(n.Key);
        if (updates == s.Seen) return n.Kind == BtNodeKind::WaitValueUpdate ? NodeStatus::Running : NodeStatus::Skipped;
        s.Seen = updates;
    }
    const NodeStatus r = TickNode(_tree->Child(n, 0));
    s.Cursor = r == NodeStatus::Running ? 1 : 0;
    return r;
}

bool BtTreeInstance::NextQueueItem(std::uint32_t i, const BtNode& n) {
    NodeState& s = _states[i];
    if (n.Key < 0) {
        const std::span<const PortValue> items = _tree->Literals(n);
        if (s.Count >= static_cast<std::int32_t>(items.size())) return false;
        const PortValue& v = items[static_cast<std::size_t>(s.Count++)];
        if (n.Key2 >= 0) {
            if (n.KeyType == VariableType::Float) _variables.SetFloatAt(n.Key2, v.F);
            if (n.KeyType == VariableType::Bool) _variables.SetBoolAt(n.Key2, v.B);
            if (n.KeyType == VariableType::String) _variables.SetStringAt(n.Key2, v.S);
        }
        return true;
    }
    if (!_variables.IsSetAt(n.Key)) return false;
    const std::string& queue = _variables.StringAt(n.Key);
    const std::size_t start = queue.find_first_not_of(" \t;");
    if (start == std::string::npos) return false;
    const std::size_t cut = queue.find(';', start);
    std::string_view item = std::string_view(queue).substr(start, cut == std::string::npos ? cut : cut - start);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
    bool ok = true;
    if (n.Key2 >= 0) {
        PortValue v;
        if (n.KeyType == VariableType::Float)
            ok = ParseLiteral(item, v.F) && (_variables.SetFloatAt(n.Key2, v.F), true);
        if (n.KeyType == VariableType::Bool) ok = ParseLiteral(item, v.B) && (_variables.SetBoolAt(n.Key2, v.B), true);
        if (n.KeyType == VariableType::String) _variables.SetStringAt(n.Key2, item);
    }
    _variables.EraseStringFrontAt(n.Key, cut == std::string::npos ? queue.size() : cut + 1);
    return ok;
}

NodeStatus BtTreeInstance::TickQueue(std::uint32_t i) {
    const BtNode& n = _tree->Node(i);
    NodeState& s = _states[i];
    if (s.Status != NodeStatus::Running) {
        s.Count = 0;
        s.Cursor = 0;
    }
    // s.Cursor: 1 while the child runs on the item it was given.
    if (s.Cursor == 0 && !NextQueueItem(i, n)) return n.Else;
    const NodeStatus r = TickNode(_tree->Child(n, 0));
    s.Cursor = r == NodeStatus::Running ? 1 : 0;
    return r == NodeStatus::Failure ? r : NodeStatus::Running;
}

bool BtTreeInstance::Elapsed(const NodeState& s, const BtNode& n) const {
    // The tolerance keeps a whole number of frames from falling a rounding error short.
    return _context._time - s.Since + 1e-6 >= static_cast<double>(n.Millis.Get(_variables)) / 1000.0;
}

NodeStatus BtTreeInstance::TickTimed(std::uint32_t i) {
    const BtNode& n = _tree->Node(i);
    NodeState& s = _states[i];
    if (s.Status != NodeStatus::Running) {
        s.Since = _context._time;
        s.Cursor = 0;
    }
    if (n.Kind == BtNodeKind::Sleep) return Elapsed(s, n) ? NodeStatus::Success : NodeStatus::Running;
    const std::uint32_t child = _tree->Child(n, 0);
    if (n.Kind == BtNodeKind::Timeout) {
        if (!Elapsed(s, n)) return TickNode(child);
        HaltNode(child);
        return NodeStatus::Failure;
    }
    if (s.Cursor == 0) {
        if (!Elapsed(s, n)) return NodeStatus::Running;
        s.Cursor = 1;
    }
    return TickNode(child);
}

NodeStatus BtTreeInstance::TickAction(std::uint32_t i) {
    BtAction& a = *_actions[i];
    const NodeStatus r = _states[i].Status == NodeStatus::Running ? a.Tick(_context) : a.Start(_context);
    if (r == NodeStatus::Idle) {
        const BtNode& n = _tree->Node(i);
        throw AssertionError(_tree->Where(n) + ": action " + n.TypeName + " answered IDLE");
    }
    return r;
}

NodeStatus BtTreeInstance::TickLeaf(std::uint32_t i, const BtNode& n) {
    const auto result = [](bool ok) { return ok ? NodeStatus::Success : NodeStatus::Failure; };
    switch (n.Kind) {
        case BtNodeKind::AlwaysSuccess:
            return NodeStatus::Success;
        case BtNodeKind::CheckBool:
            return result(_variables.BoolAt(n.Key) == n.BoolValue.Get(_variables));
        case BtNodeKind::CompareFloat:
            return result(Compare(_variables.FloatAt(n.Key), n.Op, n.FloatValue.Get(_variables)));
        case BtNodeKind::SetBool:
            _variables.SetBoolAt(n.Key, n.BoolValue.Get(_variables));
            return NodeStatus::Success;
        case BtNodeKind::SetFloat:
            _variables.SetFloatAt(n.Key, n.FloatValue.Get(_variables));
            return NodeStatus::Success;
        case BtNodeKind::AlwaysFailure:
            return NodeStatus::Failure;
        default:
            return TickBlackboardLeaf(i, n);
    }
}

NodeStatus BtTreeInstance::TickBlackboardLeaf(std::uint32_t i, const BtNode& n) {
    const auto result = [](bool ok) { return ok ? NodeStatus::Success : NodeStatus::Failure; };
    switch (n.Kind) {
        case BtNodeKind::Script: {
            ScriptValue ignored;
            return result(_tree->Script(n.Script).Run(_variables, ignored));
        }
        case BtNodeKind::ScriptCondition: {
            bool truth = false;
            return result(_tree->Script(n.Script).Check(_variables, truth) && truth);
        }
        case BtNodeKind::SetBlackboard:
            CopyInto(_variables, n);
            return NodeStatus::Success;
        case BtNodeKind::UnsetBlackboard:
            _variables.UnsetAt(n.Key);
            return NodeStatus::Success;
        case BtNodeKind::WasEntryUpdated: {
            NodeState& s = _states[i];
            const std::uint32_t updates = _variables.UpdatesAt(n.Key);
            const bool changed = updates != s.Seen;
            s.Seen = updates;
            return result(changed);
        }
        default:
            return NodeStatus::Failure;
    }
}

void BtTreeInstance::HaltNode(std::uint32_t i) {
    NodeState& s = _states[i];
    if (s.Status == NodeStatus::Running) {
        const BtNode& n = _tree->Node(i);
        if (n.Kind == BtNodeKind::Action) {
            _actions[i]->Halt(_context);
        } else {
            if (n.Kind == BtNodeKind::TryCatch && s.Count == 0 && n.Flag.Get(_variables)) {
                HaltChildren(i, 0);
                const std::uint32_t handler = _tree->Child(n, n.ChildCount - 1);
                if (TickNode(handler) == NodeStatus::Running) HaltNode(handler);
            }
            for (std::uint32_t c : _tree->Children(n)) HaltNode(c);
        }
        const std::uint32_t seen = s.Seen;
        s = NodeState{};
        s.Seen = seen;
        if (n.HasPost) {
            const std::int32_t script = n.Conditions[static_cast<std::size_t>(BtCondition::OnHalted)];
            ScriptValue ignored;
            if (script >= 0) (void)_tree->Script(script).Run(_variables, ignored);
        }
    }
    s.Status = NodeStatus::Idle;
}

void BtTreeInstance::HaltChildren(std::uint32_t i, std::uint32_t from) {
    const BtNode& n = _tree->Node(i);
    for (std::uint32_t k = from; k < n.ChildCount; ++k) HaltNode(_tree->Child(n, k));
}

}  // namespace Engine
