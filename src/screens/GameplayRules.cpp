#include "screens/GameplayRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Screens {

namespace {
// The side pointers map the forward share of the offset onto the screen edge: below the
// half-way share they run up from the bottom of the edge to its middle, above it on to its top.
constexpr float kLowBandSpan = 1300.0F;
constexpr float kHighBandSpan = 1180.0F;
constexpr float kBottomHalfWidth = 424.0F;
}  // namespace

std::string ClockText(int seconds) {
    std::string text;
    WriteClockText(seconds, text);
    return text;
}

void WriteClockText(int seconds, std::string& out) {
    seconds = std::max(seconds, 0);
    const int m = seconds / 60;
    const int s = seconds % 60;
    char buf[32];
    char* end = std::to_chars(buf, buf + 12, m).ptr;
    const char* sep = s < 10 ? " : 0" : " : ";
    for (const char* p = sep; *p != '\0'; ++p) *end++ = *p;
    end = std::to_chars(end, buf + sizeof(buf), s).ptr;
    out.assign(buf, end);
}

void ShortenNickName(std::string& nickName) {
    if (nickName.size() <= kNickMax) return;
    nickName.resize(kNickKeep);
    nickName += "..";
}

int ReadKnifeText(const std::string& text) {
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc{} ? value : 0;
}

std::array<int, kTableRows> SortRows(const RowCounts& knives) {
    // An insertion sort: stable, and unlike std::stable_sort it needs no scratch buffer.
    std::array<int, kTableRows> rows{0, 1, 2, 3, 4};
    for (int i = 1; i < kTableRows; ++i) {
        const int row = rows[i];
        int j = i;
        for (; j > 0 && knives[rows[j - 1]] < knives[row]; --j) rows[j] = rows[j - 1];
        rows[j] = row;
    }
    return rows;
}

bool IsMostPowerful(const RowCounts& scores, int knives, int skip) {
    int best = 0;
    for (int i = 0; i < kTableRows; ++i) {
        if (i != skip) best = std::max(best, scores[i]);
    }
    return knives >= best;
}

bool PlayerBeaten(const RowCounts& scores) {
    return std::any_of(scores.begin() + 1, scores.end(), [&](int s) { return s > scores[0]; });
}

ArrowPlacement PlaceArrow(Engine::Vector2 offset, bool visible, float leftX, float rightX, float bottomY) {
    ArrowPlacement p;
    if (visible) {
        p.change = true;
        return p;
    }
    const Engine::Vector2 n = offset.Normalized();
    if (n.y < 0.0F) {
        p.change = true;
        p.side = ArrowSide::Bottom;
        p.position = {n.x * kBottomHalfWidth, bottomY};
        return p;
    }
    if (n.y == 0.0F) return p;
    // A rival to the right of the player is to the right on screen: the camera looks along +z.
    p.change = true;
    p.side = n.x > 0.0F ? ArrowSide::Right : ArrowSide::Left;
    const float x = p.side == ArrowSide::Right ? rightX : leftX;
    const float span = n.y < 0.5F ? kLowBandSpan : kHighBandSpan;
    p.position = {x, (n.y - 0.5F) * span};
    return p;
}

float SeparateOnEdge(float along, std::span<const float> taken) {
    // Every step goes the same way, so a pointer once passed is never met again.
    const float dir = along > 0.0F ? -1.0F : 1.0F;
    float place = along;
    for (std::size_t pass = 0; pass <= taken.size(); ++pass) {
        bool moved = false;
        for (const float other : taken) {
            if (std::fabs(place - other) >= kPointerGap) continue;
            place = other + dir * kPointerGap;
            moved = true;
        }
        if (!moved) break;
    }
    return place;
}

}  // namespace Screens
