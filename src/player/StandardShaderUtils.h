#pragma once
// Switches a material between the four blend modes of the standard shader.

namespace Engine {
class Material;
}

namespace Player {

enum class BlendMode : int { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

class StandardShaderUtils {
public:
    static void ChangeRenderMode(Engine::Material& material, BlendMode blendMode);
};

}  // namespace Player
