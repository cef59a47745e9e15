#include "platform/ui/Button.h"

#include <cmath>

#include "platform/base/Errors.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/ComponentRegistry.h"
#include "platform/templates/FieldReader.h"
#include "platform/time/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

namespace Engine::Ui {
namespace {
constexpr float kPopTime = 0.16F;

int FindSprite(TemplateContext& ctx, const std::string& name, const std::string& where, const char* field) {
    if (name.empty()) return -1;
    auto* ui = ctx.Root().GetWorld().TryGetSystem<UiSystem>();
    if (ui == nullptr) return -1;
    const int id = ui->Atlas().Find(name);
    if (id < 0) throw AssetError(where + ": field '" + field + "': no picture named '" + name + "'");
    return id;
}
}  // namespace

void Button::Def::Read(const FieldReader& r) {
    where = r.File() + ": object '" + (r.ObjectPath().empty() ? std::string("(root)") : r.ObjectPath()) + "'";
    r.Read("interactable", interactable);
    r.Read("normalColor", normalColor);
    r.Read("pressedColor", pressedColor);
    r.Read("disabledColor", disabledColor);
    r.Read("pressedSprite", pressedSprite);
    r.Read("disabledSprite", disabledSprite);
    r.Read("pressOffset", pressOffset);
    if (pressOffset < 0) r.Fail("pressOffset", "expected pixels >= 0");
    r.Read("popScale", popScale);
    if (popScale <= 0) r.Fail("popScale", "expected a positive scale");
}

void Button::Configure(const Def& def, TemplateContext& ctx) {
    SetInitialInteractable(def.interactable);
    _normal = def.normalColor;
    _pressedTint = def.pressedColor;
    _disabledTint = def.disabledColor;
    _pressedSprite = FindSprite(ctx, def.pressedSprite, def.where, "pressedSprite");
    _disabledSprite = FindSprite(ctx, def.disabledSprite, def.where, "disabledSprite");
    _pressOffset = def.pressOffset;
    _popScale = def.popScale;
}

void Button::Awake() {
    Selectable::Awake();
    _time = GetWorld().TryGetSystem<Time>();
}

void Button::Start() { RefreshLook(); }

Image* Button::Target() const { return dynamic_cast<Image*>(Layout().GetGraphic()); }

void Button::SetSprite(int spriteId) {
    _normalSprite = spriteId;
    RefreshLook();
}

bool Button::SetSprite(std::string_view name) {
    const UiSystem* ui = System();
    const int id = ui != nullptr ? ui->Atlas().Find(name) : -1;
    if (id < 0) return false;
    SetSprite(id);
    return true;
}

void Button::RefreshLook() {
    Image* img = Target();
    const bool on = IsInteractable();
    const bool down = _pressed && on;
    if (img != nullptr) {
        if (_normalSprite < 0) _normalSprite = img->SpriteId();
        img->SetTint(!on ? _disabledTint : down ? _pressedTint : _normal);
        int sprite = _normalSprite;
        if (!on && _disabledSprite >= 0) sprite = _disabledSprite;
        if (down && _pressedSprite >= 0) sprite = _pressedSprite;
        if (sprite >= 0) img->SetSprite(sprite);
    }
    const float pop = _popLeft > 0 ? 1.0F + (_popScale - 1.0F) * std::sin(3.14159265F * _popLeft / kPopTime) : 1.0F;
    Layout().SetVisualOffset({0, down ? -_pressOffset : 0.0F}, pop);
}

void Button::Update() {
    if (_popLeft <= 0) return;
    _popLeft -= _time != nullptr ? _time->UnscaledDeltaTime() : 1.0F / 60.0F;
    if (_popLeft < 0) _popLeft = 0;
    RefreshLook();
}

void Button::OnPointerDown(Vector2 /*local*/, const Engine::Ui::Rect& /*rect*/) {
    _pressed = true;
    RefreshLook();
}

void Button::OnPointerMove(Vector2 /*local*/, const Engine::Ui::Rect& /*rect*/, bool inside) {
    if (inside == _pressed) return;
    _pressed = inside;
    RefreshLook();
}

void Button::OnPointerUp(Vector2 /*local*/, const Engine::Ui::Rect& /*rect*/, bool inside) {
    _pressed = false;
    RefreshLook();
    if (inside) Click();
}

bool Button::Press() {
    if (!IsInteractable() || !IsReachable() || !IsActiveAndEnabled()) return false;
    Click();
    return true;
}

void Button::Click() {
    if (!IsInteractable()) return;
    if (_popScale != 1.0F) _popLeft = kPopTime;
    RefreshLook();
    _clicks.OnNext(Unit{});
}

}  // namespace Engine::Ui
