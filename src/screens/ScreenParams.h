#pragma once
// Reading the boxed creation parameters of a screen.

#include <any>
#include <cstddef>

#include "core/DelayedCallback.h"

namespace Screens {

// Parameter `index` as an integer; `fallback` when it is missing or not an integer.
inline int IntParam(const Core::ObjectArray& param, std::size_t index, int fallback = 0) {
    if (index >= param.size()) return fallback;
    if (const int* v = std::any_cast<int>(&param[index])) return *v;
    return fallback;
}

}  // namespace Screens
