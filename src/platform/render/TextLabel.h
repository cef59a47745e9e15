#pragma once
// Text placed in the scene that always faces the camera (a name sign above a character).
// `size` is the height of a line in metres; the text is centred on the object's position
// and keeps its size on screen as a real object would (nearer is bigger). The node's scale
// scales it (a sign tweened to scale zero vanishes) and it draws only while it is enabled on
// an active node.

#include <string>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/render/ComponentList.h"
#include "platform/scene/Component.h"

namespace Engine {

class FieldReader;

class TextLabel : public Component {
public:
    struct Def {
        std::string text;
        Color color = Color::White();
        float size = 0.5F;
        bool outline = true;
        void Read(const FieldReader& r);
    };
    void Configure(const Def& def) { _def = def; }

    void OnEnable() override;
    void OnDisable() override;

    [[nodiscard]] const std::string& Text() const { return _def.text; }
    void SetText(std::string text) { _def.text = std::move(text); }
    [[nodiscard]] Color GetColor() const { return _def.color; }
    void SetColor(Color c) { _def.color = c; }
    [[nodiscard]] float Size() const { return _def.size; }
    void SetSize(float size) { _def.size = size; }
    [[nodiscard]] bool Outline() const { return _def.outline; }
    // A shape drawn before the text (a rival's mark before its name): its outline around the
    // centre within -0.5..0.5, y up, filled with `colour` and rimmed as the text is. It stands
    // a little taller than a capital letter and fades with the label's alpha. Fewer than three
    // points remove it.
    void SetMark(std::vector<Vector2> outline, Color colour);
    [[nodiscard]] const std::vector<Vector2>& MarkOutline() const { return _markOutline; }
    [[nodiscard]] Color MarkColor() const { return _markColor; }
    [[nodiscard]] bool HasMark() const { return _markOutline.size() >= 3; }
    // The node's world scale across and up the text (absolute values).
    [[nodiscard]] Vector2 NodeScale() const;
    // Whether the label shows this frame: enabled on an active node, with text, not scaled away.
    [[nodiscard]] bool Drawn() const;

    ListSlot& RenderSlot() { return _slot; }

private:
    Def _def;
    std::vector<Vector2> _markOutline;
    Color _markColor = Color::White();
    ListSlot _slot;
};

}  // namespace Engine
