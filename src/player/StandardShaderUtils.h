#pragma once
// Switches a material between the four blend modes of the standard shader, and fades its
// opacity.

#include "platform/tween/Tween.h"

namespace Engine {
class GameObject;
class Material;
class TweenSystem;
}  // namespace Engine

namespace Player {

enum class BlendMode : int { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

class StandardShaderUtils {
public:
    static void ChangeRenderMode(Engine::Material& material, BlendMode blendMode);
    // Fades the material's alpha to `end` over `seconds`; the tween ends with `owner`, the
    // object whose renderer holds the material.
    static Engine::Tween FadeAlpha(Engine::TweenSystem& tweens, const Engine::GameObject& owner,
                                   Engine::Material& material, float end, float seconds);
};

}  // namespace Player
