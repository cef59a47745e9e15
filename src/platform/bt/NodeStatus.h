#pragma once
// What a behaviour-tree node answers when it is ticked.

#include <cstdint>
#include <string_view>

namespace Engine {

enum class NodeStatus : std::uint8_t {
    Idle,  // not ticked since it last finished or was halted; never returned by a tick
    Running,
    Success,
    Failure,
    Skipped,  // a precondition kept the node from running; parents pass over it
};

constexpr const char* ToString(NodeStatus s) {
    switch (s) {
        case NodeStatus::Idle:
            return "IDLE";
        case NodeStatus::Running:
            return "RUNNING";
        case NodeStatus::Success:
            return "SUCCESS";
        case NodeStatus::Failure:
            return "FAILURE";
        case NodeStatus::Skipped:
            return "SKIPPED";
    }
    return "?";
}

// "SUCCESS", "FAILURE", "RUNNING", "SKIPPED" or "IDLE"; false for other text.
constexpr bool ParseStatus(std::string_view text, NodeStatus& out) {
    for (NodeStatus s :
         {NodeStatus::Idle, NodeStatus::Running, NodeStatus::Success, NodeStatus::Failure, NodeStatus::Skipped}) {
        if (text == ToString(s)) {
            out = s;
            return true;
        }
    }
    return false;
}

constexpr bool IsFinished(NodeStatus s) { return s == NodeStatus::Success || s == NodeStatus::Failure; }

}  // namespace Engine
