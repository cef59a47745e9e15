#pragma once
// The kinds of screen; only Default, FullScreenPanel and BasePopUp are reported by the bases.

#include <cstdint>

namespace UI {

enum class UIType : std::int32_t {
    Default = 0,
    Preloader = 1,
    LoadSpiner = 2,
    LoadScreen = 3,
    FullScreenPanel = 4,
    TimePopUp = 5,
    BasePopUp = 6,
    Notofocation = 7,
    LeftPopUp = 8,
    RightPopUp = 9,
    DownPopUp = 10,
    UpPopUp = 11,
};

}  // namespace UI
