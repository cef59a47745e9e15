#include "enemies/TravelerEnemy.h"

#include "core/Signals.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/templates/ComponentRegistry.h"
#include "platform/time/Timers.h"
#include "player/WeaponTrigger.h"
#include "waves/EnemyConfig.h"

namespace Opponents {

void TravelerEnemy::Construct(Engine::SignalBus* bus, Engine::Timers* timers, Engine::TemplateLibrary* library,
                              Engine::TweenSystem* tweens) {
    _bus = bus;
    _timers = timers;
    SetFadeServices(tweens, timers);
    if (library != nullptr) SetLibrary(library);
}

void TravelerEnemy::Initialize(const EnemyParams& param, const EnemyActions& actions) {
    SimpleEnemy::Initialize(param, actions);
    if (_bus != nullptr && _bus->IsDeclared<Signals::OnPlayerInitiatedSignal>()) {
        _initiated = _bus->Connect<Signals::OnPlayerInitiatedSignal>([this](const auto&) { _agentActive = true; });
    }
    if (_animator != nullptr) {
        _animator->SetBool(_weaponAnimation, true);
        _speedParam = _animator->ParameterId("EnemySpeed");
    }
    for (Engine::MeshRenderer* r : Body()) {
        for (const std::shared_ptr<Engine::Material>& m : r->Materials()) m->SetFloat("_Mode", 0.0F);
    }
    // The hit cooldown, the fade after the fall and its end bind their timers: room for them now.
    ReserveLifetime(kTimedSteps);
}

void TravelerEnemy::Update() {
    if (_agentActive && _alive && EnemyConfig::Player.Get() != nullptr) PathStep();
    if (_animator != nullptr && _agent != nullptr) _animator->SetFloat(_speedParam, _agent->Velocity().Magnitude());
}

void TravelerEnemy::PathStep() {
    if (_travelPositions.empty() || _agent == nullptr) return;
    const auto count = static_cast<int>(_travelPositions.size());
    const Engine::Vector3 here = transform().Position();
    if (Engine::Vector3::Distance(here, _travelPositions[static_cast<std::size_t>(_currentWayPoint)]) < kCornerReach) {
        ++_currentWayPoint;
        if (_currentWayPoint >= count) _currentWayPoint = 0;
    }
    _agent->SetDestination(_travelPositions[static_cast<std::size_t>(_currentWayPoint)]);
}

void TravelerEnemy::HandleHitEvent() {
    _attackCalls = 0;
    if (_timers != nullptr) BindToLifetime(_timers->After(kHitCooldown, [] {}));
}

void TravelerEnemy::DeathRagdoll() {
    if (!_alive) return;
    _alive = false;
    FallAsRagdoll();
    if (_timers != nullptr) {
        BindToLifetime(_timers->After(kFadeDelay, [this] { FadeOut(); }));
    } else {
        FadeOut();
    }
    for (const Player::AngleObject& entry : _knivesObjects) {
        Engine::GameObject* knife = entry.Object.Get();
        if (knife == nullptr) continue;
        knife->Transform().SetParent(nullptr, true);
        if (auto* trigger = knife->GetComponent<Player::WeaponTrigger>()) trigger->SetFallDown();
    }
    _knivesObjects.clear();
}

void TravelerEnemy::FadeOut() { FadeOutAndDestroy(kFadeTime); }

}  // namespace Opponents
