#pragma once
// Buttons that fire one signal on their first press, for the life of the screen.

#include "platform/di/SignalBus.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"

namespace Screens {

template <class S>
void FireOnFirstPress(Engine::Component& screen, Engine::Ui::Button& button, Engine::SignalBus& bus) {
    screen.BindToLifetime(button.OnFirstClick().Subscribe([&bus](const Engine::Unit&) { bus.Fire<S>(); }));
}

}  // namespace Screens
