#pragma once
// The menu's home screen: coins, level and experience bar, the editable nickname (stored
// on every change), play, the skin selector, the music and vibration toggles, and the way to
// the control settings.

#include <string>

#include "ui/FullScreenPanel.h"

namespace Engine {
class FieldReader;
class Time;
namespace Ui {
class Button;
class InputField;
class RectTransform;
class Slider;
class Text;
}  // namespace Ui
}  // namespace Engine
namespace Profile {
class ProfilerManager;
struct AppSettings;
}  // namespace Profile

namespace Screens {

class HomeScreenPanel : public UI::FullScreenPanel {
public:
    // The toggles' pictures (names in the picture atlas).
    struct Def : UIPresenter::Def {
        std::string soundOn = "music_on";
        std::string soundOff = "music_off";
        std::string vibroOn = "vibration_on";
        std::string vibroOff = "vibration_off";
        void Read(const Engine::FieldReader& r);
    };
    void Configure(const Def& def);
    void Construct(Engine::SignalBus& bus, Engine::TweenSystem& tweens, Engine::Time& time,
                   Profile::ProfilerManager& profiler);
    void Awake() override;
    // `param`: [coins, level, experience] as boxed integers; the experience is not read.
    void Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) override;

    void PlayBtnCkick();
    void SkinsBtn();
    // Asks for the control settings (every press).
    void ControlsBtn();
    void SetSettingsButtons();
    // The music toggle.
    void OnSfxButtonPressed();
    void OnVibroButtonPressed();
    // Safe-area placement is the widget layer's: nothing to do here.
    void SetIphoneX() {}

private:
    void StoreNickName(const std::string& text);
    // The profile's switches, made all off first when the profile has none yet.
    Profile::AppSettings& Settings();
    // Flips one switch, shows its picture, saves and tells the sound service.
    void Toggle(bool Profile::AppSettings::*flag, Engine::Ui::Button& button, const std::string& on,
                const std::string& off);

    Engine::Ui::Button* _musicButton = nullptr;
    Engine::Ui::Button* _vibroButton = nullptr;
    Engine::Ui::Button* _customizeButton = nullptr;
    Engine::Ui::Button* _playButton = nullptr;
    Engine::Ui::Button* _controlsButton = nullptr;
    Engine::Ui::InputField* _nicknameTextbox = nullptr;
    Engine::Ui::Text* _coins = nullptr;
    Engine::Ui::Text* _level = nullptr;
    Engine::Ui::Slider* _levelSlider = nullptr;
    Engine::Ui::RectTransform* _topPanel = nullptr;
    std::string _soundOn;
    std::string _soundOff;
    std::string _vibroOn;
    std::string _vibroOff;
    Profile::ProfilerManager* _profiler = nullptr;
    Engine::Time* _time = nullptr;
};

}  // namespace Screens
