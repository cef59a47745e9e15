#pragma once
// The base of every opponent the enemy manager makes: unpacks the creation parameters,
// dresses the body from the template's outfit table and places the enemy on its path.

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/Ragdoll.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/templates/ComponentRegistry.h"
#include "waves/EnemyAttackType.h"
#include "waves/EnemyTypes.h"
#include "waves/ISimpleEnemy.h"

namespace Engine {
class Animator;
class BoxCollider;
class Collider;
class FieldReader;
class Material;
class MeshRenderer;
class NavMeshAgent;
class ParticleSystem;
class Ragdoll;
class Rigidbody;
class TemplateContext;
class TemplateLibrary;
class Timers;
class TweenSystem;
}  // namespace Engine

// The outfit table: an array of rows, each read by EnemyTypes::Read.
template <>
struct Engine::FieldValue<std::vector<Opponents::EnemyTypes>> {
    static void Read(const FieldReader& r, std::string_view key, std::vector<Opponents::EnemyTypes>& out);
};

namespace Opponents {

class SimpleEnemy : public Engine::Component, public ISimpleEnemy {
public:
    // Node paths below the enemy's root (an empty path means none; a node that is not there
    // is none too), the outfit table and the look-around tuning.
    static auto Fields() {
        using C = SimpleEnemy;
        return Engine::FieldList(
            Engine::ComponentField("animator", &C::_animator, "Body"),
            Engine::ComponentField("ragdoll", &C::_ragdoll, "Body"),
            // Every renderer below the body node is a body renderer.
            Engine::CustomField<C, std::string>(
                "body",
                [](C& c, const std::string* path, const Engine::FieldContext& f) {
                    const std::string_view p = path != nullptr ? std::string_view(*path) : std::string_view("Body");
                    Engine::GameObject* body = p.empty() ? nullptr : f.Node(p, Engine::NodeNeed::Optional);
                    if (body != nullptr) {
                        body->GetComponentsInChildren<Engine::MeshRenderer>(c._body, true);
                    }
                }),
            // Renderers whose first material takes the outfit colour (shirt, sleeves).
            Engine::ComponentsField("outfitRenderers", &C::_outfitRenderers),
            Engine::ComponentField("blood", &C::_blood),
            Engine::NodeField("weaponContainer", &C::_weaponContainer, {}, Engine::NodeNeed::Optional),
            Engine::NodeField("hatContainer", &C::_hatContainer, {}, Engine::NodeNeed::Optional),
            Engine::NodeField("mustacheContainer", &C::_mustacheContainer, {}, Engine::NodeNeed::Optional),
            Engine::Field("isStatic", &C::_isStatic), Engine::Field("isLookRanged", &C::_isLookRanged),
            Engine::Field("triggerRadius", &C::_triggerRadius), Engine::Field("triggerAngle", &C::_triggerAngle),
            Engine::Field("triggerAngleDistance", &C::_triggerAngleDistance),
            Engine::Field("outfits", &C::_enemyConfig));
    }
    // Outfit parts come from the library the enemy was made from.
    void Configured(Engine::TemplateContext& ctx);
    // Outfit parts are made from templates; without a library the enemy goes undressed.
    void SetLibrary(Engine::TemplateLibrary* library) { _library = library; }
    // The fade-out at death tweens the outfit and then ends the enemy; without them it stays.
    void SetFadeServices(Engine::TweenSystem* tweens, Engine::Timers* timers) {
        _fadeTweens = tweens;
        _fadeTimers = timers;
    }

    // ISimpleEnemy
    [[nodiscard]] bool IsLookRanged() const override { return _isLookRanged; }
    [[nodiscard]] bool IsStatic() const override { return _isStatic; }
    [[nodiscard]] Engine::GameObject* SceneObject() const override { return _sceneObject.Get(); }
    [[nodiscard]] const EnemyParams& GetParameters() const override { return _parameters; }
    void Initialize(const EnemyParams& param, const EnemyActions& actions) override;
    void Spawn(Engine::Vector3 pos, const std::vector<Engine::Vector3>& travel) override;
    void Kill() override;

    [[nodiscard]] Engine::BoxCollider* Weapon() const { return _weapon; }
    [[nodiscard]] Engine::GameObject* WeaponObjectNode() const { return _weaponObject.Get(); }
    [[nodiscard]] Engine::NavMeshAgent* Agent() const { return _agent; }
    [[nodiscard]] const std::vector<Engine::Vector3>& TravelPoints() const { return _travelPositions; }
    [[nodiscard]] Engine::Animator* Animator() const { return _animator; }
    [[nodiscard]] EnemyAttackType WeaponType() const { return _weapontype; }
    [[nodiscard]] const std::string& WeaponAnimation() const { return _weaponAnimation; }
    [[nodiscard]] const std::vector<Engine::Collider*>& BoneColliders() const;
    [[nodiscard]] const std::vector<Engine::Rigidbody*>& BoneRigitbody() const;
    [[nodiscard]] Engine::ParticleSystem* BloodParticle() const { return _blood; }
    [[nodiscard]] const std::vector<Engine::MeshRenderer*>& Body() const { return _body; }
    [[nodiscard]] const std::vector<std::shared_ptr<Engine::Material>>& TransparentMat() const {
        return _transparentMat;
    }
    [[nodiscard]] int EnemyId() const { return _enemyId; }
    [[nodiscard]] float TriggerRadius() const { return _triggerRadius; }
    [[nodiscard]] const EnemyActions& Actions() const { return _actions; }

    static constexpr const char* kBadParameterLine = "Enemy is PlayerEnemy";

protected:
    void InitOutfit();
    // The body falls as a ragdoll; the animator, agent and body capsule go off.
    void FallAsRagdoll();
    // Every body material and every hat and moustache material fades out over `seconds`,
    // and with them every other part below the object (a weapon still in hand, a sign, its
    // labels); the object goes when the first hat or moustache fade completes.
    void FadeOutAndDestroy(float seconds);
    [[nodiscard]] Engine::Ragdoll* RagdollBones() const { return _ragdoll; }

private:
    void FadeLabels(float seconds);

protected:
    Engine::NavMeshAgent* _agent = nullptr;
    Engine::Animator* _animator = nullptr;
    std::vector<Engine::Vector3> _travelPositions;
    std::string _weaponAnimation;

private:
    void UnpackParameters();
    Engine::GameObject* MakePart(const std::string& templ, Engine::GameObject* container);

    Engine::ObjectHandle _sceneObject;
    EnemyParams _parameters;
    EnemyActions _actions;
    Engine::Ragdoll* _ragdoll = nullptr;
    Engine::ParticleSystem* _blood = nullptr;
    std::vector<EnemyTypes> _enemyConfig;
    Engine::ObjectHandle _weaponContainer;
    Engine::ObjectHandle _hatContainer;
    Engine::ObjectHandle _mustacheContainer;
    std::vector<Engine::MeshRenderer*> _body;
    std::vector<Engine::MeshRenderer*> _outfitRenderers;
    Engine::BoxCollider* _weapon = nullptr;
    Engine::ObjectHandle _weaponObject;
    bool _isStatic = false;
    bool _isLookRanged = false;
    float _triggerRadius = 5.0F;
    float _triggerAngle = 5.0F;
    float _triggerAngleDistance = 1.0F;
    std::vector<std::shared_ptr<Engine::Material>> _mustascheMesh;
    std::vector<std::shared_ptr<Engine::Material>> _hatMesh;
    std::vector<std::shared_ptr<Engine::Material>> _transparentMat;
    int _enemyId = 0;
    EnemyAttackType _weapontype = EnemyAttackType::Katana;
    Engine::TemplateLibrary* _library = nullptr;
    Engine::TweenSystem* _fadeTweens = nullptr;
    Engine::Timers* _fadeTimers = nullptr;
};

}  // namespace Opponents
