#pragma once
// A runtime and, for tests that look at pixels, an offscreen window drawn by Mesa's software GL.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/render/Graphics.h"
#include "platform/render/RenderScene.h"
#include "support/HeadlessRuntime.h"

namespace RenderTest {

inline Engine::RuntimeOptions Options() {
    Engine::RuntimeOptions o;
    o.assetsDir = TAMBERLOK_ASSETS;
    return o;
}

inline std::string ReadText(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline bool InCi() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::string(ci) == "true";
}

struct Stage {
    TestSupport::HeadlessRuntime rt{Options()};
    std::unique_ptr<Engine::Graphics> graphics;
    bool realWindow = false;  // a window on the display (Xvfb) instead of the offscreen driver

    // Opens an offscreen window; false when this machine cannot make a GL context at all.
    bool Open(int width = 540, int height = 960, Engine::GraphicsOptions o = {}) {
        o.width = width;
        o.height = height;
        o.offscreen = !realWindow;
        o.vsync = false;
        o.installInput = false;
        graphics = Engine::Graphics::Create(rt.runtime, o);
        return graphics != nullptr;
    }
    // Loads the demo scene with its templates and runs its first frame.
    void LoadDemo() {
        rt.runtime.Templates().LoadFolder(std::string(TAMBERLOK_ASSETS) + "/templates/demo");
        rt.runtime.Templates().Validate();
        rt.runtime.Scenes().AddSceneFromText("Demo", ReadText(std::string(TAMBERLOK_ASSETS) + "/scenes/Demo.json"));
        rt.runtime.Scenes().LoadSceneAsync("Demo", Engine::LoadSceneMode::Single);
        rt.Frames(1);
    }
    ~Stage() { graphics.reset(); }
};

// Skips (outside CI) or fails (in CI) when no GL context could be made.
#define REQUIRE_GL(stage, ...)                                                      \
    do {                                                                            \
        if (!(stage).Open(__VA_ARGS__)) {                                           \
            if (RenderTest::InCi()) FAIL() << "no GL context in CI";                \
            GTEST_SKIP() << "no OpenGL ES 3.0 context can be made on this machine"; \
        }                                                                           \
    } while (false)

}  // namespace RenderTest
