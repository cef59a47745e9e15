#pragma once
// The Widgets development scene's driver: it attaches the screen manager to the scene's HUD
// and then, over and over, shows a pop-up (which fades and slides over the dimmed backdrop)
// and a full-screen panel (which fades), so screenshots can catch both transitions.
//
// Template fields: "panel", "popUp" (the two screens' templates), "start" (seconds of real time
// before the first pop-up, default 2.5).

#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/templates/TemplateLibrary.h"
#include "ui/BasePopUp.h"
#include "ui/FullScreenPanel.h"

namespace Engine {
class FieldReader;
class Runtime;
class Time;
}  // namespace Engine

namespace UI {

class IUIManager;

// The gallery's full-screen panel and pop-up: screens with no behaviour of their own.
class GalleryPanel : public FullScreenPanel {};
class GalleryPopUp : public BasePopUp {};

class WidgetGallery : public Engine::Component {
public:
    struct Def {
        std::string panel;
        std::string popUp;
        float start = 2.5F;
        void Read(const Engine::FieldReader& r);
    };
    void Configure(const Def& def) { _def = def; }
    void Construct(IUIManager& uiManager, Engine::Runtime& runtime, Engine::Time& time);

    void Start() override;
    void Update() override;

    // Seconds of one round: pop-up shown, hidden, panel shown, hidden.
    static constexpr float kRound = 5.5F;

private:
    void Step(float from, float to);

    Def _def;
    IUIManager* _uiManager = nullptr;
    Engine::Time* _time = nullptr;
    std::unique_ptr<Engine::TemplateFactory<GalleryPanel>> _panel;
    std::unique_ptr<Engine::TemplateFactory<GalleryPopUp>> _popUp;
    IUIPresenter* _shown = nullptr;
    float _clock = 0.0F;
};

}  // namespace UI
