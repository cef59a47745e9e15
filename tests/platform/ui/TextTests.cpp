#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace {

using Engine::Color;
using Engine::Ui::RichText;
using Engine::Ui::TextChar;

std::string Visible(const std::vector<TextChar>& chars) {
    std::string s;
    for (const TextChar& c : chars) s += c.codePoint < 128 ? static_cast<char>(c.codePoint) : '#';
    return s;
}

struct TagCase {
    const char* name;
    const char* text;
    bool rich;
    const char* shown;
    int redFrom;  // first index shown in red, -1 for none
    int redTo;    // one past the last
};
void PrintTo(const TagCase& c, std::ostream* os) { *os << c.name; }

class RichTextTable : public ::testing::TestWithParam<TagCase> {};

TEST_P(RichTextTable, ShowsTagsAsColoursOrLiterally) {
    std::vector<TextChar> out;
    RichText::Parse(GetParam().text, Color::White(), GetParam().rich, out);
    EXPECT_EQ(Visible(out), GetParam().shown);
    for (int i = 0; i < static_cast<int>(out.size()); ++i) {
        const bool red = i >= GetParam().redFrom && i < GetParam().redTo;
        EXPECT_EQ(out[static_cast<std::size_t>(i)].color == Color(1, 0, 0, 1), red) << "character " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Widgets, RichTextTable,
    ::testing::Values(TagCase{"NamedColour", "KILL <color=red>5</color> ENEMIES", true, "KILL 5 ENEMIES", 5, 6},
                      TagCase{"HexColour", "a<color=#FF0000>bc</color>d", true, "abcd", 1, 3},
                      TagCase{"HexWithAlphaAndQuotes", "<color=\"#FF0000FF\">x</color>", true, "x", 0, 1},
                      TagCase{"UnclosedRunsToTheEnd", "a<color=red>bc", true, "abc", 1, 3},
                      TagCase{"LiteralNickname", "<color=red>Knifey</color>", false, "<color=red>Knifey</color>", -1,
                              -1},
                      TagCase{"MisspelledTag", "<colr=red>x", true, "<colr=red>x", -1, -1},
                      TagCase{"UnknownName", "<color=reddish>x", true, "<color=reddish>x", -1, -1},
                      TagCase{"ShortHex", "<color=#F00>x", true, "<color=#F00>x", -1, -1},
                      TagCase{"NoClosingBracket", "<color=red x", true, "<color=red x", -1, -1},
                      TagCase{"StrayClose", "x</color>", true, "x</color>", -1, -1},
                      TagCase{"EmptyValue", "<color=>x", true, "<color=>x", -1, -1}),
    [](const ::testing::TestParamInfo<TagCase>& i) { return std::string(i.param.name); });

TEST(WidgetText, MalformedUtf8ReadsAsReplacementCharacters) {
    const std::string bad = std::string("a") + "\xC3" + "b" + "\xE2\x82" + "\xFF" + "\xED\xA0\x80" + "\xC0\xAF" + "z";
    std::vector<TextChar> out;
    RichText::Parse(bad, Color::White(), true, out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front().codePoint, 'a');
    EXPECT_EQ(out.back().codePoint, 'z');
    for (const TextChar& c : out) EXPECT_LE(c.codePoint, 0x10FFFFU);
    std::vector<TextChar> cyr;
    RichText::Parse("Ёж", Color::White(), true, cyr);
    ASSERT_EQ(cyr.size(), 2U);
    EXPECT_EQ(cyr[0].codePoint, 0x401U);
    EXPECT_EQ(cyr[1].codePoint, 0x436U);
}

TEST(WidgetText, HugeAndBrokenTextsLayOutWithoutCrashingOrStallingAFrame) {
    UiTest::Stage s;
    auto& hud = s.Hud(R"([{"name":"T","components":[{"type":"RectTransform","sizeDelta":[900,400]},
        {"type":"Text","fontSize":36}]}])");
    auto* text = s.Find(hud, "T").GetComponent<Engine::Ui::Text>();
    std::string huge;
    for (int i = 0; i < 10000; ++i) huge += static_cast<char>('a' + i % 26);
    text->SetText(huge);
    s.rt.Frames(1);
    const std::string broken(2000, '\xFF');
    const auto start = std::chrono::steady_clock::now();
    text->SetText(broken);
    s.rt.Frames(1);
    text->SetText(huge + " " + huge);
    s.rt.Frames(1);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(text->LineCount(), 100);
    // Two frames, each laying out up to 20 000 glyphs, take a few milliseconds; the bound is
    // loose so that a loaded machine or a sanitizer build never fails it, yet a layout that
    // grew with the square of the text (seconds at this length) would.
    EXPECT_LT(ms, 500.0);
}

TEST(WidgetText, CodePointsTheFontLacksShareOneFallbackMark) {
    UiTest::Stage s;
    Engine::Ui::GlyphCache& g = s.ui.Glyphs();
    const Engine::Ui::GlyphInfo* a = g.Get(0x65E5);    // a CJK ideograph
    const Engine::Ui::GlyphInfo* b = g.Get(0x10FFFD);  // a private-use code point
    const Engine::Ui::GlyphInfo* mark = g.Get(0xFFFD);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(a->visible);
    EXPECT_EQ(a->u0, mark->u0);
    EXPECT_EQ(b->v0, mark->v0);
    const Engine::Ui::GlyphInfo* zhe = g.Get(0x436);
    ASSERT_NE(zhe, nullptr);
    EXPECT_NE(zhe->u0, mark->u0);
}

TEST(WidgetText, GlyphCacheGrowsOnDemandWithinAFrameBudget) {
    UiTest::Stage s;
    Engine::Ui::GlyphCache& g = s.ui.Glyphs();
    g.NewFrame();
    int baked = 0;
    for (std::uint32_t cp = 0x410; cp < 0x410 + 100; ++cp) baked += g.Get(cp) != nullptr ? 1 : 0;
    EXPECT_EQ(baked, Engine::Ui::GlyphCache::kBakesPerFrame);
    EXPECT_TRUE(g.NewFrame());  // some were put off
    int second = 0;
    for (std::uint32_t cp = 0x410; cp < 0x410 + 100; ++cp) second += g.Get(cp) != nullptr ? 1 : 0;
    EXPECT_EQ(second, 2 * Engine::Ui::GlyphCache::kBakesPerFrame);
}

}  // namespace
