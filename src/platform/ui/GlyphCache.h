#pragma once
// Glyphs of the bundled TrueType font as signed distance fields, baked on demand into one
// growing single-channel texture, so any script the font covers can be shown and every size
// stays crisp (the field is drawn with a smooth edge at whatever scale). A code point the font
// lacks shows one fallback mark. Baking is budgeted per frame; what is over the budget is
// baked on a later frame. Needs no GL.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/OverlayBatch.h"

namespace Engine::Ui {

struct GlyphInfo {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen on the baseline, y up, base pixels
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texels; v0 is the top row
    float advance = 0;
    bool visible = false;  // has a picture (a space has none)
};

class GlyphCache {
public:
    static constexpr float kBaseSize = 64.0F;  // pixel height the fields are baked at
    static constexpr float kPadding = 8.0F;    // pixels of distance around each glyph
    static constexpr int kBakesPerFrame = 48;

    // Throws AssetError naming the file when it is missing or not a font.
    explicit GlyphCache(const std::string& fontFile);
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;
    ~GlyphCache();

    // The glyph of a code point (the fallback mark when the font lacks it); null when it is
    // not baked yet and this frame's budget is spent, or the texture is full.
    const GlyphInfo* Get(std::uint32_t codePoint);
    // Starts a frame's baking budget; true when glyphs were put off since the last call.
    bool NewFrame();
    // Spends what is left of this frame's budget on printable ASCII glyphs not baked yet, so
    // the texts shown later (names, counts, messages) find theirs ready and baking, which
    // allocates, is over within the first frames.
    void BakeAhead();
    [[nodiscard]] float Ascent() const { return _ascent; }
    [[nodiscard]] float Descent() const { return _descent; }
    [[nodiscard]] float LineHeight() const { return _ascent - _descent + _lineGap; }
    [[nodiscard]] const OverlayTexture& Texture() const { return _texture; }
    [[nodiscard]] std::size_t Count() const { return _asciiCount + _glyphs.size(); }
    // Distance units per base pixel: an outline of w base pixels is drawn at 0.5 - w * this.
    [[nodiscard]] static constexpr float DistancePerPixel() { return 0.5F / kPadding; }

private:
    struct Impl;
    const GlyphInfo* Bake(std::uint32_t codePoint);
    bool Place(int width, int height, int& x, int& y);

    std::unique_ptr<Impl> _impl;
    std::array<GlyphInfo, 128> _asciiSlots{};
    std::array<bool, 128> _asciiBaked{};
    std::size_t _asciiCount = 0;
    std::uint32_t _nextAhead = ' ';  // the next code point BakeAhead looks at
    std::unordered_map<std::uint32_t, GlyphInfo> _glyphs;
    OverlayTexture _texture;
    std::uint32_t _fallback = '?';
    float _ascent = 0;
    float _descent = 0;
    float _lineGap = 0;
    int _budget = kBakesPerFrame;
    bool _deferred = false;
    bool _full = false;
    int _shelfX = 0;
    int _shelfY = 0;
    int _shelfHeight = 0;
};

}  // namespace Engine::Ui
