#include "platform/sdk/Haptics.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

namespace Engine {
namespace {
std::optional<bool>& Forced() {
    static std::optional<bool> forced;
    return forced;
}

std::optional<bool> FromEnvironment() {
    const char* value = std::getenv("TAMBERLOK_HAPTICS");
    if (value == nullptr) return std::nullopt;
    const std::string_view text(value);
    if (text == "1") return true;
    if (text == "0") return false;
    return std::nullopt;
}
}  // namespace

bool Haptics::IsSupported() {
    if (Forced()) return *Forced();
    if (const auto env = FromEnvironment()) return *env;
    static const bool device = QueryDevice();
    return device;
}

void Haptics::SetOverride(std::optional<bool> forced) { Forced() = forced; }

bool Haptics::QueryDevice() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return false;
    const bool found = SDL_NumHaptics() > 0;
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return found;
}

}  // namespace Engine
