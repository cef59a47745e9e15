#pragma once
// Input from SDL's event queue for a real window: the mouse as the first touch, fingers,
// Escape, the Android back key or a controller's back button as the back key, the arrow keys,
// WASD and a game controller's left stick as a direction, Space or the controller's A as the
// action button, text entry, focus, minimise (as pause) and quit.

#include <vector>

#include "platform/input/Input.h"

namespace Engine {

class SdlInput final : public IInputSource {
public:
    SdlInput();
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void Poll(Input& input, double realTime) override;
    // Stick deflections below this fraction of full travel count as centred.
    static constexpr float kStickDeadZone = 0.25F;
    enum class Key { Left, Right, Down, Up };
    void OpenController(int deviceIndex);
    void CloseController(int instanceId);

private:
    [[nodiscard]] Vector2 StickDirection() const;
    [[nodiscard]] Vector2 KeyDirection() const;

    bool _mouseDown = false;
    bool _minimized = false;
    bool _textInput = false;
    bool _subsystem = false;
    bool _keys[4] = {false, false, false, false};
    std::vector<int> _controllers;  // instance ids of the open game controllers
};

}  // namespace Engine
