#pragma once
// A button: a stream of presses (a touch that begins and ends on it, or a scripted press),
// pressed and disabled looks on the picture of its own object (a tint, optionally another
// picture, and a sink by `pressOffset` reference pixels), and a small pop on each press.
// `OnClick()` delivers every press; `OnFirstClick()` only the first.
//
// Template fields: "interactable", "normalColor", "pressedColor", "disabledColor",
// "pressedSprite", "disabledSprite", "pressOffset" (pixels, default 0), "popScale"
// (default 1.08; 1 for none).

#include <string>

#include "platform/reactive/Observable.h"
#include "platform/ui/Selectable.h"

namespace Engine {
class FieldReader;
class TemplateContext;
class Time;
}  // namespace Engine

namespace Engine::Ui {

class Image;

class Button : public Selectable {
public:
    struct Def {
        bool interactable = true;
        Color normalColor = Color::White();
        Color pressedColor{0.85F, 0.85F, 0.85F, 1.0F};
        Color disabledColor{0.62F, 0.62F, 0.62F, 0.75F};
        std::string pressedSprite;
        std::string disabledSprite;
        float pressOffset = 0.0F;
        float popScale = 1.08F;
        std::string where;
        void Read(const FieldReader& r);
    };
    void Configure(const Def& def, TemplateContext& ctx);
    void Awake() override;
    void Start() override;
    void Update() override;

    [[nodiscard]] Observable<Unit> OnClick() { return _clicks.AsObservable(); }
    [[nodiscard]] Observable<Unit> OnFirstClick() { return OnClick().First(); }
    // The picture shown when neither pressed nor disabled (a toggle's on and off pictures).
    void SetSprite(int spriteId);
    bool SetSprite(std::string_view name);
    [[nodiscard]] bool IsPressed() const { return _pressed; }

    void OnPointerDown(Vector2 local, const Engine::Ui::Rect& rect) override;
    void OnPointerMove(Vector2 local, const Engine::Ui::Rect& rect, bool inside) override;
    void OnPointerUp(Vector2 local, const Engine::Ui::Rect& rect, bool inside) override;
    bool Press() override;
    [[nodiscard]] std::string_view Kind() const override { return "button"; }

protected:
    void StateChanged() override { RefreshLook(); }

private:
    void Click();
    void RefreshLook();
    [[nodiscard]] Image* Target() const;

    Subject<Unit> _clicks;
    Color _normal = Color::White();
    Color _pressedTint;
    Color _disabledTint;
    int _normalSprite = -1;
    int _pressedSprite = -1;
    int _disabledSprite = -1;
    float _pressOffset = 0;
    float _popScale = 1.08F;
    float _popLeft = 0;
    bool _pressed = false;
    const Time* _time = nullptr;
};

}  // namespace Engine::Ui
