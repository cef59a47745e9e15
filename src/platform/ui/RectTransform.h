#pragma once
// The layout rectangle of a widget. Its anchors (fractions of the parent's rectangle, min and
// max) say where it hangs; its pivot (a fraction of its own size) is the point that its
// anchored position places relative to the anchors and about which it turns and scales. The
// size is the parent's size times (anchor max - anchor min) plus the size delta. The two edge
// offsets are the corners' distances from their anchors. Local position, rotation (about z)
// and scale are the object's own transform, in reference pixels of the root scaler; siblings
// draw in their order under the parent, the last on top.
//
// Template fields: "anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta" (pairs),
// "offsetMin", "offsetMax" (pairs; applied after the size), and "anchor", a preset that sets
// the anchors and the pivot together: "center", "top", "bottom", "left", "right",
// "top-left", "top-right", "bottom-left", "bottom-right", "stretch", "stretch-top",
// "stretch-bottom", "stretch-left", "stretch-right". Anchors lie in [0, 1], min <= max.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"

namespace Engine {
class FieldReader;
}

namespace Engine::Ui {

class UiSystem;
class Widget;
class Graphic;
class CanvasGroup;
class Selectable;
class Canvas;

class RectTransform : public Component {
public:
    struct Def {
        Vector2 anchorMin{0.5F, 0.5F};
        Vector2 anchorMax{0.5F, 0.5F};
        Vector2 pivot{0.5F, 0.5F};
        Vector2 anchoredPosition;
        Vector2 sizeDelta{100.0F, 100.0F};
        std::optional<Vector2> offsetMin;
        std::optional<Vector2> offsetMax;
        void Read(const FieldReader& r);
    };
    void Configure(const Def& def);
    void Awake() override;

    [[nodiscard]] Vector2 AnchorMin() const { return _anchorMin; }
    [[nodiscard]] Vector2 AnchorMax() const { return _anchorMax; }
    [[nodiscard]] Vector2 Pivot() const { return _pivot; }
    [[nodiscard]] Vector2 SizeDelta() const { return _sizeDelta; }
    [[nodiscard]] Vector2 AnchoredPosition();
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    // Width and height of the rectangle, from the anchors and the parent's size.
    [[nodiscard]] Vector2 Size() const;
    // The rectangle in its own space (the pivot at the origin).
    [[nodiscard]] Rect GetRect() const;
    // The lower-left and upper-right corners' offsets from their anchors.
    [[nodiscard]] Vector2 OffsetMin();
    [[nodiscard]] Vector2 OffsetMax();
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The pivot's place in the parent's space, and the transform's z.
    [[nodiscard]] Vector3 LocalPosition();
    void SetLocalPosition(Vector3 p);
    [[nodiscard]] Vector3 LocalScale() const;
    void SetLocalScale(Vector3 s);
    // Rotation about the z axis in degrees, counter-clockwise.
    [[nodiscard]] float LocalRotation() const;
    void SetLocalRotation(float degrees);
    [[nodiscard]] std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    // Re-parents under `parent` keeping the local layout values (the screens' placement).
    void SetParent(RectTransform* parent);

    // A drawing-only shift and scale (a pressed button sinking); layout and hit tests ignore it.
    void SetVisualOffset(Vector2 offset, float scale = 1.0F);
    [[nodiscard]] Vector2 VisualOffset() const { return _visualOffset; }
    [[nodiscard]] float VisualScale() const { return _visualScale; }

    [[nodiscard]] RectTransform* ParentRect() const;
    // The local transform from this rectangle's space to the parent's, given the parent's rect.
    [[nodiscard]] Affine2 LocalMatrix(const Rect& parentRect);
    // Raised on every change of the layout values; with the transform's version it tells the
    // widget layer that nothing moved.
    [[nodiscard]] std::uint32_t Stamp() const { return _stamp; }
    // The rectangle in its own space given the parent's rectangle (no walk up the tree).
    [[nodiscard]] Rect RectIn(const Rect& parentRect) const;

    // The widget components of this object, kept here so the widget layer never searches.
    void Attach(Widget& w);
    void Detach(Widget& w);
    [[nodiscard]] Graphic* GetGraphic() const { return _graphic; }
    [[nodiscard]] CanvasGroup* GetGroup() const { return _group; }
    [[nodiscard]] Selectable* GetSelectable() const { return _selectable; }
    [[nodiscard]] Canvas* GetCanvas() const { return _canvas; }

private:
    [[nodiscard]] Vector2 AnchorReference(const Rect& parentRect) const;
    [[nodiscard]] Rect ParentRectNow() const;
    void Sync(const Rect& parentRect);
    void SyncNow() { Sync(ParentRectNow()); }
    void Changed();

    Vector2 _anchorMin{0.5F, 0.5F};
    Vector2 _anchorMax{0.5F, 0.5F};
    Vector2 _pivot{0.5F, 0.5F};
    Vector2 _sizeDelta{100.0F, 100.0F};
    Vector2 _anchored;
    Vector2 _reference;
    Vector3 _written;
    bool _synced = false;
    Vector2 _visualOffset;
    float _visualScale = 1.0F;
    std::uint32_t _stamp = 0;
    UiSystem* _ui = nullptr;
    Graphic* _graphic = nullptr;
    CanvasGroup* _group = nullptr;
    Selectable* _selectable = nullptr;
    Canvas* _canvas = nullptr;
    mutable const Transform* _parentSeen = nullptr;
    mutable RectTransform* _parentRect = nullptr;
};

}  // namespace Engine::Ui
