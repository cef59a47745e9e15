#pragma once
// Fixed names of the game.

#include <string_view>

namespace Core {

struct StaticConfig {
    static constexpr std::string_view APP_SETTING = "AppConfig";
    static constexpr std::string_view SCENE_PRELOADER_NAME = "Preloader";
    static constexpr std::string_view SCENE_APPLICATION_NAME = "GameScene";
    // Nicknames for the rival bots, separated by commas.
    static const std::string_view NICKNAMES;
    static constexpr std::string_view BOTNAMES = "Timothy,Josh,Amber,Jane,Andrew,Ryan,Bob,Quincy,Thomas,Charles";
};

}  // namespace Core
