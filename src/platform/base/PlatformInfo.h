#pragma once
// What the game may ask about the device it runs on.

#include <string>

namespace Engine {

class PlatformInfo {
public:
    // Android or iPhone.
    static bool IsMobile();
    // The application's packaged data folder (the asset folder); set once at start-up.
    static const std::string& DataFolder();
    static void SetDataFolder(std::string folder);
};

}  // namespace Engine
