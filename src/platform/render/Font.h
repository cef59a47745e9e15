#pragma once
// A font atlas baked from a TrueType file: one 8-bit coverage texture holding the glyphs
// of Latin-1 (code points 32 to 255), with each glyph's box, texture corners and advance
// in pixels of the baking size. Needs no GL; the renderer uploads the bitmap.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box relative to the pen on the baseline, y down
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
};

class Font {
public:
    static constexpr int kFirst = 32;
    static constexpr int kCount = 224;
    static constexpr int kAtlasSize = 1024;

    // Throws AssetError naming the file when it is missing or not a font.
    static Font Load(const std::string& file, float pixelHeight = 64.0F);

    [[nodiscard]] const Glyph& GetGlyph(std::uint32_t codePoint) const;
    [[nodiscard]] float PixelHeight() const { return _pixelHeight; }
    [[nodiscard]] float Ascent() const { return _ascent; }
    [[nodiscard]] float Descent() const { return _descent; }
    // Width in pixels of a line of UTF-8 text.
    [[nodiscard]] float Measure(std::string_view utf8) const;
    [[nodiscard]] const std::vector<std::uint8_t>& Bitmap() const { return _bitmap; }

    // Next code point of UTF-8 text at `i` (advancing it); malformed bytes read as '?'.
    static std::uint32_t NextCodePoint(std::string_view text, std::size_t& i);

private:
    std::array<Glyph, kCount> _glyphs{};
    std::vector<std::uint8_t> _bitmap;
    float _pixelHeight = 0;
    float _ascent = 0;
    float _descent = 0;
};

}  // namespace Engine
