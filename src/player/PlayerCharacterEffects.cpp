// Power-ups, the score popup, the knife beat, the signs, the rival reports and the death of
// the player's character.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Signals.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Ragdoll.h"
#include "platform/di/SignalBus.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextLabel.h"
#include "platform/render/TrailRenderer.h"
#include "platform/time/Time.h"
#include "platform/time/Timers.h"
#include "platform/tween/TweenSystem.h"
#include "player/PlayerCharacterController.h"
#include "player/WeaponTrigger.h"

namespace Player {

void PlayerCharacterController::StartSpeedUp(Engine::GameObject& bonus) {
    GetWorld().Destroy(bonus);
    _speedActive.Dispose();
    multiplyer = kSpeedUpFactor;
    if (_trail != nullptr) {
        _trail->SetEmitting(true);
        _trail->SetEnabled(true);
    }
    _speedActive = _timers->After(kSpeedUpTime, [this] {
        multiplyer = 1.0F;
        if (_trail != nullptr) _trail->SetEnabled(false);
    });
    BindToLifetime(_speedActive);
}

void PlayerCharacterController::StartShield(Engine::GameObject& bonus) {
    GetWorld().Destroy(bonus);
    _shieldActive.Dispose();
    _godMode = true;
    Engine::GameObject* shields = _shields.Get();
    if (shields != nullptr) {
        shields->SetActive(true);
        if (_tweens != nullptr) _tweens->Scale(shields->Transform(), 1.0F, 0.5F).SetEase(Engine::Ease::Linear);
    }
    _ring.ForEachTrigger([](WeaponTrigger& t) { t.GodMode(true); });
    _shieldActive = _timers->After(kShieldTime, [this] {
        _godMode = false;
        Engine::GameObject* s = _shields.Get();
        if (s != nullptr && _tweens != nullptr)
            _tweens->Scale(s->Transform(), 0.0F, 0.5F).SetEase(Engine::Ease::Linear);
        _ring.ForEachTrigger([](WeaponTrigger& t) { t.GodMode(false); });
    });
    BindToLifetime(_shieldActive);
}

void PlayerCharacterController::PlayCoinPopup(int score) {
    Fire(Signals::OnSfxAudioPlay{Core::SfxType::Coin});
    if (_coinText != nullptr) {
        std::string text(1, '+');
        text.append(std::to_string(score - _lastCoins));
        _coinText->SetText(std::move(text));
    }
    _lastCoins = score;
    coin.Kill();
    Engine::GameObject* sign = _coinSign.Get();
    if (sign == nullptr || _tweens == nullptr) return;
    Engine::Transform& t = sign->Transform();
    t.SetLocalScale(Engine::Vector3::Zero());
    Engine::Sequence seq = _tweens->CreateSequence();
    seq.Append(_tweens->Scale(t, 1.5F, 0.5F).SetEase(Engine::Ease::OutCirc));
    seq.AppendInterval(0.4F);
    seq.Append(_tweens->Scale(t, 0.0F, 0.2F).SetEase(Engine::Ease::Linear));
    coin = seq;
}

void PlayerCharacterController::AnimationEventListener() {
    Engine::GameObject* beat = _beatIndicator.Get();
    if (beat == nullptr) return;
    Engine::Transform& t = beat->Transform();
    t.SetLocalPosition({0.00754F, -0.2402F, -0.0068F});
    t.SetLocalScale({0.03493024F, 0.03422534F, 0.0364035F});
    if (_tweens == nullptr) return;
    _tweens->LocalMoveY(t, -0.015F, 0.4F);
    _tweens->ScaleY(t, 0.45F, 0.4F);
}

void PlayerCharacterController::KeepSignUpright(Engine::GameObject* sign, float dt) {
    Engine::Camera* cam = Engine::Camera::Main(GetWorld());
    if (sign == nullptr || cam == nullptr) return;
    Engine::Transform& t = sign->Transform();
    const Engine::Vector3 d = cam->transform().Position() - t.Position();
    const Engine::Vector3 up = t.Up();
    const Engine::Vector3 want = up + (Engine::Vector3{0.0F, d.y, 0.0F} - up) * std::clamp(dt, 0.0F, 1.0F);
    if (want.SqrMagnitude() < 1e-12F) return;
    const Engine::Vector3 n = want.Normalized();
    const Engine::Vector3 axis = Engine::Vector3::Cross(Engine::Vector3::Up(), n);
    const float sinA = axis.Magnitude();
    const float cosA = Engine::Vector3::Dot(Engine::Vector3::Up(), n);
    if (sinA < 1e-6F) {
        t.SetRotation(cosA > 0.0F ? Engine::Quaternion::Identity()
                                  : Engine::Quaternion::AngleAxis(180.0F, Engine::Vector3::Right()));
        return;
    }
    t.SetRotation(Engine::Quaternion::AngleAxis(std::atan2(sinA, cosA) * 57.29578F, axis * (1.0F / sinA)));
}

void PlayerCharacterController::ReportRivals() {
    if (_enemyPlayers.empty() || _bus == nullptr || !_bus->IsDeclared<Signals::OnPlayerEnemyPositionSignal>()) return;
    Engine::Camera* cam = Engine::Camera::Main(GetWorld());
    const Engine::Vector3 me = transform().Position();
    for (std::size_t i = 0; i < _enemyPlayers.size(); ++i) {
        Engine::GameObject* bot = _enemyPlayers[i].Get();
        if (bot == nullptr) continue;
        const Engine::Vector3 p = bot->Transform().Position();
        Signals::OnPlayerEnemyPositionSignal s;
        s.Id = static_cast<int>(i);
        s.Position = {p.x - me.x, p.z - me.z};
        if (cam != nullptr) {
            const Engine::Vector3 v = cam->WorldToViewportPoint(p);
            s.Visible = v.x > 0.0F && v.x < 1.0F && v.y > 0.0F && v.y < 1.0F && v.z > 0.0F;
        }
        _bus->Fire(s);
    }
}

void PlayerCharacterController::DeathRagdoll() {
    if (GetKnivesList().size() > 3) return;
    // A second hit while the body already falls changes nothing: the character goes once.
    if (_dying) return;
    RecordDeath();
    _touch = false;
    _screenTaps = 0;
    if (_knifeAddTrigger != nullptr) _knifeAddTrigger->SetEnabled(false);
    force = Engine::Vector2{};
    _footsteps.Dispose();
    _footsteps = Engine::Disposable{};
    _alive = false;
    _dying = true;
    if (_ragdoll != nullptr) _ragdoll->Activate();
    if (_blood != nullptr) _blood->Play();
    if (_animator != nullptr) _animator->SetEnabled(false);
    if (_agent != nullptr) _agent->SetEnabled(false);
    _ring.DropAll();
    if (_tweens == nullptr) {
        DestroyPlayer();
        return;
    }
    Engine::Time* time = _time;
    _tweens->To([time] { return time->TimeScale(); }, [time](float v) { time->SetTimeScale(v); }, 0.0F, kDeathSlowdown)
        .SetUnscaled()
        .SetLink(gameObject())
        .OnComplete([this] { DestroyPlayer(); });
}

}  // namespace Player
