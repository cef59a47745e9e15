#pragma once
// Input from SDL's event queue for a real window: the mouse as the first touch, fingers,
// Escape or the Android back key, text entry, focus, minimise (as pause) and quit.

#include "platform/input/Input.h"

namespace Engine {

class SdlInput final : public IInputSource {
public:
    void Poll(Input& input, double realTime) override;

private:
    bool _mouseDown = false;
    bool _minimized = false;
    bool _textInput = false;
};

}  // namespace Engine
