#pragma once
// A headless runtime with the widget layer, and a helper that builds a widget tree under a
// 1080 x 1920 root from template text.

#include <gtest/gtest.h>

#include <string>

#include "platform/scene/GameObject.h"
#include "platform/ui/InstallUi.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/HeadlessRuntime.h"

namespace UiTest {

struct Stage {
    TestSupport::HeadlessRuntime rt{Options()};
    Engine::Ui::UiSystem& ui = Engine::Ui::InstallUi(rt.runtime);

    static Engine::RuntimeOptions Options() {
        Engine::RuntimeOptions o;
        o.assetsDir = TAMBERLOK_ASSETS;
        return o;
    }
    // A root named "HUD" with the given children (JSON array text), screen w x h pixels.
    Engine::GameObject& Hud(const std::string& children, int w = 1080, int h = 1920, const std::string& canvas = "") {
        rt.runtime.Input().SetScreenSize(w, h);
        rt.runtime.Templates().AddFromText("TestHud", R"({"name":"HUD","components":[{"type":"Canvas")" + canvas +
                                                          R"(}],"children":)" + children + "}");
        Engine::GameObject& hud = rt.runtime.Templates().Instantiate("TestHud");
        rt.Frames(1);
        return hud;
    }
    Engine::GameObject& Find(Engine::GameObject& root, const std::string& path) {
        Engine::Transform* t = root.Transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->Owner();
    }
    Engine::Ui::Rect RefRect(Engine::GameObject& root, const std::string& path) {
        return ui.ReferenceRect(*Find(root, path).GetComponent<Engine::Ui::RectTransform>());
    }
    // A touch down and up at a window point over the next frames.
    void Tap(Engine::Vector2 p) {
        rt.runtime.Input().BeginFrame();
        rt.runtime.Input().TouchDown(p);
        ui.ProcessInput();
        rt.runtime.Input().TouchUp(p);
        ui.ProcessInput();
    }
};

}  // namespace UiTest
