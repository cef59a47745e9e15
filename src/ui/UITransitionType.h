#pragma once
// What a screen transition is asked to do.

#include <cstdint>
#include <string_view>

namespace UI {

enum class UITransitionType : std::int32_t { Default = 0, Show = 1, Hide = 2, Focus = 3, OutFocus = 4 };

// The value's name as written here ("Show"), for log lines.
constexpr std::string_view ToString(UITransitionType t) {
    switch (t) {
        case UITransitionType::Default:
            return "Default";
        case UITransitionType::Show:
            return "Show";
        case UITransitionType::Hide:
            return "Hide";
        case UITransitionType::Focus:
            return "Focus";
        case UITransitionType::OutFocus:
            return "OutFocus";
    }
    return "Unknown";
}

}  // namespace UI
