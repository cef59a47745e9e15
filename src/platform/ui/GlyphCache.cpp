#include "platform/ui/GlyphCache.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/base/Errors.h"

namespace Engine::Ui {
namespace {
constexpr int kWidth = 1024;
constexpr int kMaxHeight = 4096;
constexpr unsigned char kOnEdge = 128;
}  // namespace

struct GlyphCache::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1;
};

GlyphCache::GlyphCache(const std::string& fontFile) : _impl(std::make_unique<Impl>()) {
    std::ifstream in(fontFile, std::ios::binary);
    _impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (_impl->data.empty() ||
        stbtt_InitFont(&_impl->info, _impl->data.data(), stbtt_GetFontOffsetForIndex(_impl->data.data(), 0)) == 0) {
        throw AssetError(fontFile + ": missing or not a TrueType font");
    }
    _impl->scale = stbtt_ScaleForPixelHeight(&_impl->info, kBaseSize);
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(&_impl->info, &ascent, &descent, &gap);
    _ascent = static_cast<float>(ascent) * _impl->scale;
    _descent = static_cast<float>(descent) * _impl->scale;
    _lineGap = static_cast<float>(gap) * _impl->scale;
    // The replacement character where the font has it, else a question mark.
    if (stbtt_FindGlyphIndex(&_impl->info, 0xFFFD) != 0) _fallback = 0xFFFD;
    _texture.width = kWidth;
    _texture.height = 512;
    _texture.channels = 1;
    _texture.pixels.assign(static_cast<std::size_t>(kWidth * _texture.height), 0);
}

GlyphCache::~GlyphCache() = default;

bool GlyphCache::NewFrame() {
    _budget = kBakesPerFrame;
    const bool deferred = _deferred;
    _deferred = false;
    return deferred;
}

void GlyphCache::BakeAhead() {
    for (; _nextAhead < 127 && _budget > 0 && !_full; ++_nextAhead) Get(_nextAhead);
}

const GlyphInfo* GlyphCache::Get(std::uint32_t codePoint) {
    if (codePoint < 128) {
        if (_asciiBaked[codePoint]) return &_asciiSlots[codePoint];
    } else if (const auto it = _glyphs.find(codePoint); it != _glyphs.end()) {
        return &it->second;
    }
    if (_budget <= 0 || _full) {
        _deferred = _deferred || !_full;
        return nullptr;
    }
    --_budget;
    return Bake(codePoint);
}

bool GlyphCache::Place(int width, int height, int& x, int& y) {
    if (_shelfX + width + 1 > kWidth) {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    while (_shelfY + height + 1 > _texture.height) {
        if (_texture.height >= kMaxHeight) return false;
        _texture.height *= 2;
        _texture.pixels.resize(static_cast<std::size_t>(kWidth * _texture.height), 0);
    }
    x = _shelfX;
    y = _shelfY;
    _shelfX += width + 1;
    _shelfHeight = std::max(_shelfHeight, height + 1);
    return true;
}

const GlyphInfo* GlyphCache::Bake(std::uint32_t codePoint) {
    int index = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codePoint));
    if (index == 0 && codePoint != _fallback) {
        const GlyphInfo* fb = Get(_fallback);
        if (fb == nullptr) return nullptr;
        GlyphInfo copy = *fb;
        if (codePoint < 128) {
            _asciiSlots[codePoint] = copy;
            _asciiBaked[codePoint] = true;
            ++_asciiCount;
            return &_asciiSlots[codePoint];
        }
        return &(_glyphs[codePoint] = copy);
    }
    GlyphInfo g;
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&_impl->info, index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * _impl->scale;
    int w = 0;
    int h = 0;
    int xoff = 0;
    int yoff = 0;
    unsigned char* sdf = stbtt_GetGlyphSDF(&_impl->info, _impl->scale, index, static_cast<int>(kPadding), kOnEdge,
                                           static_cast<float>(kOnEdge) / kPadding, &w, &h, &xoff, &yoff);
    if (sdf != nullptr) {
        int x = 0;
        int y = 0;
        if (!Place(w, h, x, y)) {
            stbtt_FreeSDF(sdf, nullptr);
            _full = true;
            return nullptr;
        }
        for (int row = 0; row < h; ++row) {
            std::copy_n(sdf + static_cast<std::ptrdiff_t>(row * w), w,
                        &_texture.pixels[static_cast<std::size_t>((y + row) * kWidth + x)]);
        }
        stbtt_FreeSDF(sdf, nullptr);
        ++_texture.version;
        g.visible = true;
        g.x0 = static_cast<float>(xoff);
        g.x1 = static_cast<float>(xoff + w);
        g.y1 = static_cast<float>(-yoff);
        g.y0 = static_cast<float>(-yoff - h);
        g.u0 = static_cast<float>(x);
        g.u1 = static_cast<float>(x + w);
        g.v0 = static_cast<float>(y);
        g.v1 = static_cast<float>(y + h);
    }
    if (codePoint < 128) {
        _asciiSlots[codePoint] = g;
        _asciiBaked[codePoint] = true;
        ++_asciiCount;
        return &_asciiSlots[codePoint];
    }
    return &(_glyphs[codePoint] = g);
}

}  // namespace Engine::Ui
