#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Errors.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/FieldReader.h"

namespace Engine::Ui {
namespace {

RectTransform* FindPart(const Transform& root, const std::string& path, const std::string& where, const char* field,
                        bool required) {
    if (path.empty()) return nullptr;
    Transform* t = root.Find(path);
    RectTransform* r = t != nullptr ? t->Owner().GetComponent<RectTransform>() : nullptr;
    if (r == nullptr && required) {
        throw AssetError(where + ": field '" + field + "': no widget at '" + path + "' below the slider");
    }
    return r;
}

}  // namespace

void Slider::Def::Read(const FieldReader& r) {
    where = r.File() + ": object '" + (r.ObjectPath().empty() ? std::string("(root)") : r.ObjectPath()) + "'";
    r.Read("min", min);
    r.Read("max", max);
    if (!(max > min)) r.Fail("max", "expected max > min");
    r.Read("value", value);
    r.Read("wholeNumbers", wholeNumbers);
    r.Read("interactable", interactable);
    const bool explicitFill = r.Has("fill");
    r.Read("fill", fill);
    if (!explicitFill) fill = "Fill";
    r.Read("handle", handle);
}

void Slider::Configure(const Def& def, TemplateContext& /*ctx*/) {
    SetInitialInteractable(def.interactable);
    _min = def.min;
    _max = def.max;
    _whole = def.wholeNumbers;
    _value = Clean(def.value);
    // The default fill may be missing; one named in the template must be there.
    _fill = FindPart(transform(), def.fill, def.where, "fill", def.fill != "Fill");
    _handle = FindPart(transform(), def.handle, def.where, "handle", true);
    Refresh();
}

void Slider::Awake() {
    Selectable::Awake();
    Refresh();
}

float Slider::Clean(float v) const {
    if (std::isnan(v)) v = _min;
    v = std::clamp(v, _min, _max);
    return _whole ? std::round(v) : v;
}

float Slider::Normalized() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0F; }

void Slider::SetValueWithoutNotify(float v) {
    v = Clean(v);
    if (v == _value) return;
    _value = v;
    Refresh();
}

void Slider::SetValue(float v) {
    const float before = _value;
    SetValueWithoutNotify(v);
    if (_value != before) _changes.OnNext(_value);
}

void Slider::SetRange(float min, float max) {
    if (!(max > min)) return;
    _min = min;
    _max = max;
    SetValue(_value);
    Refresh();
}

void Slider::Refresh() {
    const float t = Normalized();
    if (RectTransform* f = _fill.Get()) f->SetAnchorMax({t, f->AnchorMax().y});
    if (RectTransform* h = _handle.Get()) {
        h->SetAnchorMin({t, h->AnchorMin().y});
        h->SetAnchorMax({t, h->AnchorMax().y});
    }
    MarkDirty();
}

void Slider::DragTo(Vector2 local, const Engine::Ui::Rect& rect) {
    if (!IsInteractable() || rect.size.x <= 0) return;
    const float t = std::clamp((local.x - rect.min.x) / rect.size.x, 0.0F, 1.0F);
    SetValue(_min + (_max - _min) * t);
}

void Slider::OnPointerDown(Vector2 local, const Engine::Ui::Rect& rect) { DragTo(local, rect); }

void Slider::OnPointerMove(Vector2 local, const Engine::Ui::Rect& rect, bool /*inside*/) { DragTo(local, rect); }

void Slider::OnPointerUp(Vector2 /*local*/, const Engine::Ui::Rect& /*rect*/, bool /*inside*/) {
    if (IsInteractable()) _releases.OnNext(_value);
}

}  // namespace Engine::Ui
