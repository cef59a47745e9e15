#include "platform/ui/RectTransform.h"

#include <array>
#include <string_view>

#include "platform/scene/GameObject.h"
#include "platform/templates/FieldReader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

namespace Engine::Ui {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

struct Preset {
    std::string_view name;
    Vector2 min, max, pivot;
};

constexpr std::array<Preset, 14> kPresets{{
    {"center", {0.5F, 0.5F}, {0.5F, 0.5F}, {0.5F, 0.5F}},
    {"top", {0.5F, 1}, {0.5F, 1}, {0.5F, 1}},
    {"bottom", {0.5F, 0}, {0.5F, 0}, {0.5F, 0}},
    {"left", {0, 0.5F}, {0, 0.5F}, {0, 0.5F}},
    {"right", {1, 0.5F}, {1, 0.5F}, {1, 0.5F}},
    {"top-left", {0, 1}, {0, 1}, {0, 1}},
    {"top-right", {1, 1}, {1, 1}, {1, 1}},
    {"bottom-left", {0, 0}, {0, 0}, {0, 0}},
    {"bottom-right", {1, 0}, {1, 0}, {1, 0}},
    {"stretch", {0, 0}, {1, 1}, {0.5F, 0.5F}},
    {"stretch-top", {0, 1}, {1, 1}, {0.5F, 1}},
    {"stretch-bottom", {0, 0}, {1, 0}, {0.5F, 0}},
    {"stretch-left", {0, 0}, {0, 1}, {0, 0.5F}},
    {"stretch-right", {1, 0}, {1, 1}, {1, 0.5F}},
}};

void CheckAnchor(const FieldReader& r, std::string_view field, Vector2 v) {
    if (v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) r.Fail(field, "anchors are fractions of the parent: each in [0, 1]");
}

}  // namespace

void RectTransform::Def::Read(const FieldReader& r) {
    if (r.Has("anchor")) {
        std::string name;
        r.Read("anchor", name);
        const Preset* found = nullptr;
        for (const Preset& p : kPresets) {
            if (p.name == name) found = &p;
        }
        if (found == nullptr) r.Fail("anchor", "unknown preset '" + name + "' (center, top, stretch, top-left, ...)");
        anchorMin = found->min;
        anchorMax = found->max;
        pivot = found->pivot;
    }
    r.Read("anchorMin", anchorMin);
    r.Read("anchorMax", anchorMax);
    r.Read("pivot", pivot);
    r.Read("anchoredPosition", anchoredPosition);
    r.Read("sizeDelta", sizeDelta);
    if (r.Has("offsetMin")) r.Read("offsetMin", offsetMin.emplace());
    if (r.Has("offsetMax")) r.Read("offsetMax", offsetMax.emplace());
    CheckAnchor(r, r.Has("anchorMin") ? "anchorMin" : "anchor", anchorMin);
    CheckAnchor(r, r.Has("anchorMax") ? "anchorMax" : "anchor", anchorMax);
    if (anchorMin.x > anchorMax.x || anchorMin.y > anchorMax.y) {
        r.Fail(r.Has("anchorMax") ? "anchorMax" : "anchorMin", "anchor max must not lie below or left of anchor min");
    }
}

void RectTransform::Configure(const Def& def) {
    _anchorMin = def.anchorMin;
    _anchorMax = def.anchorMax;
    _pivot = def.pivot;
    _sizeDelta = def.sizeDelta;
    _anchored = def.anchoredPosition;
    if (def.offsetMin) {
        const Vector2 max = _anchored + Mul(_sizeDelta, Vector2{1, 1} - _pivot);
        _sizeDelta = max - *def.offsetMin;
        _anchored = *def.offsetMin + Mul(_sizeDelta, _pivot);
    }
    if (def.offsetMax) {
        const Vector2 min = _anchored - Mul(_sizeDelta, _pivot);
        _sizeDelta = *def.offsetMax - min;
        _anchored = min + Mul(_sizeDelta, _pivot);
    }
    _synced = false;
}

void RectTransform::Awake() { _ui = GetWorld().TryGetSystem<UiSystem>(); }

void RectTransform::Changed() {
    ++_stamp;
    if (_ui != nullptr && GetWorld().TryGetSystem<UiSystem>() == _ui) _ui->MarkDirty();
}

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = transform().Parent();
    if (parent != _parentSeen) {
        _parentSeen = parent;
        _parentRect = parent != nullptr ? parent->Owner().GetComponent<RectTransform>() : nullptr;
    }
    return _parentRect;
}

Vector2 RectTransform::Size() const {
    const RectTransform* parent = ParentRect();
    const Vector2 parentSize = parent != nullptr ? parent->Size() : Vector2{};
    return Mul(parentSize, _anchorMax - _anchorMin) + _sizeDelta;
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
    const Vector2 size = Mul(parentRect.size, _anchorMax - _anchorMin) + _sizeDelta;
    return {-Mul(_pivot, size), size};
}

void RectTransform::Attach(Widget& w) {
    if (auto* g = dynamic_cast<Graphic*>(&w)) _graphic = g;
    if (auto* g = dynamic_cast<CanvasGroup*>(&w)) _group = g;
    if (auto* s = dynamic_cast<Selectable*>(&w)) _selectable = s;
    if (auto* c = dynamic_cast<Canvas*>(&w)) _canvas = c;
    Changed();
}

void RectTransform::Detach(Widget& w) {
    if (_graphic == &w) _graphic = nullptr;
    if (_group == &w) _group = nullptr;
    if (_selectable == &w) _selectable = nullptr;
    if (_canvas == &w) _canvas = nullptr;
    Changed();
}

Rect RectTransform::GetRect() const {
    const Vector2 size = Size();
    return {-Mul(_pivot, size), size};
}

Rect RectTransform::ParentRectNow() const {
    const RectTransform* parent = ParentRect();
    return parent != nullptr ? parent->GetRect() : Rect{};
}

Vector2 RectTransform::AnchorReference(const Rect& parentRect) const {
    const Vector2 anchor = _anchorMin + Mul(_anchorMax - _anchorMin, _pivot);
    return parentRect.min + Mul(parentRect.size, anchor);
}

void RectTransform::Sync(const Rect& parentRect) {
    const Vector3 lp = transform().LocalPosition();
    if (_synced && (lp.x != _written.x || lp.y != _written.y)) _anchored = Vector2{lp.x, lp.y} - _reference;
    _reference = AnchorReference(parentRect);
    const Vector3 want{_anchored.x + _reference.x, _anchored.y + _reference.y, lp.z};
    if (want.x != lp.x || want.y != lp.y) transform().SetLocalPosition(want);
    _written = want;
    _synced = true;
}

Vector2 RectTransform::AnchoredPosition() {
    SyncNow();
    return _anchored;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    SyncNow();
    _anchored = v;
    SyncNow();
    Changed();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    SyncNow();
    _anchorMin = v;
    SyncNow();
    Changed();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    SyncNow();
    _anchorMax = v;
    SyncNow();
    Changed();
}

void RectTransform::SetPivot(Vector2 v) {
    SyncNow();
    _pivot = v;
    SyncNow();
    Changed();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    _sizeDelta = v;
    Changed();
}

Vector2 RectTransform::OffsetMin() {
    SyncNow();
    return _anchored - Mul(_sizeDelta, _pivot);
}

Vector2 RectTransform::OffsetMax() {
    SyncNow();
    return _anchored + Mul(_sizeDelta, Vector2{1, 1} - _pivot);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 max = OffsetMax();
    _sizeDelta = max - v;
    SetAnchoredPosition(v + Mul(_sizeDelta, _pivot));
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 min = OffsetMin();
    _sizeDelta = v - min;
    SetAnchoredPosition(min + Mul(_sizeDelta, _pivot));
}

Vector3 RectTransform::LocalPosition() {
    SyncNow();
    return transform().LocalPosition();
}

void RectTransform::SetLocalPosition(Vector3 p) {
    SyncNow();
    transform().SetLocalPosition(p);
    SyncNow();
    Changed();
}

Vector3 RectTransform::LocalScale() const { return transform().LocalScale(); }

void RectTransform::SetLocalScale(Vector3 s) {
    transform().SetLocalScale(s);
    Changed();
}

float RectTransform::LocalRotation() const { return transform().LocalEulerAngles().z; }

void RectTransform::SetLocalRotation(float degrees) {
    transform().SetLocalEulerAngles({0, 0, degrees});
    Changed();
}

std::size_t RectTransform::SiblingIndex() const { return transform().SiblingIndex(); }

void RectTransform::SetSiblingIndex(std::size_t index) {
    transform().SetSiblingIndex(index);
    Changed();
}

void RectTransform::SetAsLastSibling() {
    const Transform* parent = transform().Parent();
    if (parent != nullptr) SetSiblingIndex(parent->ChildCount());
}

void RectTransform::SetParent(RectTransform* parent) {
    SyncNow();
    transform().SetParent(parent != nullptr ? &parent->transform() : nullptr, false);
    SyncNow();
    Changed();
}

void RectTransform::SetVisualOffset(Vector2 offset, float scale) {
    if (offset == _visualOffset && scale == _visualScale) return;
    _visualOffset = offset;
    _visualScale = scale;
    Changed();
}

Affine2 RectTransform::LocalMatrix(const Rect& parentRect) {
    Sync(parentRect);
    const Vector3 lp = transform().LocalPosition();
    const Vector3 s = transform().LocalScale();
    return Affine2::Compose(Vector2{lp.x, lp.y} + _visualOffset, LocalRotation(), Vector2{s.x, s.y} * _visualScale);
}

}  // namespace Engine::Ui
