#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/base/Errors.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/FieldReader.h"
#include "platform/time/Time.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace Engine::Ui {
namespace {

constexpr float kBlink = 0.5F;
constexpr int kMaxLimit = 10000;

bool Refused(std::uint32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || cp == 0xFFFD || cp == 0x2028 || cp == 0x2029;
}

void AppendUtf8(std::string& s, std::uint32_t cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

void InputField::Def::Read(const FieldReader& r) {
    where = r.File() + ": object '" + (r.ObjectPath().empty() ? std::string("(root)") : r.ObjectPath()) + "'";
    r.Read("value", value);
    r.Read("characterLimit", characterLimit);
    if (characterLimit < 0 || characterLimit > kMaxLimit) r.Fail("characterLimit", "expected 0 (none) to 10000");
    r.Read("interactable", interactable);
    r.Read("text", text);
    r.Read("placeholder", placeholder);
    r.Read("caretColor", caretColor);
}

void InputField::Configure(const Def& def, TemplateContext& /*ctx*/) {
    SetInitialInteractable(def.interactable);
    _limit = def.characterLimit;
    _caretColor = def.caretColor;
    Transform* t = transform().Find(def.text);
    Text* text = t != nullptr ? t->Owner().GetComponent<Text>() : nullptr;
    if (text == nullptr) throw AssetError(def.where + ": field 'text': no Text at '" + def.text + "' below the field");
    _text = text;
    if (Transform* p = transform().Find(def.placeholder)) _placeholder = p->Owner().GetComponent<RectTransform>();
    SetTextWithoutNotify(def.value);
}

void InputField::Awake() {
    Selectable::Awake();
    _input = GetWorld().TryGetSystem<Input>();
    _time = GetWorld().TryGetSystem<Time>();
}

void InputField::Start() { Show(); }

std::size_t InputField::Length() const {
    std::size_t n = 0;
    for (const char c : _value) n += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U ? 1 : 0;
    return n;
}

bool InputField::Append(std::uint32_t cp) {
    if (Refused(cp)) return false;
    if (_limit > 0 && Length() >= static_cast<std::size_t>(_limit)) return false;
    AppendUtf8(_value, cp);
    return true;
}

bool InputField::Backspace() {
    if (_value.empty()) return false;
    std::size_t end = _value.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(_value[end]) & 0xC0U) == 0x80U) --end;
    _value.erase(end);
    return true;
}

bool InputField::Type(std::string_view typed) {
    bool changed = false;
    bool end = false;
    std::size_t i = 0;
    while (i < typed.size() && !end) {
        const std::uint32_t cp = RichText::NextCodePoint(typed, i);
        if (cp == '\b' || cp == 0x7F) {
            changed = Backspace() || changed;
        } else if (cp == '\n' || cp == '\r') {
            end = true;
        } else {
            changed = Append(cp) || changed;
        }
    }
    if (changed) {
        Show();
        _changes.OnNext(_value);
    }
    if (end) Unfocus();
    return changed;
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    _value.clear();
    std::size_t i = 0;
    while (i < text.size()) Append(RichText::NextCodePoint(text, i));
    Show();
}

void InputField::SetText(std::string_view text) {
    const std::string before = _value;
    SetTextWithoutNotify(text);
    if (_value != before) _changes.OnNext(_value);
}

void InputField::SetCharacterLimit(int limit) {
    _limit = std::max(0, limit);
    SetText(std::string(_value));
}

void InputField::Show() {
    if (Text* t = _text.Get()) {
        t->SetRichText(false);
        t->SetText(_value);
        t->SetCaret(_focused && _blink < kBlink, _caretColor);
    }
    if (RectTransform* p = _placeholder.Get()) {
        const bool show = _value.empty() && !_focused;
        if (p->gameObject().ActiveSelf() != show) p->gameObject().SetActive(show);
    }
}

void InputField::Focus() {
    if (_focused || !IsInteractable()) return;
    _focused = true;
    _blink = 0;
    if (_input != nullptr) _input->SetTextInputWanted(true);
    if (System() != nullptr) System()->SetFocus(this);
    Show();
}

void InputField::Unfocus() {
    if (!_focused) return;
    _focused = false;
    if (_input != nullptr) _input->SetTextInputWanted(false);
    if (UiSystem* ui = LiveSystem()) ui->SetFocus(nullptr);
    Show();
    _endEdit.OnNext(_value);
}

void InputField::OnDisable() {
    Unfocus();
    Selectable::OnDisable();
}

void InputField::Update() {
    if (!_focused) return;
    if (!IsInteractable()) {
        Unfocus();
        return;
    }
    if (_input != nullptr && !_input->TextEntered().empty()) Type(_input->TextEntered());
    const float before = _blink;
    _blink = std::fmod(_blink + (_time != nullptr ? _time->UnscaledDeltaTime() : 1.0F / 60.0F), 2 * kBlink);
    if ((before < kBlink) != (_blink < kBlink)) Show();
}

void InputField::OnPointerUp(Vector2 /*local*/, const Engine::Ui::Rect& /*rect*/, bool inside) {
    if (inside) Focus();
}

bool InputField::Press() {
    if (!IsInteractable() || !IsReachable() || !IsActiveAndEnabled()) return false;
    Focus();
    return true;
}

}  // namespace Engine::Ui
