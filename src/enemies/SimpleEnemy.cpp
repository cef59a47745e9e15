#include "enemies/SimpleEnemy.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/anim/Ragdoll.h"
#include "platform/base/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextLabel.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/templates/ComponentRegistry.h"
#include "platform/templates/FieldReader.h"
#include "platform/templates/TemplateLibrary.h"
#include "platform/time/Timers.h"
#include "platform/tween/TweenSystem.h"
#include "player/StandardShaderUtils.h"
#include "waves/EnemyConfig.h"

void Engine::FieldValue<std::vector<Opponents::EnemyTypes>>::Read(const FieldReader& r, std::string_view key,
                                                                  std::vector<Opponents::EnemyTypes>& out) {
    for (const FieldReader& row : r.ObjectArray(key)) {
        Opponents::EnemyTypes t;
        t.Read(row);
        row.Finish();
        out.push_back(std::move(t));
    }
}

namespace Opponents {

namespace {

const std::vector<Engine::Collider*> kNoColliders;
const std::vector<Engine::Rigidbody*> kNoBodies;

}  // namespace

void SimpleEnemy::Configured(Engine::TemplateContext& ctx) { _library = &ctx.Library(); }

const std::vector<Engine::Collider*>& SimpleEnemy::BoneColliders() const {
    return _ragdoll != nullptr ? _ragdoll->BoneColliders() : kNoColliders;
}

const std::vector<Engine::Rigidbody*>& SimpleEnemy::BoneRigitbody() const {
    return _ragdoll != nullptr ? _ragdoll->BoneBodies() : kNoBodies;
}

void SimpleEnemy::Initialize(const EnemyParams& param, const EnemyActions& actions) {
    _sceneObject = gameObject().Handle();
    _agent = gameObject().GetComponent<Engine::NavMeshAgent>();
    _parameters = param;
    _actions = actions;
    Engine::GameObject* parent = EnemyConfig::EnemiesParent.Get();
    transform().SetParent(parent != nullptr ? &parent->Transform() : nullptr, false);
    UnpackParameters();
    InitOutfit();
}

void SimpleEnemy::UnpackParameters() {
    const auto at = [this]<class T>(std::size_t i, T*) -> const T* {
        return i < _parameters.size() ? std::get_if<T>(&_parameters[i]) : nullptr;
    };
    const int* id = at(0, static_cast<int*>(nullptr));
    const float* speed = id != nullptr ? at(1, static_cast<float*>(nullptr)) : nullptr;
    const bool* ranged = speed != nullptr ? at(2, static_cast<bool*>(nullptr)) : nullptr;
    const float* radius = ranged != nullptr ? at(3, static_cast<float*>(nullptr)) : nullptr;
    if (id != nullptr) _enemyId = *id;
    if (speed != nullptr && _agent != nullptr) _agent->SetSpeed(*speed);
    if (ranged != nullptr) _isLookRanged = *ranged;
    if (radius != nullptr) {
        _triggerRadius = *radius;
        return;
    }
    Engine::Log::Info(kBadParameterLine);
}

Engine::GameObject* SimpleEnemy::MakePart(const std::string& templ, Engine::GameObject* container) {
    if (templ.empty() || _library == nullptr || !_library->Has(templ)) return nullptr;
    return &_library->Instantiate(templ, {.parent = container != nullptr ? container : &gameObject()});
}

void SimpleEnemy::InitOutfit() {
    if (_enemyId < 0 || static_cast<std::size_t>(_enemyId) >= _enemyConfig.size()) return;
    const EnemyTypes& row = _enemyConfig[static_cast<std::size_t>(_enemyId)];
    for (Engine::MeshRenderer* r : _outfitRenderers) {
        if (Engine::Material* m = r->GetMaterial()) m->SetColor(row.OutfitColor);
    }
    _weapontype = row.Weapon;
    _weaponAnimation = row.AnimationFlag;
    if (Engine::GameObject* weapon = MakePart(row.WeaponObject, _weaponContainer.Get())) {
        _weaponObject = weapon->Handle();
        _weapon = weapon->GetComponentInChildren<Engine::BoxCollider>(true);
        if (_weapon != nullptr) _weapon->SetEnabled(false);
    }
    if (Engine::GameObject* hat = MakePart(row.Hat, _hatContainer.Get())) {
        if (auto* r = hat->GetComponentInChildren<Engine::MeshRenderer>(true)) {
            _hatMesh = r->Materials();
            if (_hatMesh.size() > 1) _hatMesh[1]->SetColor(row.OutfitColor);
        }
    }
    if (Engine::GameObject* moustache = MakePart(row.Moustasche, _mustacheContainer.Get())) {
        if (auto* r = moustache->GetComponentInChildren<Engine::MeshRenderer>(true)) _mustascheMesh = r->Materials();
    }
    _transparentMat = _mustascheMesh;
    _transparentMat.insert(_transparentMat.end(), _hatMesh.begin(), _hatMesh.end());
    // Every part fades on its own copy of its materials when the enemy dies: make the copies
    // now, with the outfit, rather than in the middle of the match.
    gameObject().ForEachComponentInChildren<Engine::MeshRenderer>([](Engine::MeshRenderer& r) { (void)r.Materials(); },
                                                                  true);
}

void SimpleEnemy::Spawn(Engine::Vector3 pos, const std::vector<Engine::Vector3>& travel) {
    transform().SetPosition(pos);
    _travelPositions = travel;
    if (_agent != nullptr) _agent->SetEnabled(true);
}

void SimpleEnemy::Kill() {
    Engine::GameObject* o = _sceneObject.Get();
    if (o != nullptr) o->GetWorld().Destroy(*o);
}

void SimpleEnemy::FallAsRagdoll() {
    if (_ragdoll != nullptr) _ragdoll->Activate();
    if (_blood != nullptr) _blood->Play();
    if (_animator != nullptr) _animator->SetEnabled(false);
    if (_agent != nullptr) _agent->SetEnabled(false);
    if (auto* capsule = gameObject().GetComponent<Engine::CapsuleCollider>()) capsule->SetEnabled(false);
}

void SimpleEnemy::FadeOutAndDestroy(float seconds) {
    Engine::TweenSystem* tweens = _fadeTweens;
    if (tweens == nullptr) {
        Kill();
        return;
    }
    Engine::GameObject& self = gameObject();
    const Engine::ObjectHandle me = self.Handle();
    // The body, hat and moustache, and with them every other part the body still carries
    // (a weapon in hand, the sign at its feet), so that no part outlasts the rest.
    self.ForEachComponentInChildren<Engine::MeshRenderer>(
        [&](Engine::MeshRenderer& r) {
            for (const std::shared_ptr<Engine::Material>& m : r.Materials()) {
                Player::StandardShaderUtils::ChangeRenderMode(*m, Player::BlendMode::Transparent);
                Engine::Tween t = Player::StandardShaderUtils::FadeAlpha(*tweens, self, *m, 0.0F, seconds);
                if (std::find(_transparentMat.begin(), _transparentMat.end(), m) == _transparentMat.end()) continue;
                t.OnComplete([me] {
                    if (Engine::GameObject* o = me.Get()) o->GetWorld().Destroy(*o);
                });
            }
        },
        true);
    FadeLabels(seconds);
    // An outfit without hat or moustache materials would never end its fade-out.
    if (!_transparentMat.empty()) return;
    if (_fadeTimers != nullptr) {
        BindToLifetime(_fadeTimers->After(seconds, [this] { Kill(); }));
    }
}

void SimpleEnemy::FadeLabels(float seconds) {
    Engine::TweenSystem* tweens = _fadeTweens;
    gameObject().ForEachComponentInChildren<Engine::TextLabel>(
        [&](Engine::TextLabel& label) {
            Engine::TextLabel* l = &label;
            tweens->Fade(
                gameObject(), [l] { return l->GetColor().a; },
                [l](float a) {
                    Engine::Color c = l->GetColor();
                    c.a = a;
                    l->SetColor(c);
                },
                0.0F, seconds);
        },
        true);
}

}  // namespace Opponents
