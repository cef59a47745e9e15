#pragma once
// A picture from the widget atlas, or a plain fill, in a colour with alpha. "simple" stretches
// the picture over the rectangle; "sliced" keeps its nine-slice borders (rounded panels);
// "filled" shows the part from the left (or right) edge up to the fill amount (bars).
//
// Template fields: "sprite" (picture name; none for a plain fill), "color", "imageType"
// ("simple", "sliced", "filled"), "fillAmount" (0 to 1), "fillOrigin" ("left", "right"),
// "sliced" (bool: filled bars keep the borders too), "borderScale" (size of the borders
// against the picture's pixels, default 1), "raycastTarget" (catches touches, default true).

#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"

namespace Engine {
class FieldReader;
class TemplateContext;
}  // namespace Engine

namespace Engine::Ui {

enum class ImageType { Simple, Sliced, Filled };

class Image : public Graphic {
public:
    struct Def {
        std::string sprite;
        Color color = Color::White();
        ImageType type = ImageType::Simple;
        float fillAmount = 1.0F;
        bool fillFromRight = false;
        bool slicedFill = false;
        float borderScale = 1.0F;
        bool raycastTarget = true;
        std::string where;  // file and object, for messages
        void Read(const FieldReader& r);
    };
    void Configure(const Def& def, TemplateContext& ctx);

    // The picture's id in the atlas (SpriteAtlas::kWhite for a plain fill).
    [[nodiscard]] int SpriteId() const { return _sprite; }
    [[nodiscard]] const std::string& SpriteName() const;
    void SetSprite(int id);
    // By name; false (nothing changes) when the atlas has no such picture.
    bool SetSprite(std::string_view name);
    [[nodiscard]] float FillAmount() const { return _fill; }
    void SetFillAmount(float amount);
    [[nodiscard]] ImageType Type() const { return _type; }
    void SetType(ImageType type);

protected:
    void BuildMesh(const Rect& rect, std::vector<MeshVertex>& out) override;

private:
    void BuildSliced(const Rect& rect, std::vector<MeshVertex>& out) const;

    int _sprite = 0;
    ImageType _type = ImageType::Simple;
    float _fill = 1.0F;
    bool _fromRight = false;
    bool _slicedFill = false;
    float _borderScale = 1.0F;
};

}  // namespace Engine::Ui
