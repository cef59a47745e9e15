#pragma once
// What a behaviour-tree node answers when it is ticked.

#include <cstdint>

namespace Engine {

enum class NodeStatus : std::uint8_t {
    Idle,  // not ticked since it last finished or was halted; never returned by a tick
    Running,
    Success,
    Failure,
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
    }
    return "?";
}

}  // namespace Engine
