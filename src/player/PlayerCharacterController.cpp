#include "player/PlayerCharacterController.h"

#include "core/Signals.h"
#include "core/Tags.h"
#include "match/PlayerScoreModel.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Ragdoll.h"
#include "platform/base/Errors.h"
#include "platform/di/SignalBus.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TrailRenderer.h"
#include "platform/templates/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenSystem.h"
#include "player/JoystickView.h"
#include "player/PlayerStartKnives.h"
#include "player/WeaponConfig.h"
#include "profile/ControlSettingsManager.h"
#include "profile/ProfilerManager.h"
#include "waves/EnemyConfig.h"

namespace Player {

void PlayerCharacterController::Construct(Engine::Input& input, Engine::Time& time, Engine::Timers& timers,
                                          Engine::TemplateLibrary& library, Engine::SignalBus& bus,
                                          Match::PlayerScoreModel* score, Profile::ProfilerManager* profiler,
                                          WeaponConfig* weapons, PlayerStartKnives* startKnives,
                                          Engine::TweenSystem* tweens, Profile::ControlSettingsManager* controls) {
    _input = &input;
    _time = &time;
    _timers = &timers;
    _library = &library;
    _bus = &bus;
    _playerScoreModel = score;
    _profiler = profiler;
    _weaponConf = weapons;
    _startKnives = startKnives;
    _tweens = tweens;
    _controls = controls;
}

void PlayerCharacterController::ResolveComponents() {
    _animator = Engine::ComponentAt<Engine::Animator>(_animatorNode);
    _speedParameter = _animator != nullptr ? _animator->ParameterId("Speed") : -1;
    _coinText = Engine::ComponentAt<Engine::TextLabel>(_coinTextNode);
    _ncikText = Engine::ComponentAt<Engine::TextLabel>(_nickTextNode);
    _ragdoll = Engine::ComponentAt<Engine::Ragdoll>(_ragdollNode);
    _blood = Engine::ComponentAt<Engine::ParticleSystem>(_bloodNode);
    _agent = gameObject().GetComponent<Engine::NavMeshAgent>();
    _knifeAddTrigger = Engine::ComponentAt<Engine::SphereCollider>(_knifeAddTriggerNode);
    _bonusCollider = Engine::ComponentAt<Engine::CapsuleCollider>(_bonusColliderNode);
    _trail = Engine::ComponentAt<Engine::TrailRenderer>(_trailNode);
}

void PlayerCharacterController::Start() {
    ResolveComponents();
    if (Engine::GameObject* shields = _shields.Get(); shields != nullptr && _tweens != nullptr) {
        _tweens->Rotate(shields->Transform(), {0.0F, -180.0F, 0.0F}, 0.5F, Engine::RotateMode::FastBeyond360)
            .SetRelative()
            .SetEase(Engine::Ease::Linear)
            .SetLoops(-1, Engine::LoopType::Incremental);
    }
    const int skin = _profiler != nullptr ? _profiler->UserData().SelectedSkin : 0;
    _ring.SetKnifeTemplate(_weaponConf != nullptr ? _weaponConf->SkinTemplate(skin) : _fallbackKnife);
    _ring.Bind(gameObject(), _knives.Get(), *_library, *_time);
    _ring.SetPickupSphere(_knifeAddTrigger);
    Opponents::EnemyConfig::Player = gameObject().Handle();
    if (Engine::Camera* cam = Engine::Camera::Main(GetWorld())) {
        cam->SetFieldOfView(static_cast<float>(_input->ScreenWidth()) * 0.02F + 55.0F);
    }
    if (_ncikText != nullptr && _profiler != nullptr) _ncikText->SetText(_profiler->UserData().NickName);
    _ring.SubscribePickup();
    SubscribeBonuses();
    SubscribeSignals();
    for (Engine::GameObject* bot : GetWorld().FindGameObjectsWithTag("EnemyPlayer"))
        _enemyPlayers.push_back(bot->Handle());
    ShowJoystick();
    if (_playerScoreModel != nullptr) _playerScoreModel->LastDeath() = {};
    InitKnives();
    OnRingChanged(static_cast<int>(GetKnivesList().size()));
    GatherStartKnives();
}

void PlayerCharacterController::GatherStartKnives() {
    if (_startKnives == nullptr) return;
    while (static_cast<int>(GetKnivesList().size()) < _startKnives->Knives) AddKnife(transform().Position());
}

void PlayerCharacterController::SubscribeBonuses() {
    if (_bonusCollider == nullptr) return;
    auto hits = _bonusCollider->CollisionEnters();
    BindToLifetime(
        hits.Where([](const Engine::Collision& c) { return c.OtherObject().CompareTag(Core::Tags::SpeedUp); })
            .Subscribe([this](const Engine::Collision& c) { StartSpeedUp(c.OtherObject()); }));
    BindToLifetime(hits.Where([](const Engine::Collision& c) { return c.OtherObject().CompareTag(Core::Tags::Shield); })
                       .Subscribe([this](const Engine::Collision& c) { StartShield(c.OtherObject()); }));
}

void PlayerCharacterController::SubscribeSignals() {
    if (_bus != nullptr && _bus->IsDeclared<Signals::OnGameRestartSignal>() &&
        _bus->IsDeclared<Signals::OnGameHomeSignal>()) {
        _bus->Subscribe<Signals::OnGameRestartSignal>(this, &PlayerCharacterController::DestroyPlayer);
        _bus->Subscribe<Signals::OnGameHomeSignal>(this, &PlayerCharacterController::DestroyPlayer);
        _subscribedSignals = true;
    }
    if (_playerScoreModel != nullptr) {
        BindToLifetime(_playerScoreModel->Score()
                           ->AsObservable()
                           .Where([](const int& s) { return s != 0; })
                           .Subscribe([this](const int& s) { PlayCoinPopup(s); }));
    }
}

void PlayerCharacterController::Update() {
    _ring.UpdatePickupRadius();
    if (_alive) ReadTouch();
    if (_touch) {
        Walk();
        SetSpeedParameter(std::abs(force.x * force.y));
    } else {
        _velovityVector = Engine::Vector3::Zero();
        SetSpeedParameter(0.0F);
    }
    _ring.Spin();
}

void PlayerCharacterController::SetSpeedParameter(float value) {
    if (_animator != nullptr && _animator->Enabled()) _animator->SetFloat(_speedParameter, value);
}

void PlayerCharacterController::LateUpdate() {
    _ring.PinContainer();
    const float dt = _time->DeltaTime();
    KeepSignUpright(_triggerSign.Get(), dt);
    KeepSignUpright(_coinSign.Get(), dt);
    ReportRivals();
}

void PlayerCharacterController::OnRingKnifeAdding() {
    if (_playerScoreModel == nullptr) return;
    auto score = _playerScoreModel->Score();
    score->SetValue(score->Value() + 1);
}

void PlayerCharacterController::OnRingKnifeRemoving() { Fire(Signals::OnSfxAudioPlay{Core::SfxType::KnifeCol}); }

void PlayerCharacterController::OnRingChanged(int knives) {
    Signals::OnKnviesUiUpdateSignal s;
    s.Id = _id;
    s.NickName = _nickName;
    s.Knives = knives;
    Fire(s);
}

void PlayerCharacterController::OnRingKnifeLost(int knives) { Fire(Signals::OnPlayerLoseKnife{knives}); }

void PlayerCharacterController::DestroyPlayer() { GetWorld().Destroy(gameObject()); }

void PlayerCharacterController::OnDestroy() {
    if (_subscribedSignals) {
        _bus->Unsubscribe<Signals::OnGameRestartSignal>(this, &PlayerCharacterController::DestroyPlayer);
        _bus->Unsubscribe<Signals::OnGameHomeSignal>(this, &PlayerCharacterController::DestroyPlayer);
        _subscribedSignals = false;
    }
    _footsteps.Dispose();
    _speedActive.Dispose();
    _shieldActive.Dispose();
    coin.Kill();
    if (Engine::GameObject* view = _joystickView.Get()) GetWorld().Destroy(*view);
    // A path-walking enemy's weapon removes the character without the fall.
    if (Engine::GameObject* killer = _struckBy.Get();
        killer != nullptr && !_dying && !killer->CompareTag("EnemyPlayer")) {
        RecordDeath();
    }
    Fire(Signals::OnGameOverSignal{});
}

void PlayerCharacterController::StruckBy(Engine::GameObject& killer) { _struckBy = killer.Handle(); }

void PlayerCharacterController::RecordDeath() {
    Engine::GameObject* killer = _struckBy.Get();
    if (killer == nullptr || _playerScoreModel == nullptr) return;
    Match::DeathRecap r;
    r.playerKnives = static_cast<int>(GetKnivesList().size());
    r.secondsLeft = _playerScoreModel->Timer()->Value();
    const auto* rival = killer->CompareTag("EnemyPlayer") ? killer->GetComponent<IRingCharacter>() : nullptr;
    if (rival != nullptr) {
        r.cause = Match::DeathRecap::Cause::Rival;
        r.killerId = rival->FighterId();
        r.killerName = rival->FighterName();
        r.killerColor = rival->FighterColor();
        r.killerKnives = static_cast<int>(rival->Ring().GetKnivesList().size());
    } else {
        r.cause = Match::DeathRecap::Cause::Walker;
        r.killerKnives = 1;  // the weapon in its hand
    }
    _playerScoreModel->LastDeath() = r;
}

void PlayerCharacterController::ShowJoystick() {
    // Worlds without the widget layer (headless tests of the character) have no such template.
    if (!_library->Has(kJoystickTemplate)) return;
    Engine::GameObject& view = _library->Instantiate(kJoystickTemplate);
    _joystickView = view.Handle();
    if (auto* joystick = view.GetComponent<JoystickView>()) joystick->Follow(*this, *_input, *_time);
}

const std::string& PlayerCharacterController::CoinText() const {
    static const std::string kNone;
    return _coinText != nullptr ? _coinText->Text() : kNone;
}

}  // namespace Player
