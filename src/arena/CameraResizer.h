#pragma once
// Fits the main camera's orthographic size to narrow screens: a screen narrower than 9:16
// shows the same width as a 9:16 one.

#include "platform/scene/Component.h"

namespace Engine {
class Input;
}  // namespace Engine

namespace Arena {

class CameraResizer : public Engine::Component {
public:
    static constexpr float kReferenceAspect = 0.5625F;
    static constexpr float kReferenceSize = 6.0F;

    void Construct(Engine::Input* input) { _input = input; }
    void Start() override;

    // The orthographic size for a screen of `width` x `height` pixels.
    [[nodiscard]] static float SizeFor(int width, int height);

private:
    Engine::Input* _input = nullptr;
};

}  // namespace Arena
