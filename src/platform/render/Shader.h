#pragma once
// The shaders a material can name. Each has its own render queue, which a material's queue
// of -1 stands for; the programs themselves live in the renderer.

#include <string_view>

namespace Engine {

enum class ShaderKind { Lit, Unlit };

struct Shader {
    std::string_view Name;
    ShaderKind Kind = ShaderKind::Lit;
    int RenderQueue = 2000;

    // A built-in shader by name ("Standard", "Unlit"); null when there is none.
    static const Shader* Find(std::string_view name);
    static const Shader& Standard();
};

// Render queues: opaque geometry, then cut-out, then transparent (sorted back to front).
namespace RenderQueue {
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
// First queue that is drawn back to front with depth writes as the material says.
inline constexpr int FirstSorted = 2501;
}  // namespace RenderQueue

}  // namespace Engine
