#pragma once

#include <string_view>

namespace App {

enum class StateType : int { Default = 0, EnterApp = 1, Game = 2 };

constexpr std::string_view ToString(StateType s) {
    switch (s) {
        case StateType::Default:
            return "Default";
        case StateType::EnterApp:
            return "EnterApp";
        case StateType::Game:
            return "Game";
    }
    return "Unknown";
}

}  // namespace App
