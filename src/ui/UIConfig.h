#pragma once
// Constants of the screen layer, and the HUD root that every screen and the backdrop hang
// from (set by UIManager::Reinstall from the scene object named "HUD").

#include <string_view>

#include "platform/scene/Handle.h"
#include "platform/ui/RectTransform.h"

namespace UI {

struct UIConfig {
    static constexpr std::string_view UI_MANAGER = "[ UI MANAGER ]";
    static constexpr std::string_view UI_MANAGER_TRANSIT = "[ UI MANAGER TRANSIT ]";
    // Base duration of every screen transition, in seconds.
    static inline float ACTION_TIME_SCREEN = 0.4F;
    // Backdrop opacity behind a screen that uses the backdrop.
    static constexpr float FADE_COLOR = 0.5F;
    static constexpr float FULL_COLOR = 1.0F;
    static constexpr float SUBSTRAT_FADE_TIME = 0.5F;
    static constexpr float SUBSTRAT_CLICK_WAIT = 3.0F;
    static constexpr int MAX_WINDOWS = 16;
    static constexpr int UNCNOWN_WINDOW_ID = -1;
    // The HUD root; reads as absent before the first Reinstall and once its object is gone.
    static inline Engine::Ref<Engine::Ui::RectTransform> HUD;
};

}  // namespace UI
