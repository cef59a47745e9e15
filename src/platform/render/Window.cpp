#include "platform/render/Window.h"

#include <SDL.h>

#include <cstring>

namespace Engine {
namespace {

void SetContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    if (options.offscreen) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video device (") + SDL_GetError() + ")";
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver != nullptr ? driver : "";
    // Without a display SDL falls back to drivers that show nothing; a player would see no window.
    if (!options.offscreen && (name == "offscreen" || name == "dummy" || name.empty())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display is available (video driver '" + name + "')";
        return nullptr;
    }
    SetContextAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
    if (w == nullptr) {
        error = std::string("the window could not be created (") + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (c == nullptr) {
        error = std::string("no OpenGL ES 3.0 context (") + SDL_GetError() + ")";
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w, c);
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    std::unique_ptr<Window> win(new Window());
    win->_window = w;
    win->_context = c;
    win->_driver = name;
    return win;
}

Window::~Window() {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(_window), &width, &height);
}

void Window::Swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(_window)); }

}  // namespace Engine
