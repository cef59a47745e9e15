#pragma once
// The category labels that open every diagnostic line.

#include <string_view>

namespace Core {

struct LogCategory {
    static constexpr std::string_view APP_MANAGER = "[ APP MANAGER ]";
    static constexpr std::string_view STATE_MACHINE = "[ STATE MACHINE ]";
    static constexpr std::string_view START_APP_CONTROLLER = "[ START APP CONTROLLER ]";
    static constexpr std::string_view SCENE_LOADER = "[ SCENE LOADER ]";
    static constexpr std::string_view LOAD_SOURCE = "[ LOAD SOURCE ]";
    static constexpr std::string_view UI_MANAGER_TRANSIT = "[ UI MANAGER TRANSIT ]";
};

}  // namespace Core
