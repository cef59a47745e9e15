#include "platform/base/PlatformInfo.h"

#include <SDL.h>

#include <string_view>

namespace Engine {
namespace {
std::string& Folder() {
    static std::string folder = "assets";
    return folder;
}
}  // namespace

bool PlatformInfo::IsMobile() {
    const std::string_view name = SDL_GetPlatform();
    return name == "Android" || name == "iOS";
}

const std::string& PlatformInfo::DataFolder() { return Folder(); }

void PlatformInfo::SetDataFolder(std::string folder) { Folder() = std::move(folder); }

}  // namespace Engine
