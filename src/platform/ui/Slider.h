#pragma once
// A value in a range, shown by a fill (a child whose right anchor follows the value) and an
// optional handle; dragged along its width when interactable, a read-only bar when not.
//
// Template fields: "min", "max", "value", "wholeNumbers", "interactable", "fill" (path of the
// fill object below the slider, default "Fill"; none when absent), "handle" (path, optional).

#include <string>

#include "platform/reactive/Observable.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Selectable.h"

namespace Engine {
class FieldReader;
class TemplateContext;
}  // namespace Engine

namespace Engine::Ui {

class Slider : public Selectable {
public:
    struct Def {
        float min = 0.0F;
        float max = 1.0F;
        float value = 0.0F;
        bool wholeNumbers = false;
        bool interactable = true;
        std::string fill = "Fill";
        std::string handle;
        std::string where;
        void Read(const FieldReader& r);
    };
    void Configure(const Def& def, TemplateContext& ctx);

    [[nodiscard]] float Value() const { return _value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    [[nodiscard]] float MinValue() const { return _min; }
    [[nodiscard]] float MaxValue() const { return _max; }
    void SetRange(float min, float max);
    // The value as a fraction of the range.
    [[nodiscard]] float Normalized() const;
    [[nodiscard]] Observable<float> OnValueChanged() { return _changes.AsObservable(); }
    // The value when a finger that dragged it lifts: the end of a drag, for work too heavy
    // to do on every step of one.
    [[nodiscard]] Observable<float> OnRelease() { return _releases.AsObservable(); }

    void OnPointerDown(Vector2 local, const Engine::Ui::Rect& rect) override;
    void OnPointerMove(Vector2 local, const Engine::Ui::Rect& rect, bool inside) override;
    void OnPointerUp(Vector2 local, const Engine::Ui::Rect& rect, bool inside) override;
    bool Press() override { return false; }
    // The fill and handle children get their own rectangles after Configure: place them again.
    void Awake() override;
    [[nodiscard]] std::string_view Kind() const override { return "slider"; }

private:
    float Clean(float v) const;
    void Refresh();
    void DragTo(Vector2 local, const Engine::Ui::Rect& rect);

    float _min = 0.0F;
    float _max = 1.0F;
    float _value = 0.0F;
    bool _whole = false;
    Ref<RectTransform> _fill;
    Ref<RectTransform> _handle;
    Subject<float> _changes;
    Subject<float> _releases;
};

}  // namespace Engine::Ui
