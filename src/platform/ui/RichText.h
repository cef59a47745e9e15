#pragma once
// Reads widget text: UTF-8 into code points (a malformed byte sequence becomes U+FFFD), and,
// unless the text is literal, the colour tags <color=red>, <color=#RRGGBB>, <color=#RRGGBBAA>
// and </color>. A tag that is not exactly one of these is shown as it stands.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Vector.h"

namespace Engine::Ui {

struct TextChar {
    std::uint32_t codePoint = 0;
    Color color;
};

class RichText {
public:
    // Next code point of `text` at `i`, advancing `i`; malformed input reads as U+FFFD.
    static std::uint32_t NextCodePoint(std::string_view text, std::size_t& i);
    // Fills `out` (cleared first) with the characters of `text` and their colours.
    static void Parse(std::string_view text, Color base, bool rich, std::vector<TextChar>& out);
    // A colour by name ("red") or "#RRGGBB" / "#RRGGBBAA"; false when it is neither.
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace Engine::Ui
