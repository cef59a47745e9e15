#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "support/AllocationCounter.h"

namespace {

using Engine::Vector2;

// Two overlapping buttons (B drawn above A), a slider and a text field, on a 540 x 960 window.
constexpr const char* kScreen = R"([{"name":"Screen","components":[{"type":"RectTransform","anchor":"stretch",
  "sizeDelta":[0,0]}],"children":[
  {"name":"A","components":[{"type":"RectTransform","sizeDelta":[400,200]},{"type":"Image"},{"type":"Button"}]},
  {"name":"B","components":[{"type":"RectTransform","sizeDelta":[200,200],"anchoredPosition":[100,0]},
    {"type":"Image"},{"type":"Button"}]},
  {"name":"Bar","components":[{"type":"RectTransform","sizeDelta":[800,60],"anchoredPosition":[0,-500]},
    {"type":"Image"},{"type":"Slider","min":0,"max":10,"value":5}],
    "children":[{"name":"Fill","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[0.5,1],
    "sizeDelta":[0,0]},{"type":"Image"}]}]},
  {"name":"Field","components":[{"type":"RectTransform","sizeDelta":[800,100],"anchoredPosition":[0,500]},
    {"type":"Image"},{"type":"InputField","characterLimit":5}],
    "children":[{"name":"Text","components":[{"type":"RectTransform","anchor":"stretch","sizeDelta":[0,0]},
    {"type":"Text"}]}]}]}])";

struct Fixture {
    UiTest::Stage s;
    Engine::GameObject& hud = s.Hud(kScreen, 540, 960);
    Engine::Ui::Button& a = *s.Find(hud, "Screen/A").GetComponent<Engine::Ui::Button>();
    Engine::Ui::Button& b = *s.Find(hud, "Screen/B").GetComponent<Engine::Ui::Button>();
    int aClicks = 0;
    int bClicks = 0;
    Fixture() {
        a.OnClick().Subscribe([this](const Engine::Unit&) { ++aClicks; });
        b.OnClick().Subscribe([this](const Engine::Unit&) { ++bClicks; });
    }
    // Window pixels of a reference point (the root is 1080 x 1920 at scale 0.5).
    static Vector2 At(float refX, float refY) { return {refX * 0.5F, refY * 0.5F}; }
};

TEST(WidgetControls, TheTopmostControlTakesTheTouchAndTheJoystickNeverSeesIt) {
    Fixture f;
    Engine::Input& in = f.s.rt.runtime.Input();
    in.BeginFrame();
    in.TouchDown(Fixture::At(640, 960));  // where B covers A
    f.s.ui.ProcessInput();
    EXPECT_EQ(in.TouchCount(), 0);
    EXPECT_EQ(in.RawTouchCount(), 1);
    in.BeginFrame();
    in.TouchUp(Fixture::At(640, 960));
    f.s.ui.ProcessInput();
    EXPECT_EQ(f.bClicks, 1);
    EXPECT_EQ(f.aClicks, 0);
    f.s.Tap(Fixture::At(380, 960));  // A alone
    EXPECT_EQ(f.aClicks, 1);
    // Empty screen: the touch stays the game's.
    in.BeginFrame();
    in.TouchDown(Fixture::At(540, 200));
    f.s.ui.ProcessInput();
    EXPECT_EQ(in.TouchCount(), 1);
}

TEST(WidgetControls, APressThatLeavesTheButtonDoesNotClick) {
    Fixture f;
    Engine::Input& in = f.s.rt.runtime.Input();
    in.BeginFrame();
    in.TouchDown(Fixture::At(380, 960));
    f.s.ui.ProcessInput();
    EXPECT_TRUE(f.a.IsPressed());
    in.BeginFrame();
    in.TouchMove(Fixture::At(380, 300));
    f.s.ui.ProcessInput();
    EXPECT_FALSE(f.a.IsPressed());
    in.BeginFrame();
    in.TouchUp(Fixture::At(380, 300));
    f.s.ui.ProcessInput();
    EXPECT_EQ(f.aClicks, 0);
}

TEST(WidgetControls, FirstPressOnlyFormFiresOnce) {
    Fixture f;
    int first = 0;
    f.a.OnFirstClick().Subscribe([&](const Engine::Unit&) { ++first; });
    f.s.Tap(Fixture::At(380, 960));
    f.s.Tap(Fixture::At(380, 960));
    EXPECT_TRUE(f.a.Press());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(f.aClicks, 3);
}

struct GateCase {
    const char* name;
    float alpha;
    bool groupInteractable;
    bool buttonInteractable;
    bool clicks;
    bool takesTouch;
};
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

class ControlGates : public ::testing::TestWithParam<GateCase> {};

TEST_P(ControlGates, GroupAlphaAndInteractableDecideWhatReacts) {
    Fixture f;
    auto& group = f.s.Find(f.hud, "Screen").AddComponent<Engine::Ui::CanvasGroup>();
    group.SetAlpha(GetParam().alpha);
    group.SetInteractable(GetParam().groupInteractable);
    f.a.SetInteractable(GetParam().buttonInteractable);
    f.s.rt.Frames(1);
    Engine::Input& in = f.s.rt.runtime.Input();
    in.BeginFrame();
    in.TouchDown(Fixture::At(380, 960));
    f.s.ui.ProcessInput();
    EXPECT_EQ(in.TouchCount() == 0, GetParam().takesTouch);
    in.BeginFrame();
    in.TouchUp(Fixture::At(380, 960));
    f.s.ui.ProcessInput();
    EXPECT_EQ(f.aClicks == 1, GetParam().clicks);
    EXPECT_EQ(f.a.Press(), GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(Widgets, ControlGates,
                         ::testing::Values(GateCase{"Open", 1, true, true, true, true},
                                           GateCase{"HalfAlpha", 0.5F, true, true, true, true},
                                           GateCase{"ZeroAlphaTakesNoInput", 0, true, true, false, false},
                                           GateCase{"GroupNotInteractable", 1, false, true, false, true},
                                           GateCase{"ButtonDisabled", 1, true, false, false, true}),
                         [](const ::testing::TestParamInfo<GateCase>& i) { return std::string(i.param.name); });

TEST(WidgetControls, SliderFollowsTheDragAndMovesItsFill) {
    Fixture f;
    auto& slider = *f.s.Find(f.hud, "Screen/Bar").GetComponent<Engine::Ui::Slider>();
    float seen = -1;
    slider.OnValueChanged().Subscribe([&](const float& v) { seen = v; });
    f.s.Tap(Fixture::At(140 + 600, 460));  // three quarters along the 800 px bar
    EXPECT_NEAR(slider.Value(), 7.5F, 0.02F);
    EXPECT_NEAR(seen, 7.5F, 0.02F);
    f.s.rt.Frames(1);
    EXPECT_NEAR(f.s.RefRect(f.hud, "Screen/Bar/Fill").size.x, 600, 2);
    slider.SetInteractable(false);
    f.s.Tap(Fixture::At(140, 460));
    EXPECT_NEAR(slider.Value(), 7.5F, 0.02F);
}

TEST(WidgetControls, SliderReportsItsValueOnceWhenTheDragEnds) {
    Fixture f;
    auto& slider = *f.s.Find(f.hud, "Screen/Bar").GetComponent<Engine::Ui::Slider>();
    std::vector<float> changes;
    std::vector<float> releases;
    slider.OnValueChanged().Subscribe([&](const float& v) { changes.push_back(v); });
    slider.OnRelease().Subscribe([&](const float& v) { releases.push_back(v); });
    Engine::Input& in = f.s.rt.runtime.Input();
    auto step = [&](auto touch, float refX) {
        in.BeginFrame();
        (in.*touch)(Fixture::At(refX, 460), 0);
        f.s.ui.ProcessInput();
    };
    step(&Engine::Input::TouchDown, 140 + 200);  // a quarter along the 800 px bar
    step(&Engine::Input::TouchMove, 140 + 400);
    step(&Engine::Input::TouchMove, 140 + 600);
    EXPECT_EQ(changes.size(), 3U);
    EXPECT_TRUE(releases.empty()) << "the finger is still down";
    step(&Engine::Input::TouchUp, 140 + 600);
    ASSERT_EQ(releases.size(), 1U);
    EXPECT_NEAR(releases[0], 7.5F, 0.02F);
    slider.SetInteractable(false);
    step(&Engine::Input::TouchDown, 140 + 200);
    step(&Engine::Input::TouchUp, 140 + 200);
    EXPECT_EQ(releases.size(), 1U) << "a slider that takes no drag ends none";
}

// A fill laid out over the whole bar in its template shows the slider's starting value,
// the lowest included, from the first frame.
TEST(WidgetControls, SliderFillShowsTheStartingValueWhateverTheFillsOwnLayout) {
    const float values[] = {0.0F, 2.5F, 10.0F};
    for (const float value : values) {
        SCOPED_TRACE(value);
        UiTest::Stage s;
        const std::string screen = R"([{"name":"Bar","components":[{"type":"RectTransform","sizeDelta":[800,60]},
          {"type":"Slider","min":0,"max":10,"value":)" +
                                   std::to_string(value) + R"(}],"children":[{"name":"Fill",
          "components":[{"type":"RectTransform","anchor":"stretch","sizeDelta":[0,0]},{"type":"Image"}]}]}])";
        Engine::GameObject& hud = s.Hud(screen.c_str(), 540, 960);
        s.rt.Frames(1);
        EXPECT_NEAR(s.RefRect(hud, "Bar/Fill").size.x, 80.0F * value, 1.0F);
    }
}

TEST(WidgetControls, TextFieldKeepsItsLimitAndRefusesControlCharacters) {
    Fixture f;
    auto& field = *f.s.Find(f.hud, "Screen/Field").GetComponent<Engine::Ui::InputField>();
    std::vector<std::string> changes;
    field.OnValueChanged().Subscribe([&](const std::string& v) { changes.push_back(v); });
    f.s.Tap(Fixture::At(540, 1460));
    EXPECT_TRUE(field.IsFocused());
    EXPECT_TRUE(f.s.rt.runtime.Input().TextInputWanted());
    field.Type(std::string("ab\x01\x1b\t") + "\x7f" + "c");  // control characters dropped; DEL removes 'b'
    EXPECT_EQ(field.Value(), "ac");
    field.Type("Ёж\xFFxyzw");  // the broken byte is refused; the limit stops at 5
    EXPECT_EQ(field.Value(), "acЁжx");
    field.Type("\b\b");
    EXPECT_EQ(field.Value(), "acЁ");
    field.SetText("<color=red>Knifey</color>");
    EXPECT_EQ(field.Value(), "<colo");
    auto* shown = f.s.Find(f.hud, "Screen/Field/Text").GetComponent<Engine::Ui::Text>();
    EXPECT_FALSE(shown->RichTextOn());
    EXPECT_EQ(shown->Value(), "<colo");
    EXPECT_EQ(changes.size(), 4U);
    field.Type("\n");
    EXPECT_FALSE(field.IsFocused());
    EXPECT_FALSE(f.s.rt.runtime.Input().TextInputWanted());
}

TEST(WidgetControls, TypedTextReachesOnlyTheFocusedField) {
    Fixture f;
    auto& field = *f.s.Find(f.hud, "Screen/Field").GetComponent<Engine::Ui::InputField>();
    f.s.rt.runtime.Input().AddText("lost");
    f.s.rt.Frames(1);
    EXPECT_EQ(field.Value(), "");
    EXPECT_TRUE(f.s.ui.PressPath("Screen/Field"));
    f.s.rt.runtime.Input().AddText("Kni");
    f.s.rt.runtime.Frame();  // the frame clears input first; typed text comes from the source
    EXPECT_TRUE(field.IsFocused());
}

TEST(WidgetControls, ScriptedPressFindsTheControlByScreenAndName) {
    Fixture f;
    EXPECT_TRUE(f.s.rt.runtime.Input().PressWidget("Screen/B"));
    EXPECT_EQ(f.bClicks, 1);
    EXPECT_FALSE(f.s.ui.PressPath("Screen/Nothing"));
    EXPECT_FALSE(f.s.ui.PressPath("Elsewhere/B"));
    f.s.Find(f.hud, "Screen/B").SetActive(false);
    f.s.rt.Frames(1);
    EXPECT_FALSE(f.s.ui.PressPath("Screen/B"));
}

TEST(WidgetControls, HudDumpListsEveryWidgetWithItsState) {
    Fixture f;
    f.a.SetInteractable(false);
    f.s.Find(f.hud, "Screen/B").SetActive(false);
    f.s.rt.Frames(1);
    const std::string dump = f.s.ui.DumpHud();
    EXPECT_NE(dump.find(R"({"path":"Screen/A","kind":"button","text":null,"active":true,"drawn":true,"alpha":1,)"
                        R"("interactable":false,"rect":[340,860,400,200]})"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find(R"({"path":"Screen/B","kind":"button","text":null,"active":false,"drawn":false)"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find(R"("path":"Screen/Field/Text","kind":"text","text":"")"), std::string::npos) << dump;
}

// What a player sees of the screen: drawn widgets in window pixels, and whether a touch at a
// control's middle would reach it (A's middle lies under B until B goes).
TEST(WidgetControls, ShownWidgetsAreWhatTheWindowDrawsAndWhatATouchWouldReach) {
    Fixture f;
    auto find = [](const std::vector<Engine::Ui::ShownWidget>& all, const std::string& path) {
        const auto it = std::find_if(all.begin(), all.end(), [&](const auto& w) { return w.path == path; });
        return it == all.end() ? nullptr : &*it;
    };
    std::vector<Engine::Ui::ShownWidget> shown;
    f.s.ui.ShownWidgets(shown);
    const auto* a = find(shown, "TestHud/Screen/A");
    const auto* b = find(shown, "TestHud/Screen/B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->window, (Engine::Ui::Rect{{270, 430}, {100, 100}}));
    EXPECT_EQ(a->window, (Engine::Ui::Rect{{170, 430}, {200, 100}}));
    EXPECT_EQ(b->kind, "button");
    EXPECT_TRUE(b->pressable);
    EXPECT_FALSE(a->pressable) << "B covers the middle of A";
    EXPECT_LT(a - shown.data(), b - shown.data()) << "draw order, the top last";

    f.s.Find(f.hud, "Screen/B").SetActive(false);
    f.s.rt.Frames(1);
    f.s.ui.ShownWidgets(shown);
    EXPECT_EQ(find(shown, "TestHud/Screen/B"), nullptr);
    ASSERT_NE(find(shown, "TestHud/Screen/A"), nullptr);
    EXPECT_TRUE(find(shown, "TestHud/Screen/A")->pressable);

    f.a.SetInteractable(false);
    f.s.rt.Frames(1);
    f.s.ui.ShownWidgets(shown);
    ASSERT_NE(find(shown, "TestHud/Screen/A"), nullptr) << "a disabled button is still drawn";
    EXPECT_FALSE(find(shown, "TestHud/Screen/A")->pressable);

    f.s.Find(f.hud, "Screen").AddComponent<Engine::Ui::CanvasGroup>().SetAlpha(0);
    f.s.rt.Frames(1);
    f.s.ui.ShownWidgets(shown);
    EXPECT_TRUE(shown.empty()) << "nothing of a screen at group alpha 0 is seen";
}

TEST(WidgetControls, AnUnchangedFrameRebuildsAndAllocatesNothing) {
    Fixture f;
    f.s.rt.Frames(3);
    const auto rebuilds = f.s.ui.Rebuilds();
    const TestSupport::AllocationScope scope;
    f.s.rt.Frames(30);
    EXPECT_EQ(scope.Count(), 0U);
    EXPECT_EQ(f.s.ui.Rebuilds(), rebuilds);
    // A change rebuilds the batch but not the meshes of the widgets that did not change.
    auto* text = f.s.Find(f.hud, "Screen/Field/Text").GetComponent<Engine::Ui::Text>();
    auto* img = f.s.Find(f.hud, "Screen/A").GetComponent<Engine::Ui::Image>();
    const auto imageBuilds = img->BuildCount();
    text->SetText("12");
    f.s.rt.Frames(1);
    EXPECT_EQ(f.s.ui.Rebuilds(), rebuilds + 1);
    EXPECT_EQ(img->BuildCount(), imageBuilds);
}

}  // namespace
