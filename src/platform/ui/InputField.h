#pragma once
// A one-line text field: a tap focuses it (the phone's keyboard opens), typed text is added
// up to the length limit, backspace removes the last character, Enter ends the edit, and
// control characters and malformed UTF-8 are refused. Its text is always shown literally.
// `OnValueChanged()` delivers the text after every change; `OnEndEdit()` when focus goes.
//
// Template fields: "value" (the starting text), "characterLimit" (characters, 0 for none),
// "interactable", "text" (path of the Text child showing the value, default "Text"),
// "placeholder" (path of a child shown while the field is empty, default "Placeholder",
// optional), "caretColor".

#include <string>

#include "platform/reactive/Observable.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Selectable.h"

namespace Engine {
class FieldReader;
class TemplateContext;
class Input;
class Time;
}  // namespace Engine

namespace Engine::Ui {

class Text;

class InputField : public Selectable {
public:
    struct Def {
        std::string value;
        int characterLimit = 0;
        bool interactable = true;
        std::string text = "Text";
        std::string placeholder = "Placeholder";
        Color caretColor = Color::White();
        std::string where;
        void Read(const FieldReader& r);
    };
    void Configure(const Def& def, TemplateContext& ctx);
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    [[nodiscard]] const std::string& Value() const { return _value; }
    // Sets the text (filtered and cut to the limit like typing) and reports the change.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    [[nodiscard]] int CharacterLimit() const { return _limit; }
    void SetCharacterLimit(int limit);
    [[nodiscard]] Observable<std::string> OnValueChanged() { return _changes.AsObservable(); }
    [[nodiscard]] Observable<std::string> OnEndEdit() { return _endEdit.AsObservable(); }

    [[nodiscard]] bool IsFocused() const { return _focused; }
    void Focus();
    void Unfocus();
    // Applies typed text as the keyboard delivers it ("\b" is backspace); true when it changed.
    bool Type(std::string_view typed);

    void OnPointerUp(Vector2 local, const Engine::Ui::Rect& rect, bool inside) override;
    bool Press() override;
    [[nodiscard]] std::string_view Kind() const override { return "input"; }

private:
    [[nodiscard]] std::size_t Length() const;
    bool Append(std::uint32_t codePoint);
    bool Backspace();
    void Show();

    std::string _value;
    int _limit = 0;
    Color _caretColor = Color::White();
    Ref<Text> _text;
    Ref<RectTransform> _placeholder;
    Subject<std::string> _changes;
    Subject<std::string> _endEdit;
    Input* _input = nullptr;
    const Time* _time = nullptr;
    bool _focused = false;
    float _blink = 0;
};

}  // namespace Engine::Ui
