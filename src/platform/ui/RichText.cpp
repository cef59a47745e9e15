#include "platform/ui/RichText.h"

#include <array>
#include <string_view>

namespace Engine::Ui {
namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;
constexpr std::size_t kMaxColorDepth = 16;

struct NamedColor {
    std::string_view name;
    Color color;
};

constexpr std::array<NamedColor, 14> kNames{{
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5F, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"yellow", {1, 0.92F, 0.016F, 1}},
    {"orange", {1, 0.65F, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"purple", {0.5F, 0, 0.5F, 1}},
    {"grey", {0.5F, 0.5F, 0.5F, 1}},
    {"gray", {0.5F, 0.5F, 0.5F, 1}},
    {"brown", {0.65F, 0.16F, 0.16F, 1}},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Length of the tag at `i` ("<color=...>" or "</color>") when it is well formed, else 0.
std::size_t MatchTag(std::string_view text, std::size_t i, bool& closing, Color& color) {
    constexpr std::string_view kClose = "</color>";
    constexpr std::string_view kOpen = "<color=";
    if (text.substr(i, kClose.size()) == kClose) {
        closing = true;
        return kClose.size();
    }
    if (text.substr(i, kOpen.size()) != kOpen) return 0;
    const std::size_t end = text.find('>', i + kOpen.size());
    if (end == std::string_view::npos) return 0;
    std::string_view value = text.substr(i + kOpen.size(), end - i - kOpen.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (!RichText::ParseColor(value, color)) return 0;
    closing = false;
    return end - i + 1;
}

}  // namespace

std::uint32_t RichText::NextCodePoint(std::string_view text, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    std::uint32_t cp = 0;
    std::uint32_t min = 0;
    if ((b0 & 0xE0U) == 0xC0U) {
        extra = 1;
        cp = b0 & 0x1FU;
        min = 0x80;
    } else if ((b0 & 0xF0U) == 0xE0U) {
        extra = 2;
        cp = b0 & 0x0FU;
        min = 0x800;
    } else if ((b0 & 0xF8U) == 0xF0U) {
        extra = 3;
        cp = b0 & 0x07U;
        min = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    std::size_t j = i + 1;
    for (int k = 0; k < extra; ++k, ++j) {
        if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0U) != 0x80U) {
            i = j;  // resume at the byte that broke the sequence
            return kReplacement;
        }
        cp = (cp << 6U) | (static_cast<unsigned char>(text[j]) & 0x3FU);
    }
    i = j;
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

bool RichText::ParseColor(std::string_view value, Color& out) {
    for (const NamedColor& n : kNames) {
        if (n.name == value) {
            out = n.color;
            return true;
        }
    }
    if ((value.size() != 7 && value.size() != 9) || value[0] != '#') return false;
    std::array<float, 4> c{0, 0, 0, 1};
    for (std::size_t k = 0; k + 1 < value.size(); k += 2) {
        const int hi = HexDigit(value[k + 1]);
        const int lo = HexDigit(value[k + 2]);
        if (hi < 0 || lo < 0) return false;
        c[k / 2] = static_cast<float>(hi * 16 + lo) / 255.0F;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

void RichText::Parse(std::string_view text, Color base, bool rich, std::vector<TextChar>& out) {
    out.clear();
    std::array<Color, kMaxColorDepth> stack{};
    std::size_t depth = 0;
    Color current = base;
    std::size_t i = 0;
    while (i < text.size()) {
        if (rich && text[i] == '<') {
            bool closing = false;
            Color tagColor;
            const std::size_t len = MatchTag(text, i, closing, tagColor);
            if (len > 0 && closing && depth > 0) {
                current = stack[--depth];
                i += len;
                continue;
            }
            if (len > 0 && !closing && depth < kMaxColorDepth) {
                stack[depth++] = current;
                current = Color{tagColor.r, tagColor.g, tagColor.b, tagColor.a * base.a};
                i += len;
                continue;
            }
        }
        out.push_back({NextCodePoint(text, i), current});
    }
}

}  // namespace Engine::Ui
