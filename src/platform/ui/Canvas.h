#pragma once
// The root of a widget tree and its scaler: lays the tree out for a reference resolution
// (1080 x 1920 portrait) and maps it onto the window. The scale blends matching the width
// (0) and matching the height (1) by `match`, on a logarithmic scale; with `expand` it takes
// whichever keeps the whole reference rectangle on screen, so that any phone or tablet shows
// all of it. Canvases draw in the order of their `sortOrder`, higher on top.
//
// Template fields: "referenceResolution" ([w, h]), "match" (0 to 1), "expand" (bool),
// "sortOrder" (integer).

#include "platform/ui/Widget.h"

namespace Engine {
class FieldReader;
}

namespace Engine::Ui {

class Canvas : public Widget {
public:
    struct Def {
        Vector2 referenceResolution{1080.0F, 1920.0F};
        float match = 0.0F;
        bool expand = false;
        int sortOrder = 0;
        void Read(const FieldReader& r);
    };
    void Configure(const Def& def);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    [[nodiscard]] Vector2 ReferenceResolution() const { return _reference; }
    [[nodiscard]] float Match() const { return _match; }
    void SetMatch(float match);
    [[nodiscard]] int SortOrder() const { return _sortOrder; }
    // Reference pixels to window pixels for a window of this size.
    [[nodiscard]] float ScaleFor(float width, float height) const;

private:
    Vector2 _reference{1080.0F, 1920.0F};
    float _match = 0.0F;
    bool _expand = false;
    int _sortOrder = 0;
};

}  // namespace Engine::Ui
