#pragma once
// The screen orientation a screen asks for when it initialises.

#include <cstdint>

namespace UI {

enum class UIOrientationType : std::int32_t { DEFAULT = 0, PORTREAT = 1, LANSCAPE = 2 };

}  // namespace UI
