#include "ui/WidgetGallery.h"

#include <cmath>

#include "platform/engine/Runtime.h"
#include "platform/templates/FieldReader.h"
#include "platform/time/Time.h"
#include "ui/IUIManager.h"

namespace UI {

void WidgetGallery::Def::Read(const Engine::FieldReader& r) {
    r.Required("panel", panel);
    r.Required("popUp", popUp);
    r.Read("start", start);
    if (start < 0) r.Fail("start", "expected seconds >= 0");
}

void WidgetGallery::Construct(IUIManager& uiManager, Engine::Runtime& runtime, Engine::Time& time) {
    _uiManager = &uiManager;
    _time = &time;
    Engine::TemplateLibrary& library = runtime.Templates();
    _panel = std::make_unique<Engine::TemplateFactory<GalleryPanel>>(library, _def.panel, runtime.AppScope());
    _popUp = std::make_unique<Engine::TemplateFactory<GalleryPopUp>>(library, _def.popUp, runtime.AppScope());
}

void WidgetGallery::Start() {
    if (_uiManager != nullptr) _uiManager->Reinstall();
}

void WidgetGallery::Update() {
    if (_uiManager == nullptr || _time == nullptr) return;
    const float before = _clock;
    _clock += _time->UnscaledDeltaTime();
    if (_clock < _def.start) return;
    Step(std::fmod(before - _def.start, kRound), std::fmod(_clock - _def.start, kRound));
}

void WidgetGallery::Step(float from, float to) {
    auto crossed = [&](float at) { return (from < at || from > to) && to >= at; };
    if (crossed(0.0F) && _popUp) {
        _shown = _uiManager->AddItem(*_popUp, {}, {}, nullptr, false, true);
        _shown->Show();
    } else if (crossed(2.0F) && _shown != nullptr) {
        _shown->Hide();
        _shown = nullptr;
    } else if (crossed(2.5F) && _panel) {
        _shown = _uiManager->AddItem(*_panel, {}, {}, nullptr, false, true);
        _shown->Show();
    } else if (crossed(4.5F) && _shown != nullptr) {
        _shown->Hide();
        _shown = nullptr;
    }
}

}  // namespace UI
