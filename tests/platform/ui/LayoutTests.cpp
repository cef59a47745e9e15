#include <gtest/gtest.h>

#include <string>

#include "UiTestSupport.h"
#include "platform/base/Errors.h"
#include "platform/ui/Canvas.h"

namespace {

using Engine::Vector2;
using Engine::Ui::Rect;

struct LayoutCase {
    const char* name;
    const char* rect;  // RectTransform fields
    Rect expected;     // reference pixels: lower-left corner and size
};
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, PlacesTheRectangleInReferencePixels) {
    UiTest::Stage s;
    auto& hud = s.Hud(std::string(R"([{"name":"W","components":[{"type":"RectTransform",)") + GetParam().rect +
                      R"(},{"type":"Image"}]}])");
    const Rect r = s.RefRect(hud, "W");
    const Rect e = GetParam().expected;
    EXPECT_NEAR(r.min.x, e.min.x, 0.01F);
    EXPECT_NEAR(r.min.y, e.min.y, 0.01F);
    EXPECT_NEAR(r.size.x, e.size.x, 0.01F);
    EXPECT_NEAR(r.size.y, e.size.y, 0.01F);
}

INSTANTIATE_TEST_SUITE_P(
    Widgets, LayoutTable,
    ::testing::Values(
        LayoutCase{"Centre", R"("sizeDelta":[200,100])", {{440, 910}, {200, 100}}},
        LayoutCase{"CentreMoved", R"("sizeDelta":[200,100],"anchoredPosition":[10,-20])", {{450, 890}, {200, 100}}},
        LayoutCase{"TopLeftPreset",
                   R"("anchor":"top-left","sizeDelta":[300,120],"anchoredPosition":[48,-48])",
                   {{48, 1752}, {300, 120}}},
        LayoutCase{"BottomRightPivot",
                   R"("anchorMin":[1,0],"anchorMax":[1,0],"pivot":[1,0],"sizeDelta":[160,160])",
                   {{920, 0}, {160, 160}}},
        LayoutCase{"Stretch", R"("anchor":"stretch","sizeDelta":[0,0])", {{0, 0}, {1080, 1920}}},
        LayoutCase{"StretchWithOffsets",
                   R"("anchor":"stretch","offsetMin":[10,20],"offsetMax":[-30,-40])",
                   {{10, 20}, {1040, 1860}}},
        LayoutCase{"StretchTopBar",
                   R"("anchor":"stretch-top","sizeDelta":[-96,200],"anchoredPosition":[0,-48])",
                   {{48, 1672}, {984, 200}}},
        LayoutCase{"HalfAnchors",
                   R"("anchorMin":[0.25,0.5],"anchorMax":[0.75,0.5],"sizeDelta":[0,80])",
                   {{270, 920}, {540, 80}}}),
    [](const ::testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.name); });

TEST(WidgetLayout, ChildrenHangFromTheirParentsRectangle) {
    UiTest::Stage s;
    auto& hud = s.Hud(R"([{"name":"Panel","components":[{"type":"RectTransform","anchor":"bottom-left",
        "anchoredPosition":[100,100],"sizeDelta":[400,300]}],"children":[
        {"name":"Corner","components":[{"type":"RectTransform","anchor":"top-right","sizeDelta":[50,50]},
        {"type":"Image"}]}]}])");
    const Rect r = s.RefRect(hud, "Panel/Corner");
    EXPECT_NEAR(r.min.x, 450, 0.01F);
    EXPECT_NEAR(r.min.y, 350, 0.01F);
}

TEST(WidgetLayout, LocalAndAnchoredPositionsAreOneValue) {
    UiTest::Stage s;
    auto& hud = s.Hud(R"([{"name":"W","components":[{"type":"RectTransform","anchor":"top-left",
        "sizeDelta":[100,100]},{"type":"Image"}]}])");
    auto* r = s.Find(hud, "W").GetComponent<Engine::Ui::RectTransform>();
    r->SetAnchoredPosition({30, -40});
    // The anchor point of the top-left corner lies at (-540, 960) from the root's centre.
    EXPECT_FLOAT_EQ(r->LocalPosition().x, -510);
    EXPECT_FLOAT_EQ(r->LocalPosition().y, 920);
    r->SetLocalPosition({-500, 900, 0});
    EXPECT_FLOAT_EQ(r->AnchoredPosition().x, 40);
    EXPECT_FLOAT_EQ(r->AnchoredPosition().y, -60);
    // Moving the object's transform directly (a tween) is seen too.
    r->transform().SetLocalPosition({-540, 960, 0});
    EXPECT_FLOAT_EQ(r->AnchoredPosition().x, 0);
    EXPECT_FLOAT_EQ(r->OffsetMin().y, -100);
}

struct ScreenCase {
    const char* name;
    int width;
    int height;
    const char* canvas;
    float scale;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class ScalerTable : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScalerTable, ScalesTheReferenceOntoTheWindow) {
    UiTest::Stage s;
    auto& hud = s.Hud("[]", GetParam().width, GetParam().height, GetParam().canvas);
    const float scale = hud.GetComponent<Engine::Ui::Canvas>()->ScaleFor(static_cast<float>(GetParam().width),
                                                                         static_cast<float>(GetParam().height));
    EXPECT_NEAR(scale, GetParam().scale, 1e-4F);
}

INSTANTIATE_TEST_SUITE_P(Widgets, ScalerTable,
                         ::testing::Values(ScreenCase{"Phone916", 540, 960, "", 0.5F},
                                           ScreenCase{"Tall19_5MatchWidth", 540, 1170, "", 0.5F},
                                           ScreenCase{"Tall19_5MatchHeight", 540, 1170, R"(,"match":1)", 0.609375F},
                                           ScreenCase{"TabletExpand", 768, 1024, R"(,"expand":true)", 0.533333F},
                                           ScreenCase{"TabletHalfBlend", 768, 1024, R"(,"match":0.5)", 0.615840F},
                                           ScreenCase{"Tall9_21Expand", 540, 1260, R"(,"expand":true)", 0.5F}),
                         [](const ::testing::TestParamInfo<ScreenCase>& i) { return std::string(i.param.name); });

TEST(WidgetLayout, ExpandKeepsTheWholeReferenceOnATablet) {
    UiTest::Stage s;
    auto& hud = s.Hud(R"([{"name":"Top","components":[{"type":"RectTransform","anchor":"stretch-top",
        "sizeDelta":[0,100]},{"type":"Image"}]}])",
                      768, 1024, R"(,"expand":true)");
    const Rect r = s.RefRect(hud, "Top");
    // 1024 px high at 0.5333 is exactly 1920 reference pixels; the root is wider than 1080.
    EXPECT_NEAR(r.Max().y, 1920, 0.05F);
    EXPECT_NEAR(r.size.x, 1440, 0.05F);
}

TEST(WidgetLayout, SafeAreaKeepsItsChildrenOutOfTheNotch) {
    UiTest::Stage s;
    s.rt.runtime.Input().SetSafeArea({0, 66, 0, 34});  // window pixels of a 540 x 1170 phone
    auto& hud = s.Hud(R"([{"name":"Safe","components":[{"type":"RectTransform","anchor":"stretch","sizeDelta":[0,0]},
        {"type":"SafeArea"}],"children":[{"name":"Bar","components":[{"type":"RectTransform","anchor":"stretch-top",
        "sizeDelta":[0,100]},{"type":"Image"}]}]}])",
                      540, 1170);
    s.rt.Frames(1);
    const Rect r = s.RefRect(hud, "Safe/Bar");
    EXPECT_NEAR(r.Max().y, 2340 - 132, 0.05F);
    EXPECT_NEAR(s.RefRect(hud, "Safe").min.y, 68, 0.05F);
}

struct BadTemplate {
    const char* name;
    const char* component;
    const char* field;
};
void PrintTo(const BadTemplate& c, std::ostream* os) { *os << c.name; }

class BadWidgetTemplate : public ::testing::TestWithParam<BadTemplate> {};

TEST_P(BadWidgetTemplate, IsRefusedNamingFileObjectAndField) {
    UiTest::Stage s;
    const std::string text =
        std::string(R"({"name":"Screen","children":[{"name":"Play","components":[)") + GetParam().component + "]}]}";
    try {
        s.rt.runtime.Templates().AddFromText("BadScreen", text);
        s.rt.runtime.Templates().Instantiate("BadScreen");
        FAIL() << "accepted";
    } catch (const Engine::AssetError& e) {
        const std::string msg = e.what();
        EXPECT_NE(msg.find("BadScreen"), std::string::npos) << msg;
        EXPECT_NE(msg.find("Play"), std::string::npos) << msg;
        EXPECT_NE(msg.find(std::string("'") + GetParam().field + "'"), std::string::npos) << msg;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Widgets, BadWidgetTemplate,
    ::testing::Values(BadTemplate{"UnknownField", R"({"type":"Button","pressOfset":10})", "pressOfset"},
                      BadTemplate{"AnchorAboveOne", R"({"type":"RectTransform","anchorMax":[1.5,1]})", "anchorMax"},
                      BadTemplate{"NegativeAnchor", R"({"type":"RectTransform","anchorMin":[-0.1,0]})", "anchorMin"},
                      BadTemplate{"CrossedAnchors",
                                  R"({"type":"RectTransform","anchorMin":[0.8,0],"anchorMax":[0.2,1]})", "anchorMax"},
                      BadTemplate{"UnknownPreset", R"({"type":"RectTransform","anchor":"middle"})", "anchor"},
                      BadTemplate{"UnknownPicture", R"({"type":"Image","sprite":"no_such_picture"})", "sprite"},
                      BadTemplate{"BadFill", R"({"type":"Image","fillAmount":2})", "fillAmount"},
                      BadTemplate{"BadAlign", R"({"type":"Text","align":"middle"})", "align"},
                      BadTemplate{"TooBigOutline", R"({"type":"Text","outline":0.5})", "outline"}),
    [](const ::testing::TestParamInfo<BadTemplate>& i) { return std::string(i.param.name); });

}  // namespace
