#pragma once
// Drawing for a run with a window: opens the SDL window (portrait by default, resizable,
// vsync) with its OpenGL ES 3.0 context, installs SDL input, keeps Input's screen size in
// step with the window, draws the RenderScene through its main camera in the Render phase
// of every frame, and writes a screenshot when the run reaches the asked time.
//
//   auto graphics = Engine::Graphics::Create(host, options);   // after the Runtime is made
//   if (!graphics) return 1;                   // the reason is already logged
//
// Destroy it before the Runtime.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Image.h"
#include "platform/render/Renderer.h"

namespace Engine {

class ModuleHost;
class RenderScene;
class Window;

struct GraphicsOptions {
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool offscreen = false;  // SDL's offscreen driver: draws with no display
    bool vsync = true;
    bool installInput = true;    // replace the runtime's input source with SDL's
    std::string screenshotPath;  // written once the run's real time reaches screenshotAt
    double screenshotAt = 0.0;   // seconds
    // When positive, a numbered screenshot every this many seconds from screenshotAt on
    // ("shot.png" becomes "shot-0000.png", "shot-0001.png", ...).
    double screenshotEvery = 0.0;
    std::string shaderFolder;  // default: <assets>/shaders
    std::string fontFile;      // default: the font the build copies into its assets
    std::string title = "Tamberlok";
};

class Graphics {
public:
    // Null when the window, the context or an asset cannot be had; one error line says why
    // (and, without a display, points to --headless).
    static std::unique_ptr<Graphics> Create(ModuleHost& host, const GraphicsOptions& options);
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    ~Graphics();

    // Draws the frame and shows it (the Render phase calls this).
    void DrawFrame();
    // Draws the scene as it is now and reads the pixels back, without showing them.
    [[nodiscard]] Image Snapshot();
    [[nodiscard]] const RenderStats& Stats() const { return _renderer->Stats(); }
    // Adds drawing done after the scene each frame (the screen widgets), given the surface size;
    // it sets whatever GL state it needs.
    void AddOverlay(std::function<void(int width, int height)> draw) { _overlays.push_back(std::move(draw)); }
    // The screen widgets' batch, drawn after the scene and the overlays every frame (null: none).
    void SetWidgetBatch(const OverlayBatch* batch) { _widgets = batch; }
    // Waits until everything asked of GL so far is drawn (for timing).
    void Finish();
    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }
    [[nodiscard]] bool ScreenshotWritten() const { return _screenshotDone; }
    // Why the asked screenshot could not be written (empty while none failed).
    [[nodiscard]] const std::string& ScreenshotError() const { return _screenshotError; }

    // The font file the build copies into its generated assets.
    static std::string DefaultFontFile();

private:
    Graphics(ModuleHost& host, RenderScene& scene, GraphicsOptions options);
    void Draw();
    void MaybeWriteScreenshot();

    ModuleHost& _host;
    RenderScene& _scene;
    GraphicsOptions _options;
    std::unique_ptr<Window> _window;
    std::unique_ptr<Renderer> _renderer;
    std::shared_ptr<Graphics*> _alive;
    std::vector<std::function<void(int, int)>> _overlays;
    const OverlayBatch* _widgets = nullptr;
    void* _input = nullptr;
    int _width = 0;
    int _height = 0;
    bool _screenshotDone = false;
    int _screenshotCount = 0;
    std::string _screenshotError;
};

}  // namespace Engine
