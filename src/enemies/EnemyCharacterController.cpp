#include "enemies/EnemyCharacterController.h"

#include <algorithm>
#include <cmath>

#include "core/Signals.h"
#include "core/Tags.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/templates/ComponentRegistry.h"
#include "platform/templates/FieldReader.h"
#include "platform/time/Time.h"
#include "platform/tween/TweenSystem.h"
#include "player/IRingCharacter.h"
#include "player/StandardShaderUtils.h"

namespace Opponents {

void EnemyCharacterController::Def::Read(const Engine::FieldReader& r) {
    r.Read("knife", Knife);
    r.Read("triggerMesh", TriggerMesh);
    r.Read("travelPosParent", TravelPosParent);
    r.Read("triggerRadius", TriggerRadius);
    r.Read("triggerAngleActive", TriggerAngleActive);
    r.Read("triggerAngle", TriggerAngle);
    r.Read("triggerAngleDistance", TriggerAngleDistance);
    r.Read("activeOnStart", ActiveOnStart);
}

void EnemyCharacterController::Configure(const Def& d, Engine::TemplateContext& ctx) {
    if (Engine::GameObject* k = d.Knife.empty() ? nullptr : ctx.Find(d.Knife)) {
        _knife = k->GetComponentInChildren<Engine::BoxCollider>(true);
    }
    if (Engine::GameObject* m = d.TriggerMesh.empty() ? nullptr : ctx.Find(d.TriggerMesh)) {
        _triggerMesh = m->GetComponent<Engine::MeshRenderer>();
    }
    if (Engine::GameObject* p = d.TravelPosParent.empty() ? nullptr : ctx.Find(d.TravelPosParent)) {
        _travelPosParent = p->Handle();
    }
    _triggerRadius = d.TriggerRadius;
    _triggerAngleActive = d.TriggerAngleActive;
    _triggerAngle = d.TriggerAngle;
    _triggerAngleDistance = d.TriggerAngleDistance;
    _activeOnStart = d.ActiveOnStart;
}

void EnemyCharacterController::Construct(Engine::SignalBus* bus, Engine::TweenSystem* tweens, Engine::Time* time) {
    _time = time;
    _bus = bus;
    _tweens = tweens;
}

void EnemyCharacterController::Start() {
    if (_bus != nullptr && _bus->IsDeclared<Signals::OnPlayerInitiatedSignal>()) {
        _initiated = _bus->Connect<Signals::OnPlayerInitiatedSignal>([this](const auto&) { OnPlayerInitiated(); });
    }
    Engine::GameObject* parent = _travelPosParent.Get();
    // Patrol nodes authored inside the enemy stay where they were put instead of walking along.
    if (parent != nullptr && parent != &gameObject() && parent->Transform().IsChildOf(transform())) {
        parent->Transform().SetParent(nullptr, true);
        _ownsPath = true;
    }
    if (parent != nullptr && parent->Transform().ChildCount() > 0 && _travelPositions.empty()) CollectPath(*parent);
    _enemyAgent = gameObject().GetComponent<Engine::NavMeshAgent>();
    _triggerAngleVisible = _triggerAngleActive;
    if (_knife != nullptr) {
        BindToLifetime(_knife->TriggerEnters().Subscribe([this](Engine::Collider* const& other) {
            if (other == nullptr || !other->gameObject().CompareTag(Core::Tags::Player)) return;
            if (auto* victim = other->gameObject().GetComponent<Player::IRingCharacter>())
                victim->StruckBy(gameObject());
            GetWorld().Destroy(other->gameObject());
        }));
    }
    if (_activeOnStart) OnPlayerInitiated();
}

void EnemyCharacterController::OnDestroy() {
    _initiated.Reset();
    if (Engine::GameObject* path = _ownsPath ? _travelPosParent.Get() : nullptr) GetWorld().Destroy(*path);
}

void EnemyCharacterController::OnPlayerInitiated() {
    Engine::GameObject* player = GetWorld().FindWithTag("Player");
    _player = player != nullptr ? player->Handle() : Engine::ObjectHandle{};
    agentActive = true;
}

void EnemyCharacterController::CollectPath(Engine::GameObject& node) {
    _travelPositions.push_back(node.Handle());
    for (const Engine::Transform* child : node.Transform().Children()) CollectPath(child->Owner());
}

void EnemyCharacterController::Update() {
    _chasing = false;
    Engine::GameObject* player = _player.Get();
    if (!agentActive || player == nullptr) return;
    const Engine::Vector3 target = player->Transform().Position();
    const Engine::Vector3 me = transform().Position();
    const float d = Engine::Vector3::Distance(target, me);
    if (d > _triggerRadius) {
        if (_triggerAngleActive && !_triggerAngleVisible) FadeCone(kConeVisibleAlpha, true);
        PatrolStep();
        return;
    }
    if (_triggerAngleActive) {
        if (!InViewCone(target, d)) {
            PatrolStep();
            return;
        }
        FadeCone(0.0F, false);
    }
    Chase(target);
}

bool EnemyCharacterController::InViewCone(Engine::Vector3 player, float distance) const {
    if (distance > _triggerAngleDistance) return false;
    // A player standing on the enemy has no direction; it counts as dead ahead.
    if (distance < 1e-4F) return 0.0F < _triggerAngle;
    const Engine::Vector3 toPlayer = (player - transform().Position()).Normalized();
    const float cosA = Engine::Vector3::Dot(toPlayer, transform().Forward().Normalized());
    const float degrees = std::acos(std::clamp(cosA, -1.0F, 1.0F)) * 57.29578F;
    return degrees < _triggerAngle;
}

void EnemyCharacterController::Chase(Engine::Vector3 player) {
    _chasing = true;
    if (_enemyAgent != nullptr) _enemyAgent->SetDestination(player);
    const Engine::Vector3 dir = (player - transform().Position()).Normalized();
    const Engine::Vector3 flat{dir.x, 0.0F, dir.z};
    if (flat.SqrMagnitude() < 1e-8F) return;
    const Engine::Quaternion want = Engine::Quaternion::LookRotation(flat, Engine::Vector3::Up());
    const float dt = _time != nullptr ? static_cast<float>(_time->DeltaTime()) : 0.0F;
    transform().SetRotation(Engine::Quaternion::Slerp(transform().Rotation(), want, dt * kTurnRate));
}

void EnemyCharacterController::PatrolStep() {
    if (_travelPositions.empty()) return;
    const auto count = static_cast<int>(_travelPositions.size());
    Engine::GameObject* node = _travelPositions[static_cast<std::size_t>(_currentWayPoint % count)].Get();
    if (node == nullptr) return;
    if (Engine::Vector3::Distance(transform().Position(), node->Transform().Position()) < kPatrolReach) {
        ++_currentWayPoint;
        if (_currentWayPoint >= count) _currentWayPoint = 1;
        node = _travelPositions[static_cast<std::size_t>(_currentWayPoint % count)].Get();
        if (node == nullptr) return;
    }
    if (_enemyAgent != nullptr) _enemyAgent->SetDestination(node->Transform().Position());
}

void EnemyCharacterController::FadeCone(float alpha, bool visibleAfter) {
    if (_triggerMesh == nullptr || _tweens == nullptr) {
        _triggerAngleVisible = visibleAfter;
        return;
    }
    Engine::Material* m = _triggerMesh->GetMaterial();
    if (m == nullptr) return;
    Player::StandardShaderUtils::FadeAlpha(*_tweens, gameObject(), *m, alpha, kConeFadeTime)
        .OnComplete([this, visibleAfter] { _triggerAngleVisible = visibleAfter; });
}

}  // namespace Opponents
