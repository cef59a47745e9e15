#include "bots/PlayerEnemy.h"

#include <algorithm>
#include <functional>

#include "core/Signals.h"
#include "core/Tags.h"
#include "match/PlayerScoreModel.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Ragdoll.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/bt/BehaviourTree.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TrailRenderer.h"
#include "platform/templates/ComponentRegistry.h"
#include "platform/templates/FieldReader.h"
#include "platform/time/Time.h"
#include "platform/time/Timers.h"
#include "platform/tween/TweenSystem.h"
#include "player/WeaponConfig.h"
#include "player/WeaponTrigger.h"
#include "waves/EnemyConfig.h"
#include "waves/RivalMarks.h"

void Engine::FieldValue<std::vector<std::vector<std::pair<std::string, float>>>>::Read(
    const FieldReader& r, std::string_view key, std::vector<std::vector<std::pair<std::string, float>>>& out) {
    for (const FieldReader& row : r.ObjectArray(key)) {
        auto& values = out.emplace_back();
        for (const std::string& k : row.Keys()) {
            float v = 0.0F;
            row.Required(k, v);
            values.emplace_back(k, v);
        }
    }
}

namespace Opponents {

namespace {

// The element at `index` as a T, or null when it is missing or of another type.
template <class T>
const T* Element(const EnemyParams& param, std::size_t index) {
    return index < param.size() ? std::get_if<T>(&param[index]) : nullptr;
}

}  // namespace

void PlayerEnemy::Construct(Engine::Time& time, Engine::Timers& timers, Engine::TemplateLibrary& library,
                            Engine::SignalBus* bus, Match::PlayerScoreModel* score, Player::WeaponConfig* weapons,
                            Engine::TweenSystem* tweens, Engine::PhysicsSystem* physics) {
    _time = &time;
    _timers = &timers;
    _tweens = tweens;
    _physics = physics;
    SetFadeServices(tweens, &timers);
    _library = &library;
    SetLibrary(&library);
    _bus = bus;
    _playerScoreModel = score;
    _weaponsConf = weapons;
}

void PlayerEnemy::ResolveComponents() {
    _speedParameter = _animator != nullptr ? _animator->ParameterId("Speed") : -1;
    _ncikText = Engine::ComponentAt<Engine::TextLabel>(_nickTextNode);
    _knifeAddTrigger = Engine::ComponentAt<Engine::SphereCollider>(_knifeAddTriggerNode);
    _bonusCollider = Engine::ComponentAt<Engine::CapsuleCollider>(_bonusColliderNode);
    _trail = Engine::ComponentAt<Engine::TrailRenderer>(_trailNode);
    _enemyTree = gameObject().GetComponent<Engine::BehaviourTree>();
}

void PlayerEnemy::ResolveKeys() {
    if (_enemyTree == nullptr) return;
    _keys.CurrentSpeed = _enemyTree->Key("CurrentSpeed", Engine::VariableType::Float);
    _keys.AttackPlayer = _enemyTree->Key("AttackPlayer", Engine::VariableType::Bool);
    _keys.IsMostPowerful = _enemyTree->Key("IsMostPowerful", Engine::VariableType::Bool);
    _keys.IsLessPowerfull = _enemyTree->Key("IsLessPowerfull", Engine::VariableType::Bool);
    _keys.PlayerKnivesPercent = _enemyTree->Key("PlayerKnivesPercent", Engine::VariableType::Float);
}

void PlayerEnemy::SetTreeFloat(Engine::BlackboardKey key, float value) {
    if (_enemyTree != nullptr && key.Valid()) _enemyTree->SetVariable(key, value);
}

void PlayerEnemy::SetTreeBool(Engine::BlackboardKey key, bool value) {
    if (_enemyTree != nullptr && key.Valid()) _enemyTree->SetVariable(key, value);
}

template <class S>
void PlayerEnemy::Fire(const S& signal) {
    if (_bus != nullptr && _bus->IsDeclared<S>()) _bus->Fire(signal);
}

const std::vector<std::pair<std::string, float>>& PlayerEnemy::Temperament() const {
    static const std::vector<std::pair<std::string, float>> kNone;
    if (_id < 0 || static_cast<std::size_t>(_id) >= _temperaments.size()) return kNone;
    return _temperaments[static_cast<std::size_t>(_id)];
}

void PlayerEnemy::ApplyTemperament() {
    if (_enemyTree == nullptr) return;
    for (const auto& [name, value] : Temperament()) _enemyTree->SetVariable(name, value);
}

void PlayerEnemy::ShowMark(Engine::Color colour) {
    Engine::GameObject* sign = _triggerSign.Get();
    Engine::Transform* marks = sign != nullptr ? sign->Transform().Find("Marks") : nullptr;
    if (marks == nullptr) return;
    const std::string mine = RivalMarks::Name(RivalMarks::Of(_id));
    for (Engine::Transform* child : marks->Children()) {
        Engine::GameObject& mark = child->Owner();
        mark.SetActive(mark.Name() == mine);
        auto* r = mark.GetComponent<Engine::MeshRenderer>();
        if (mark.Name() != mine || r == nullptr || r->Materials().size() < 2) continue;
        colour.a = 1.0F;
        r->Materials()[1]->SetColor(colour);
    }
}

void PlayerEnemy::Initialize(const EnemyParams& param, const EnemyActions& actions) {
    SimpleEnemy::Initialize(param, actions);
    ResolveComponents();
    ResolveKeys();
    Subscribe();
    const int* index = Element<int>(param, 0);
    const std::string* nick = Element<std::string>(param, 1);
    const Engine::Color* color = Element<Engine::Color>(param, 2);
    _id = index != nullptr ? *index : 0;
    _nickName = nick != nullptr ? *nick : std::string();
    if (_ncikText != nullptr) {
        _ncikText->SetText(_nickName);
        if (color != nullptr) _ncikText->SetColor(*color);
        _ncikText->SetMark(RivalMarks::Outline(RivalMarks::Of(_id)), _ncikText->GetColor());
    }
    ShowMark(color != nullptr ? *color : Engine::Color::White());
    if (_animator != nullptr && !_weaponAnimation.empty()) _animator->SetBool(_weaponAnimation, true);
    for (Engine::MeshRenderer* r : Body()) {
        for (const std::shared_ptr<Engine::Material>& m : r->Materials()) m->SetFloat("_Mode", 0.0F);
    }
    ApplyTemperament();
    SetTreeFloat(_keys.CurrentSpeed, kWalkSpeed);
    std::string knife = _fallbackKnife;
    if (_weaponsConf != nullptr &&
        static_cast<int>(_weaponsConf->Weapons.size()) > Player::WeaponConfig::kLastBotKnife) {
        knife = _weaponsConf->Weapons[static_cast<std::size_t>(
            Engine::Random::Range(Player::WeaponConfig::kFirstBotKnife, Player::WeaponConfig::kLastBotKnife + 1))];
    }
    _ring.SetKnifeTemplate(std::move(knife));
    _ring.Bind(gameObject(), _knives.Get(), *_library, *_time);
    _ring.SetPickupSphere(_knifeAddTrigger);
    InitKnives();
    OnRingChanged(KnivesHeld());
    if (Engine::GameObject* shields = _shields.Get(); shields != nullptr && _tweens != nullptr) {
        _tweens->Rotate(shields->Transform(), {0.0F, -180.0F, 0.0F}, 0.5F, Engine::RotateMode::FastBeyond360)
            .SetRelative()
            .SetEase(Engine::Ease::Linear)
            .SetLoops(-1, Engine::LoopType::Incremental)
            .SetLink(gameObject());
    }
    BindToLifetime(_timers->After(kAttackPlayerDelay, [this] { SetTreeBool(_keys.AttackPlayer, true); }));
    // The timed effects of the match (speed-up, shield, the fall and the fade after it) bind
    // their timers here: room for them now.
    ReserveLifetime(kTimedEffects);
    // A bot fights with its ring only.
    if (Engine::BoxCollider* weapon = Weapon()) GetWorld().Destroy(weapon->gameObject());
    _initialized = true;
}

void PlayerEnemy::Subscribe() {
    if (_bus != nullptr) {
        if (_bus->IsDeclared<Signals::OnPlayerInitiatedSignal>()) {
            _signals.push_back(
                _bus->Connect<Signals::OnPlayerInitiatedSignal>([this](const auto&) { _agentActive = true; }));
        }
        if (_bus->IsDeclared<Signals::OnKnviesUiUpdateSignal>()) {
            _signals.push_back(
                _bus->Connect<Signals::OnKnviesUiUpdateSignal>([this](const auto& e) { SetMostPowerful(e); }));
        }
        if (_bus->IsDeclared<Signals::OnMostPowerfulPlayerSignal>()) {
            _signals.push_back(
                _bus->Connect<Signals::OnMostPowerfulPlayerSignal>([this](const auto& e) { SetPowerful(e); }));
        }
    }
    if (_knifeAddTrigger != nullptr) {
        BindToLifetime(
            _knifeAddTrigger->TriggerEnters()
                .Where([](Engine::Collider* c) { return c->gameObject().CompareTag(Core::Tags::WeaponUneq); })
                .Subscribe([this](Engine::Collider* c) { AddKnifeFromFloor(c->gameObject()); }));
    }
    if (_bonusCollider != nullptr) {
        auto enters = _bonusCollider->TriggerEnters();
        BindToLifetime(enters.Where([](Engine::Collider* c) { return c->gameObject().CompareTag(Core::Tags::SpeedUp); })
                           .Subscribe([this](Engine::Collider* c) { StartSpeedUp(c->gameObject()); }));
        BindToLifetime(enters.Where([](Engine::Collider* c) { return c->gameObject().CompareTag(Core::Tags::Shield); })
                           .Subscribe([this](Engine::Collider* c) { StartShield(c->gameObject()); }));
    }
}

float PlayerEnemy::SpeedFactor() const {
    if (_enemyTree == nullptr || !_keys.CurrentSpeed.Valid()) return 1.0F;
    return _enemyTree->Variables().GetFloat(_keys.CurrentSpeed) / kWalkSpeed;
}

Engine::Color PlayerEnemy::LabelColor() const {
    return _ncikText != nullptr ? _ncikText->GetColor() : Engine::Color{0, 0, 0, 0};
}

void PlayerEnemy::OnRingChanged(int knives) {
    Signals::OnKnviesUiUpdateSignal s;
    s.Id = _id;
    s.NickName = _nickName;
    s.Knives = knives;
    s.Color = LabelColor();
    Fire(s);
}

void PlayerEnemy::SetPowerful(const Signals::OnMostPowerfulPlayerSignal& e) {
    _leaderId = e.Id;
    SetTreeBool(_keys.IsMostPowerful, e.Id == _id);
}

void PlayerEnemy::SetMostPowerful(const Signals::OnKnviesUiUpdateSignal& e) {
    if (e.Id == _id) return;
    const int c = KnivesHeld();
    if (e.Id == kPlayerReportId) {
        const int t = _playerScoreModel != nullptr ? _playerScoreModel->Timer()->Value() : 0;
        float percent = static_cast<float>(c) / static_cast<float>(e.Knives);
        percent = percent * 100.0F;
        percent = percent * static_cast<float>(t);
        percent = percent / 100.0F;
        SetTreeFloat(_keys.PlayerKnivesPercent, percent);
        return;
    }
    // A report from outside the four bot indices has no entry to land in; it is ignored.
    if (e.Id < 0 || e.Id >= kBots) return;
    ids[static_cast<std::size_t>(e.Id)] = e.Knives;
    // Counts alone, so equal ones need no stable order (and std::sort needs no scratch buffer).
    std::sort(ids.begin(), ids.end(), std::greater<>());
    SetTreeBool(_keys.IsLessPowerfull, c < ids.back());
}

void PlayerEnemy::StartSpeedUp(Engine::GameObject& bonus) {
    GetWorld().Destroy(bonus);
    SetTreeFloat(_keys.CurrentSpeed, kSpeedUpSpeed);
    if (_trail != nullptr) {
        _trail->SetEmitting(true);
        _trail->SetEnabled(true);
    }
    BindToLifetime(_timers->After(kSpeedUpTime, [this] {
        SetTreeFloat(_keys.CurrentSpeed, kWalkSpeed);
        if (_trail != nullptr) _trail->SetEnabled(false);
    }));
}

void PlayerEnemy::StartShield(Engine::GameObject& bonus) {
    GetWorld().Destroy(bonus);
    _godMode = true;
    if (Engine::GameObject* shields = _shields.Get()) {
        shields->SetActive(true);
        if (_tweens != nullptr) _tweens->Scale(shields->Transform(), 1.0F, 0.5F).SetEase(Engine::Ease::Linear);
    }
    _ring.ForEachTrigger([](Player::WeaponTrigger& t) { t.GodMode(true); });
    BindToLifetime(_timers->After(kShieldTime, [this] { EndShield(); }));
}

void PlayerEnemy::EndShield() {
    _godMode = false;
    _ring.ForEachTrigger([](Player::WeaponTrigger& t) { t.GodMode(false); });
    Engine::GameObject* shields = _shields.Get();
    if (shields != nullptr && _tweens != nullptr)
        _tweens->Scale(shields->Transform(), 0.0F, 0.5F).SetEase(Engine::Ease::Linear);
}

void PlayerEnemy::Update() {
    if (!_initialized) return;
    _ring.UpdatePickupRadius();
    if (_animator != nullptr && _animator->Enabled() && _agent != nullptr) {
        _animator->SetFloat(_speedParameter, _agent->Velocity().Magnitude());
    }
    _ring.Spin();
}

void PlayerEnemy::LateUpdate() { KeepSignUpright(); }

void PlayerEnemy::KeepSignUpright() {
    Engine::GameObject* sign = _triggerSign.Get();
    Engine::Camera* cam = sign != nullptr ? Engine::Camera::Main(GetWorld()) : nullptr;
    if (cam == nullptr) return;
    // The up direction (0, d.y + 180, 0) points straight up or straight down.
    const float upY = cam->transform().Position().y - sign->Transform().Position().y + 180.0F;
    sign->Transform().SetRotation(upY >= 0.0F ? Engine::Quaternion::Identity()
                                              : Engine::Quaternion::AngleAxis(180.0F, Engine::Vector3::Right()));
}

void PlayerEnemy::DeathRagdoll(bool playerKilled) {
    if (KnivesHeld() > 3) return;
    // A second hit on the falling body changes nothing: a bot dies once.
    if (!_alive) return;
    if (_knifeAddTrigger != nullptr) _knifeAddTrigger->SetEnabled(false);
    if (playerKilled) {
        if (_playerScoreModel != nullptr) {
            auto score = _playerScoreModel->Score();
            score->SetValue(score->Value() + 10);
            _playerScoreModel->Kills().SetValue(_playerScoreModel->Kills().Value() + 1);
        }
        Fire(Signals::OnPlayerKillSignal{_nickName, LabelColor()});
        Signals::OnPlayerEnemyPositionSignal position;
        position.Id = _id;
        Fire(position);
    }
    Fire(Signals::OnPlayerEnemyDeadSignal{_id});
    _alive = false;
    FallAsRagdoll();
    BindToLifetime(_timers->After(kFadeDelay, [this] { FadeOut(); }));
    _ring.DropAll();
}

void PlayerEnemy::FadeOut() {
    FadeOutAndDestroy(static_cast<float>(kFadeTime));
    // Without a hat or moustache no fade ends the bot; it goes when the fade would have ended.
    if (TransparentMat().empty()) {
        BindToLifetime(_timers->After(kFadeTime, [this] { Kill(); }));
    }
}

}  // namespace Opponents
