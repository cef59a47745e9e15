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

}  // namespace

BtTreeInstance::BtTreeInstance(std::shared_ptr<const BtTree> tree, GameObject* owner)
    : _tree(std::move(tree)), _variables(_tree->Defaults()), _context(owner, _variables) {
    const std::vector<BtNode>& nodes = _tree->Nodes();
    _states.resize(nodes.size());
    _actions.resize(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const BtNode& n = nodes[i];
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

NodeStatus BtTreeInstance::TickNode(std::uint32_t i) {
    const BtNode& n = _tree->Node(i);
    NodeStatus r = NodeStatus::Failure;
    switch (n.Kind) {
        case BtNodeKind::Sequence:
            r = TickSequence(i, false);
            break;
        case BtNodeKind::SequenceWithMemory:
            r = TickSequence(i, true);
            break;
        case BtNodeKind::Fallback:
            r = TickFallback(i);
            break;
        case BtNodeKind::ReactiveSequence:
            r = TickReactive(i, NodeStatus::Failure);
            break;
        case BtNodeKind::ReactiveFallback:
            r = TickReactive(i, NodeStatus::Success);
            break;
        case BtNodeKind::Parallel:
            r = TickParallel(i);
            break;
        case BtNodeKind::IfThenElse:
            r = TickIfThenElse(i);
            break;
        case BtNodeKind::WhileDoElse:
            r = TickWhileDoElse(i);
            break;
        case BtNodeKind::Inverter:
            r = TickNode(_tree->Child(n, 0));
            if (r != NodeStatus::Running) r = r == NodeStatus::Success ? NodeStatus::Failure : NodeStatus::Success;
            break;
        case BtNodeKind::ForceSuccess:
        case BtNodeKind::ForceFailure:
            r = TickNode(_tree->Child(n, 0));
            if (r != NodeStatus::Running) {
                r = n.Kind == BtNodeKind::ForceSuccess ? NodeStatus::Success : NodeStatus::Failure;
            }
            break;
        case BtNodeKind::KeepRunningUntilFailure:
            r = TickNode(_tree->Child(n, 0));
            if (r == NodeStatus::Success) r = NodeStatus::Running;
            break;
        case BtNodeKind::Repeat:
            r = TickLoop(i, NodeStatus::Success);
            break;
        case BtNodeKind::RetryUntilSuccessful:
            r = TickLoop(i, NodeStatus::Failure);
            break;
        case BtNodeKind::Timeout:
        case BtNodeKind::Delay:
        case BtNodeKind::Sleep:
            r = TickTimed(i);
            break;
        case BtNodeKind::Action:
            r = TickAction(i);
            break;
        default:
            r = TickLeaf(n);
            break;
    }
    _states[i].Status = r;
    return r;
}

NodeStatus BtTreeInstance::TickSequence(std::uint32_t i, bool memory) {
    const BtNode& n = _tree->Node(i);
    NodeState& s = _states[i];
    while (s.Cursor < n.ChildCount) {
        const NodeStatus r = TickNode(_tree->Child(n, s.Cursor));
        if (r == NodeStatus::Running) return r;
        if (r == NodeStatus::Failure) {
            if (!memory) s.Cursor = 0;
            return r;
        }
        ++s.Cursor;
    }
    s.Cursor = 0;
    return NodeStatus::Success;
}

NodeStatus BtTreeInstance::TickFallback(std::uint32_t i) {
    const BtNode& n = _tree->Node(i);
    NodeState& s = _states[i];
    while (s.Cursor < n.ChildCount) {
        const NodeStatus r = TickNode(_tree->Child(n, s.Cursor));
        if (r == NodeStatus::Running) return r;
        if (r == NodeStatus::Success) {
            s.Cursor = 0;
            return r;
        }
        ++s.Cursor;
    }
    s.Cursor = 0;
    return NodeStatus::Failure;
}

NodeStatus BtTreeInstance::TickReactive(std::uint32_t i, NodeStatus stopOn) {
    const BtNode& n = _tree->Node(i);
    for (std::uint32_t k = 0; k < n.ChildCount; ++k) {
        const NodeStatus r = TickNode(_tree->Child(n, k));
        if (r == NodeStatus::Running || r == stopOn) {
            HaltChildren(i, k + 1);
            return r;
        }
    }
    return stopOn == NodeStatus::Success ? NodeStatus::Failure : NodeStatus::Success;
}

NodeStatus BtTreeInstance::TickParallel(std::uint32_t i) {
    const BtNode& n = _tree->Node(i);
    const std::int32_t needSuccess = ResolveCount(n.Count.Get(_variables), n.ChildCount);
    const std::int32_t needFailure = ResolveCount(n.Count2.Get(_variables), n.ChildCount);
    std::int32_t successes = 0;
    std::int32_t failures = 0;
    for (std::uint32_t k = 0; k < n.ChildCount; ++k) {
        const std::uint32_t c = _tree->Child(n, k);
        NodeStatus r = _states[c].Status;
        // A child that finished earlier in this round keeps its answer until the round ends.
        if (r == NodeStatus::Idle || r == NodeStatus::Running) r = TickNode(c);
        successes += r == NodeStatus::Success ? 1 : 0;
        failures += r == NodeStatus::Failure ? 1 : 0;
    }
    NodeStatus result = NodeStatus::Running;
    if (successes >= needSuccess) {
        result = NodeStatus::Success;
    } else if (failures >= needFailure || static_cast<std::int32_t>(n.ChildCount) - failures < needSuccess) {
        result = NodeStatus::Failure;
    }
    if (result != NodeStatus::Running) HaltChildren(i, 0);
    return result;
}

NodeStatus BtTreeInstance::TickIfThenElse(std::uint32_t i) {
    const BtNode& n = _tree->Node(i);
    NodeState& s = _states[i];
    if (s.Cursor == 0) {
        const NodeStatus c = TickNode(_tree->Child(n, 0));
        if (c == NodeStatus::Running) return c;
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
    if (c == NodeStatus::Running) return c;
    const std::uint32_t branch = c == NodeStatus::Success ? 1 : 2;
    const std::uint32_t other = 3 - branch;
    if (other < n.ChildCount) HaltNode(_tree->Child(n, other));
    if (branch >= n.ChildCount) return NodeStatus::Failure;
    return TickNode(_tree->Child(n, branch));
}

NodeStatus BtTreeInstance::TickLoop(std::uint32_t i, NodeStatus again) {
    const BtNode& n = _tree->Node(i);
    NodeState& s = _states[i];
    if (s.Status != NodeStatus::Running) {
        s.Count = 0;
        s.Target = n.Count.Get(_variables);
    }
    if (s.Target == 0) return again;
    const NodeStatus r = TickNode(_tree->Child(n, 0));
    if (r != again) return r;
    ++s.Count;
    return s.Target > 0 && s.Count >= s.Target ? again : NodeStatus::Running;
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

NodeStatus BtTreeInstance::TickLeaf(const BtNode& n) {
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
        default:
            return NodeStatus::Failure;  // AlwaysFailure
    }
}

void BtTreeInstance::HaltNode(std::uint32_t i) {
    NodeState& s = _states[i];
    if (s.Status == NodeStatus::Running) {
        const BtNode& n = _tree->Node(i);
        if (n.Kind == BtNodeKind::Action) {
            _actions[i]->Halt(_context);
        } else {
            for (std::uint32_t c : _tree->Children(n)) HaltNode(c);
        }
        s = NodeState{};
    }
    s.Status = NodeStatus::Idle;
}

void BtTreeInstance::HaltChildren(std::uint32_t i, std::uint32_t from) {
    const BtNode& n = _tree->Node(i);
    for (std::uint32_t k = from; k < n.ChildCount; ++k) HaltNode(_tree->Child(n, k));
}

}  // namespace Engine
