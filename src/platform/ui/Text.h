#pragma once
// Text in the bundled bold font: UTF-8 of any script the font covers, aligned in its
// rectangle, wrapped at word boundaries, with an optional outline and drop shadow for text
// over the 3D scene, and rich-text colour tags unless it is literal (names and typed text
// are always shown literally). Code points the font lacks show one fallback mark.
//
// Template fields: "text", "fontSize" (reference pixels, default 44), "color", "align"
// ("left", "center", "right"), "valign" ("top", "middle", "bottom"), "wrap" (default true),
// "richText" (default true; false shows tags as typed), "outline" (width as a fraction of
// the font size, up to 0.12), "outlineColor", "shadow" ([x, y] offset in reference pixels),
// "shadowColor", "lineSpacing" (default 1), "raycastTarget" (default false).

#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

namespace Engine {
class FieldReader;
}

namespace Engine::Ui {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

class Text : public Graphic {
public:
    // Room from the start for a short text with its shadow (a name, a count, a kill message),
    // so one that changes or first shows in the middle of a match lays out without allocating.
    static constexpr std::size_t kShortText = 16;
    Text() {
        _chars.reserve(kShortText);
        _lines.reserve(2);
        ReserveMesh(2 * kShortText * kQuadVertices);
    }

    struct Def {
        std::string text;
        float fontSize = 44.0F;
        Color color = Color::White();
        HAlign align = HAlign::Center;
        VAlign valign = VAlign::Middle;
        bool wrap = true;
        bool richText = true;
        float outline = 0.0F;
        Color outlineColor{0.106F, 0.165F, 0.255F, 1.0F};
        Vector2 shadow;
        Color shadowColor{0.106F, 0.165F, 0.255F, 0.5F};
        float lineSpacing = 1.0F;
        bool raycastTarget = false;
        void Read(const FieldReader& r);
    };
    void Configure(const Def& def);

    [[nodiscard]] const std::string& Value() const { return _text; }
    void SetText(std::string_view text);
    [[nodiscard]] bool RichTextOn() const { return _rich; }
    // Off: tags are shown exactly as written.
    void SetRichText(bool on);
    [[nodiscard]] float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    void SetAlignment(HAlign h, VAlign v);
    // A text caret drawn after the last character (text input).
    void SetCaret(bool visible, Color color);
    // Number of lines and the widest line's width, from the last build of the mesh.
    [[nodiscard]] int LineCount() const { return static_cast<int>(_lines.size()); }
    [[nodiscard]] float TextWidth() const { return _widest; }

protected:
    void BuildMesh(const Rect& rect, std::vector<MeshVertex>& out) override;

private:
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
        float width = 0;
    };
    float Advance(std::uint32_t codePoint, float scale);
    void BreakLines(float maxWidth, float scale);
    void EmitGlyphs(const Rect& rect, float scale, Vector2 offset, bool shadow, std::vector<MeshVertex>& out);

    std::string _text;
    float _fontSize = 44.0F;
    HAlign _align = HAlign::Center;
    VAlign _valign = VAlign::Middle;
    bool _wrap = true;
    bool _rich = true;
    float _outline = 0.0F;
    Color _outlineColor;
    Vector2 _shadow;
    Color _shadowColor;
    float _lineSpacing = 1.0F;
    bool _caret = false;
    Color _caretColor = Color::White();
    std::vector<TextChar> _chars;
    std::vector<Line> _lines;
    float _widest = 0;
};

}  // namespace Engine::Ui
