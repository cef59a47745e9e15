#include "screens/HomeScreenPanel.h"

#include "core/Signals.h"
#include "platform/templates/FieldReader.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetLookup.h"
#include "profile/ProfilerManager.h"
#include "screens/ScreenParams.h"

namespace Screens {

void HomeScreenPanel::Def::Read(const Engine::FieldReader& r) {
    UIPresenter::Def::Read(r);
    r.Read("soundOn", soundOn);
    r.Read("soundOff", soundOff);
    r.Read("vibroOn", vibroOn);
    r.Read("vibroOff", vibroOff);
}

void HomeScreenPanel::Configure(const Def& def) {
    UIPresenter::Configure(def);
    _soundOn = def.soundOn;
    _soundOff = def.soundOff;
    _vibroOn = def.vibroOn;
    _vibroOff = def.vibroOff;
}

void HomeScreenPanel::Construct(Engine::SignalBus& bus, Engine::TweenSystem& tweens, Engine::Time& time,
                                Profile::ProfilerManager& profiler) {
    UIPresenter::Construct(bus, tweens, time);
    _profiler = &profiler;
    _time = &time;
}

void HomeScreenPanel::Awake() {
    UIPresenter::Awake();
    using namespace Engine::Ui;
    const Engine::GameObject& root = gameObject();
    _musicButton = &RequireWidget<Button>(root, "_musicButton");
    _vibroButton = &RequireWidget<Button>(root, "_vibroButton");
    _customizeButton = &RequireWidget<Button>(root, "_customizeButton");
    _playButton = &RequireWidget<Button>(root, "_playButton");
    _controlsButton = &RequireWidget<Button>(root, "_controlsButton");
    _nicknameTextbox = &RequireWidget<InputField>(root, "_nicknameTextbox");
    _coins = &RequireWidget<Text>(root, "_coins");
    _level = &RequireWidget<Text>(root, "_level");
    _levelSlider = &RequireWidget<Slider>(root, "_levelSlider");
    _topPanel = &RequireWidget<RectTransform>(root, "_topPanel");
}

void HomeScreenPanel::Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) {
    UIPresenter::Initialize(param, std::move(actions), transParam);
    BindToLifetime(_playButton->OnFirstClick().Subscribe([this](const Engine::Unit&) { PlayBtnCkick(); }));
    BindToLifetime(_customizeButton->OnFirstClick().Subscribe([this](const Engine::Unit&) { SkinsBtn(); }));
    BindToLifetime(_musicButton->OnClick().Subscribe([this](const Engine::Unit&) { OnSfxButtonPressed(); }));
    BindToLifetime(_vibroButton->OnClick().Subscribe([this](const Engine::Unit&) { OnVibroButtonPressed(); }));
    BindToLifetime(_controlsButton->OnClick().Subscribe([this](const Engine::Unit&) { ControlsBtn(); }));
    _coins->SetText(std::to_string(IntParam(param, 0)));
    _level->SetText(std::to_string(IntParam(param, 1)));
    _levelSlider->SetValue(static_cast<float>(_profiler->UserData().Xp));
    _nicknameTextbox->SetTextWithoutNotify(_profiler->UserData().NickName);
    BindToLifetime(_nicknameTextbox->OnValueChanged().Subscribe([this](const std::string& t) { StoreNickName(t); }));
    SetIphoneX();
    SetSettingsButtons();
    _time->SetTimeScale(1.0F);
}

void HomeScreenPanel::StoreNickName(const std::string& text) {
    _profiler->UserData().NickName = text;
    _profiler->Save();
}

void HomeScreenPanel::SetSettingsButtons() {
    const Profile::AppSettings s = _profiler->UserData().Settings.value_or(Profile::AppSettings{});
    _vibroButton->SetSprite(s.Vibration ? _vibroOn : _vibroOff);
    _musicButton->SetSprite(s.Music ? _soundOn : _soundOff);
}

Profile::AppSettings& HomeScreenPanel::Settings() {
    std::optional<Profile::AppSettings>& s = _profiler->UserData().Settings;
    if (!s) s.emplace();
    return *s;
}

void HomeScreenPanel::OnSfxButtonPressed() { Toggle(&Profile::AppSettings::Music, *_musicButton, _soundOn, _soundOff); }

void HomeScreenPanel::OnVibroButtonPressed() {
    Toggle(&Profile::AppSettings::Vibration, *_vibroButton, _vibroOn, _vibroOff);
}

void HomeScreenPanel::Toggle(bool Profile::AppSettings::*flag, Engine::Ui::Button& button, const std::string& on,
                             const std::string& off) {
    bool& value = Settings().*flag;
    value = !value;
    button.SetSprite(value ? on : off);
    _profiler->Save();
    _signalBus->Fire<Signals::OnMusicSettingsSignal>();
}

void HomeScreenPanel::PlayBtnCkick() {
    _signalBus->Fire(Signals::OnSfxAudioPlay{Core::SfxType::WaveStart});
    _signalBus->Fire(Signals::OnEnterAppPlayBtnSignal{_nicknameTextbox->Value()});
}

void HomeScreenPanel::SkinsBtn() { _signalBus->Fire<Signals::OnSkinSelector>(); }

void HomeScreenPanel::ControlsBtn() { _signalBus->Fire<Signals::OnControlSettingsSignal>(); }

}  // namespace Screens
