#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../render/RenderTestSupport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InstallUi.h"
#include "platform/ui/UiSystem.h"

namespace {

// Three plain fills on the edges and the middle of a root that keeps the whole reference.
constexpr const char* kLayout = R"({"name":"HUD","components":[{"type":"Canvas","expand":true}],"children":[
  {"name":"TopLeft","components":[{"type":"RectTransform","anchor":"top-left","anchoredPosition":[48,-48],
    "sizeDelta":[200,100]},{"type":"Image","color":"#FF0000"}]},
  {"name":"BottomRight","components":[{"type":"RectTransform","anchor":"bottom-right","anchoredPosition":[-48,48],
    "sizeDelta":[200,100]},{"type":"Image","color":"#0000FF"}]},
  {"name":"Middle","components":[{"type":"RectTransform","sizeDelta":[300,300]},
    {"type":"Image","sprite":"panel","imageType":"sliced","color":"#00FF00"}],
    "children":[{"name":"Label","components":[{"type":"RectTransform","anchor":"stretch","sizeDelta":[0,0]},
    {"type":"Text","text":"<color=#FFFFFF>OK</color>","fontSize":110,"color":"#000000"}]}]}]})";

struct ScreenCase {
    const char* name;
    int width;
    int height;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class WidgetPixels : public ::testing::TestWithParam<ScreenCase> {};

bool Near(Engine::Pixel p, int r, int g, int b) {
    return std::abs(p.r - r) < 40 && std::abs(p.g - g) < 40 && std::abs(p.b - b) < 40;
}

TEST_P(WidgetPixels, WidgetsLandWhereTheLayoutPutsThemInOneDrawCall) {
    RenderTest::Stage stage;
    Engine::Ui::UiSystem& ui = Engine::Ui::InstallUi(stage.rt.runtime);
    const int w = GetParam().width;
    const int h = GetParam().height;
    REQUIRE_GL(stage, w, h);
    stage.graphics->SetWidgetBatch(&ui.Batch());
    stage.rt.runtime.Templates().AddFromText("PixelHud", kLayout);
    Engine::GameObject& hud = stage.rt.runtime.Templates().Instantiate("PixelHud", {.name = "HUD"});
    stage.rt.Frames(2);
    const Engine::Image shot = stage.graphics->Snapshot();
    EXPECT_EQ(stage.graphics->Stats().overlayDrawCalls, 1);
    const float s = hud.GetComponent<Engine::Ui::Canvas>()->ScaleFor(static_cast<float>(w), static_cast<float>(h));
    const float refW = static_cast<float>(w) / s;
    const float refH = static_cast<float>(h) / s;
    auto at = [&](float refX, float refY) {
        return shot.AtScreen(static_cast<int>(refX * s), static_cast<int>(refY * s));
    };
    // Inside each widget, and just outside its corner.
    EXPECT_TRUE(Near(at(148, refH - 98), 255, 0, 0));
    EXPECT_FALSE(Near(at(40, refH - 40), 255, 0, 0));
    EXPECT_TRUE(Near(at(refW - 148, 98), 0, 0, 255));
    EXPECT_FALSE(Near(at(refW - 40, 40), 0, 0, 255));
    EXPECT_TRUE(Near(at(refW / 2 - 130, refH / 2), 0, 255, 0));
    // The rounded corner of the panel is not filled; the white tag colours the label.
    EXPECT_FALSE(Near(at(refW / 2 - 148, refH / 2 + 148), 0, 255, 0));
    bool white = false;
    for (int dx = -60; dx <= 60 && !white; dx += 2)
        white = Near(at(refW / 2 + static_cast<float>(dx), refH / 2), 255, 255, 255);
    EXPECT_TRUE(white);
}

INSTANTIATE_TEST_SUITE_P(Widgets, WidgetPixels,
                         ::testing::Values(ScreenCase{"Phone540x960", 540, 960}, ScreenCase{"Tall540x1170", 540, 1170},
                                           ScreenCase{"Tablet768x1024", 768, 1024}),
                         [](const ::testing::TestParamInfo<ScreenCase>& i) { return std::string(i.param.name); });

}  // namespace
