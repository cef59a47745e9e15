#include "platform/render/Graphics.h"

#include <cstdio>
#include <filesystem>

#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/di/Container.h"
#include "platform/host/ModuleHost.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderScene.h"
#include "platform/render/Window.h"
#include "platform/scene/World.h"
#include "platform/templates/ComponentRegistry.h"
#include "platform/time/Time.h"

#ifndef TAMBERLOK_GENERATED_ASSETS
#define TAMBERLOK_GENERATED_ASSETS "assets"
#endif

namespace Engine {

std::string Graphics::DefaultFontFile() {
    return std::string(TAMBERLOK_GENERATED_ASSETS) + "/fonts/DejaVuSans-Bold.ttf";
}

Graphics::Graphics(ModuleHost& host, RenderScene& scene, GraphicsOptions options)
    : _host(host), _scene(scene), _options(std::move(options)), _alive(std::make_shared<Graphics*>(this)) {}

std::unique_ptr<Graphics> Graphics::Create(ModuleHost& host, const GraphicsOptions& options) {
    auto* scene = host.GetWorld().TryGetSystem<RenderScene>();
    if (scene == nullptr) {
        Log::Error("Cannot draw: no RenderScene was made before the graphics");
        return nullptr;
    }
    std::string error;
    auto window = Window::Open(
        {options.title, options.width, options.height, options.fullscreen, options.offscreen, options.vsync}, error);
    if (!window) {
        Log::Error("Cannot open a window: " + error + ". Run with --headless to play without one.");
        return nullptr;
    }
    std::unique_ptr<Graphics> g(new Graphics(host, *scene, options));
    g->_window = std::move(window);
    const std::string shaders =
        options.shaderFolder.empty() ? host.Options().assetsDir + "/shaders" : options.shaderFolder;
    const std::string font = options.fontFile.empty() ? DefaultFontFile() : options.fontFile;
    try {
        g->_renderer = std::make_unique<Renderer>(shaders, font);
    } catch (const AssetError& e) {
        Log::Error(std::string("Cannot draw: ") + e.what());
        return nullptr;
    }
    if (options.installInput) {
        auto input = std::make_unique<SdlInput>();
        g->_input = input.get();
        host.SetInputSource(std::move(input));
    }
    g->_window->DrawableSize(g->_width, g->_height);
    host.Input().SetScreenSize(g->_width, g->_height);
    host.On(FramePhase::Render, [alive = g->_alive] {
        if (*alive != nullptr) (*alive)->DrawFrame();
    });
    return g;
}

Graphics::~Graphics() {
    *_alive = nullptr;
    if (_input != nullptr && _host.InputSource() == _input) _host.SetInputSource(nullptr);
    _renderer.reset();  // its GL objects go while the context is still there
}

void Graphics::Draw() {
    _window->DrawableSize(_width, _height);
    Input& in = _host.Input();
    if (in.ScreenWidth() != _width || in.ScreenHeight() != _height) in.SetScreenSize(_width, _height);
    _renderer->Render(_scene, _scene.MainCamera(), _width, _height);
    for (const auto& overlay : _overlays) overlay(_width, _height);
    if (_widgets != nullptr) _renderer->DrawOverlay(*_widgets, _width, _height);
}

void Graphics::DrawFrame() {
    Draw();
    MaybeWriteScreenshot();
    _window->Swap();
}

void Graphics::Finish() { _renderer->Finish(); }

Image Graphics::Snapshot() {
    Draw();
    return _renderer->ReadPixels(_width, _height);
}

void Graphics::MaybeWriteScreenshot() {
    const bool repeating = _options.screenshotEvery > 0.0;
    if ((_screenshotDone && !repeating) || !_screenshotError.empty() || _options.screenshotPath.empty()) return;
    const double due = _options.screenshotAt + _options.screenshotEvery * _screenshotCount;
    if (_host.Time().RealTime() + 1e-9 < due) return;
    std::string path = _options.screenshotPath;
    if (repeating) {
        std::filesystem::path p(path);
        char number[16];
        std::snprintf(number, sizeof number, "-%04d", _screenshotCount);
        path = (p.parent_path() / (p.stem().string() + number + p.extension().string())).string();
    }
    std::string error;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (_renderer->ReadPixels(_width, _height).SavePng(path, error)) {
        _screenshotDone = true;
        ++_screenshotCount;
        Log::Info("Screenshot written to " + path);
    } else {
        _screenshotError = error.empty() ? "cannot write " + path : error;
        Log::Error("Screenshot failed: " + _screenshotError);
    }
}

}  // namespace Engine
