#include "screens/LoadingPanel.h"

#include "match/PlayerScoreModel.h"
#include "platform/base/Random.h"
#include "platform/templates/FieldReader.h"
#include "platform/time/Time.h"
#include "platform/time/Timers.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetLookup.h"
#include "screens/IReachabilityProbe.h"
#include "screens/ShuffleList.h"

namespace Screens {

void LoadingPanel::Def::Read(const Engine::FieldReader& r) {
    UIPresenter::Def::Read(r);
    r.Read("enabledSprite", enabledSprite);
    r.Read("icons", icons);
    if (icons < 1) r.Fail("icons", "must be at least 1");
}

void LoadingPanel::Configure(const Def& def) {
    UIPresenter::Configure(def);
    _enabledSprite = def.enabledSprite;
    _iconCount = def.icons;
}

void LoadingPanel::Construct(Engine::SignalBus& bus, Engine::TweenSystem& tweens, Engine::Time& time,
                             Match::PlayerScoreModel& model, IReachabilityProbe& probe, Engine::Timers& timers) {
    UIPresenter::Construct(bus, tweens, time);
    _model = &model;
    _probe = &probe;
    _time = &time;
    _timers = &timers;
}

void LoadingPanel::Awake() {
    UIPresenter::Awake();
    using namespace Engine::Ui;
    for (int i = 0; i < _iconCount; ++i) {
        _images.push_back(&RequireWidget<Image>(gameObject(), "_images" + std::to_string(i)));
    }
    _connection = &RequireWidget<Text>(gameObject(), "_connection");
    _match = &RequireWidget<Text>(gameObject(), "_match");
}

void LoadingPanel::Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) {
    UIPresenter::Initialize(param, std::move(actions), transParam);
    CheckInternet();
    _connection->SetEnabled(false);
    _match->SetText(kConnecting);
    _time->SetTimeScale(1.0F);
}

void LoadingPanel::CheckInternet() {
    BindToLifetime(_probe->Probe([this](bool online) { OnProbe(online); }));
}

void LoadingPanel::OnProbe(bool online) {
    AnimateIcons();
    _connection->SetEnabled(!online);
    _match->SetText(online ? kStartingMatch : kStartingBotMatch);
    _model->Online().SetValue(online);
}

void LoadingPanel::AnimateIcons() {
    _images = ShuffleList(_images, Engine::Random::ClockSeed());
    _time->SetTimeScale(1.0F);
    BindToLifetime(_timers->Interval(kIconPeriod).Subscribe([this](const std::int64_t&) { LightNext(); }));
}

void LoadingPanel::LightNext() {
    if (_lit >= static_cast<int>(_images.size())) return;
    _images[static_cast<std::size_t>(_lit)]->SetSprite(_enabledSprite);
    ++_lit;
    _time->SetTimeScale(1.0F);
}

}  // namespace Screens
