#pragma once
// The SDL window with its OpenGL ES 3.0 context. With `offscreen` it draws through SDL's
// offscreen video driver (no display needed); otherwise a real display is required.

#include <memory>
#include <string>

namespace Engine {

struct WindowOptions {
    std::string title = "Tamberlok";
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool offscreen = false;
    bool vsync = true;
};

class Window {
public:
    // Opens the window and makes its context current; null with `error` set on failure.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Size of the drawing surface in pixels.
    void DrawableSize(int& width, int& height) const;
    void Swap();
    [[nodiscard]] const std::string& VideoDriver() const { return _driver; }

private:
    Window() = default;
    void* _window = nullptr;
    void* _context = nullptr;
    std::string _driver;
};

}  // namespace Engine
