#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/templates/FieldReader.h"
#include "platform/ui/GlyphCache.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UiSystem.h"

namespace Engine::Ui {
namespace {
constexpr float kMaxOutline = 0.12F;
constexpr float kMaxFontSize = 1000.0F;
}  // namespace

void Text::Def::Read(const FieldReader& r) {
    r.Read("text", text);
    r.Read("fontSize", fontSize);
    if (fontSize <= 0 || fontSize > kMaxFontSize) r.Fail("fontSize", "expected a size in (0, 1000] pixels");
    r.Read("color", color);
    std::string h = "center";
    r.Read("align", h);
    if (h == "left") {
        align = HAlign::Left;
    } else if (h == "center") {
        align = HAlign::Center;
    } else if (h == "right") {
        align = HAlign::Right;
    } else {
        r.Fail("align", "expected \"left\", \"center\" or \"right\"");
    }
    std::string v = "middle";
    r.Read("valign", v);
    if (v == "top") {
        valign = VAlign::Top;
    } else if (v == "middle") {
        valign = VAlign::Middle;
    } else if (v == "bottom") {
        valign = VAlign::Bottom;
    } else {
        r.Fail("valign", "expected \"top\", \"middle\" or \"bottom\"");
    }
    r.Read("wrap", wrap);
    r.Read("richText", richText);
    r.Read("outline", outline);
    if (outline < 0 || outline > kMaxOutline) r.Fail("outline", "expected a fraction of the font size in [0, 0.12]");
    r.Read("outlineColor", outlineColor);
    r.Read("shadow", shadow);
    r.Read("shadowColor", shadowColor);
    r.Read("lineSpacing", lineSpacing);
    if (lineSpacing <= 0) r.Fail("lineSpacing", "expected a positive number");
    r.Read("raycastTarget", raycastTarget);
}

void Text::Configure(const Def& def) {
    SetInitialColor(def.color);
    SetInitialRaycast(def.raycastTarget);
    _text = def.text;
    _fontSize = def.fontSize;
    _align = def.align;
    _valign = def.valign;
    _wrap = def.wrap;
    _rich = def.richText;
    _outline = def.outline;
    _outlineColor = def.outlineColor;
    _shadow = def.shadow;
    _shadowColor = def.shadowColor;
    _lineSpacing = def.lineSpacing;
}

void Text::SetText(std::string_view text) {
    if (text == _text) return;
    _text.assign(text);
    SetMeshDirty();
}

void Text::SetRichText(bool on) {
    if (on == _rich) return;
    _rich = on;
    SetMeshDirty();
}

void Text::SetFontSize(float size) {
    size = std::clamp(size, 1.0F, kMaxFontSize);
    if (size == _fontSize) return;
    _fontSize = size;
    SetMeshDirty();
}

void Text::SetAlignment(HAlign h, VAlign v) {
    if (h == _align && v == _valign) return;
    _align = h;
    _valign = v;
    SetMeshDirty();
}

void Text::SetCaret(bool visible, Color color) {
    if (visible == _caret && color == _caretColor) return;
    _caret = visible;
    _caretColor = color;
    SetMeshDirty();
}

float Text::Advance(std::uint32_t codePoint, float scale) {
    if (codePoint == '\t') codePoint = ' ';
    const GlyphInfo* g = System()->Glyphs().Get(codePoint);
    if (g == nullptr) RebuildLater();
    // A glyph still waiting to be baked keeps a place of a typical width.
    return (g != nullptr ? g->advance : GlyphCache::kBaseSize * 0.6F) * scale;
}

void Text::BreakLines(float maxWidth, float scale) {
    _lines.clear();
    Line line;
    std::size_t lastSpace = std::string::npos;
    float widthAtSpace = 0;
    for (std::size_t i = 0; i < _chars.size(); ++i) {
        const std::uint32_t cp = _chars[i].codePoint;
        if (cp == '\n') {
            line.end = i;
            _lines.push_back(line);
            line = {i + 1, i + 1, 0};
            lastSpace = std::string::npos;
            continue;
        }
        const float adv = Advance(cp, scale);
        if (_wrap && line.width + adv > maxWidth && i > line.begin) {
            if (lastSpace != std::string::npos && lastSpace > line.begin) {
                _lines.push_back({line.begin, lastSpace, widthAtSpace});
                line.begin = lastSpace + 1;
                line.width = 0;
                for (std::size_t k = line.begin; k < i; ++k) line.width += Advance(_chars[k].codePoint, scale);
            } else {
                line.end = i;
                _lines.push_back(line);
                line = {i, i, 0};
            }
            lastSpace = std::string::npos;
        }
        if (cp == ' ') {
            lastSpace = i;
            widthAtSpace = line.width;
        }
        line.width += adv;
    }
    line.end = _chars.size();
    _lines.push_back(line);
    _widest = 0;
    for (const Line& l : _lines) _widest = std::max(_widest, l.width);
}

void Text::EmitGlyphs(const Rect& rect, float scale, Vector2 offset, bool shadow, std::vector<MeshVertex>& out) {
    GlyphCache& glyphs = System()->Glyphs();
    const float lineHeight = glyphs.LineHeight() * scale * _lineSpacing;
    const float capHeight = (glyphs.Ascent() - glyphs.Descent()) * scale;
    const float total = lineHeight * static_cast<float>(_lines.size() - 1) + capHeight;
    float top = rect.Max().y;
    if (_valign == VAlign::Middle) top = rect.min.y + rect.size.y * 0.5F + total * 0.5F;
    if (_valign == VAlign::Bottom) top = rect.min.y + total;
    const float outline = shadow ? 0.0F : _outline * GlyphCache::kBaseSize * GlyphCache::DistancePerPixel();
    Vector2 pen;
    for (std::size_t li = 0; li < _lines.size(); ++li) {
        const Line& line = _lines[li];
        float x = rect.min.x;
        if (_align == HAlign::Center) x = rect.min.x + (rect.size.x - line.width) * 0.5F;
        if (_align == HAlign::Right) x = rect.Max().x - line.width;
        const float baseline = top - glyphs.Ascent() * scale - lineHeight * static_cast<float>(li);
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const std::uint32_t cp = _chars[i].codePoint == '\t' ? ' ' : _chars[i].codePoint;
            const GlyphInfo* g = glyphs.Get(cp);
            if (g == nullptr) {
                RebuildLater();
                x += GlyphCache::kBaseSize * 0.6F * scale;
                continue;
            }
            if (g->visible) {
                const Rect pos{{x + g->x0 * scale + offset.x, baseline + g->y0 * scale + offset.y},
                               {(g->x1 - g->x0) * scale, (g->y1 - g->y0) * scale}};
                const Rect uv{{g->u0, g->v0}, {g->u1 - g->u0, g->v1 - g->v0}};
                const Color c = shadow ? _shadowColor : _chars[i].color;
                AddQuad(out, pos, uv, c, 1.0F, _outlineColor, outline);
            }
            x += g->advance * scale;
        }
        pen = {x, baseline};
    }
    if (_caret && !shadow) {
        const Sprite& white = System()->Atlas().Get(SpriteAtlas::kWhite);
        const float w = std::max(2.0F, _fontSize * 0.08F);
        AddQuad(out, Rect{{pen.x + w * 0.5F, pen.y + glyphs.Descent() * scale}, {w, capHeight}},
                Rect{{white.x, white.y}, {white.width, white.height}}, _caretColor);
    }
}

void Text::BuildMesh(const Rect& rect, std::vector<MeshVertex>& out) {
    if (System() == nullptr) return;
    RichText::Parse(_text, MeshColor(), _rich, _chars);
    const float scale = _fontSize / GlyphCache::kBaseSize;
    BreakLines(rect.size.x, scale);
    if (_shadow.x != 0 || _shadow.y != 0) EmitGlyphs(rect, scale, _shadow, true, out);
    EmitGlyphs(rect, scale, {}, false, out);
}

}  // namespace Engine::Ui
