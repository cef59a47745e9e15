#pragma once
// Draws a RenderScene through one camera with OpenGL ES 3.0 into the current context's
// framebuffer: the sky, opaque then cut-out geometry (instanced: one draw per mesh part
// and material state), the round shadows, transparent geometry back to front by render
// queue and distance, then particles, trails and text labels.

#include <memory>
#include <string>

#include "platform/render/Image.h"
#include "platform/render/OverlayBatch.h"

namespace Engine {

class RenderScene;
class Camera;

struct RenderStats {
    int drawCalls = 0;
    long long triangles = 0;
    int instances = 0;
    int overlayDrawCalls = 0;  // of the screen widgets, drawn after the scene
};

class Renderer {
public:
    // Needs a current GL context. Reads the programs from `shaderFolder` and bakes the
    // font; throws AssetError naming the file that is missing or bad.
    Renderer(const std::string& shaderFolder, const std::string& fontFile);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Draws one frame of `scene` as `camera` sees it into a viewport of that size in pixels;
    // with no camera only the clear colour is drawn.
    void Render(const RenderScene& scene, const Camera* camera, int width, int height);
    // Draws the screen widgets' quads over what is drawn so far.
    void DrawOverlay(const OverlayBatch& batch, int width, int height);
    [[nodiscard]] const RenderStats& Stats() const;
    // Waits until GL has carried out every command so far.
    void Finish() const;
    // Reads back the current framebuffer.
    [[nodiscard]] Image ReadPixels(int width, int height) const;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
