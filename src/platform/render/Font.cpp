#include "platform/render/Font.h"

#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "platform/base/Errors.h"

namespace Engine {

Font Font::Load(const std::string& file, float pixelHeight) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AssetError("font file not found: " + file);
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.empty() || stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) == 0) {
        throw AssetError("not a TrueType font: " + file);
    }
    Font f;
    f._pixelHeight = pixelHeight;
    f._bitmap.assign(std::size_t{kAtlasSize} * kAtlasSize, 0);
    std::array<stbtt_packedchar, kCount> packed{};
    stbtt_pack_context pack;
    stbtt_PackBegin(&pack, f._bitmap.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr);
    const int ok = stbtt_PackFontRange(&pack, data.data(), 0, pixelHeight, kFirst, kCount, packed.data());
    stbtt_PackEnd(&pack);
    if (ok == 0) throw AssetError("font atlas too small for " + file);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    f._ascent = static_cast<float>(ascent) * scale;
    f._descent = static_cast<float>(-descent) * scale;
    const float texel = 1.0F / static_cast<float>(kAtlasSize);
    for (int i = 0; i < kCount; ++i) {
        const stbtt_packedchar& p = packed[static_cast<std::size_t>(i)];
        f._glyphs[static_cast<std::size_t>(i)] = {p.xoff,
                                                  p.yoff,
                                                  p.xoff2,
                                                  p.yoff2,
                                                  static_cast<float>(p.x0) * texel,
                                                  static_cast<float>(p.y0) * texel,
                                                  static_cast<float>(p.x1) * texel,
                                                  static_cast<float>(p.y1) * texel,
                                                  p.xadvance};
    }
    return f;
}

const Glyph& Font::GetGlyph(std::uint32_t codePoint) const {
    if (codePoint < kFirst || codePoint >= kFirst + kCount) codePoint = '?';
    return _glyphs[codePoint - kFirst];
}

float Font::Measure(std::string_view utf8) const {
    float w = 0.0F;
    for (std::size_t i = 0; i < utf8.size();) w += GetGlyph(NextCodePoint(utf8, i)).advance;
    return w;
}

std::uint32_t Font::NextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t b = byte(i);
    int extra = 0;
    std::uint32_t cp = b;
    if (b >= 0xF0U) {
        extra = 3;
        cp = b & 0x07U;
    } else if (b >= 0xE0U) {
        extra = 2;
        cp = b & 0x0FU;
    } else if (b >= 0xC0U) {
        extra = 1;
        cp = b & 0x1FU;
    } else if (b >= 0x80U) {
        ++i;
        return '?';
    }
    ++i;
    for (int k = 0; k < extra; ++k, ++i) {
        if (i >= text.size() || (byte(i) & 0xC0U) != 0x80U) return '?';
        cp = (cp << 6U) | (byte(i) & 0x3FU);
    }
    return cp;
}

}  // namespace Engine
