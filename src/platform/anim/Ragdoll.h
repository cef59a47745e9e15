#pragma once
// The bones a body falls with at death. Each listed bone gets a physics body and a collider
// (a capsule, box or sphere with a mass): kinematic and switched off while the animator
// moves the bones, dynamic and on once the ragdoll is activated. A bone is jointed to the
// nearest listed bone above it at the bone's own origin, and may turn away from the pose it
// had against that parent by at most its swing limit. The joints act from the moment both
// bodies of a pair are dynamic, so code that flips the bodies itself gets them as well.
//
// The joints are solved after each physics step: the child's origin is pulled back onto
// its place in the parent through the bodies' velocities (and moved there when the step
// left it off), a swing past the limit is turned back, and each limb feels its own weight
// about its joint. Shapes of neighbouring bones should not overlap, or their contacts
// fight the joint. Install animation after physics, so that the joints are solved right
// after each physics step rather than before it.
//
// A body that dies standing straight is balanced on its feet and would stay up; `topple`
// (metres per second at the top of the body, less further down) tips it backwards as it
// goes limp, so that it falls.
//   { "type": "Ragdoll", "drag": 0.05, "angularDrag": 0.5, "topple": 1.2,
//     "bones": [ { "bone": "Hips", "shape": "box", "size": [0.3, 0.2, 0.2], "mass": 3 },
//                { "bone": "Hips/UpperLegL", "shape": "capsule", "center": [0, -0.2, 0],
//                  "radius": 0.06, "height": 0.4, "direction": 1, "mass": 1.5, "swing": 80 } ] }

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace Engine {

class AnimationSystem;
class Collider;
class FieldReader;
class Rigidbody;
class TemplateContext;
class Transform;

class Ragdoll : public Component {
public:
    enum class Shape : std::uint8_t { Capsule, Box, Sphere };

    struct BoneDef {
        std::string Path;  // below the ragdoll's object
        Shape Kind = Shape::Capsule;
        Vector3 Center;
        Vector3 Size{0.2F, 0.2F, 0.2F};  // box
        float Radius = 0.05F;            // capsule, sphere
        float Height = 0.3F;             // capsule, caps included
        int Direction = 1;               // capsule axis: 0 x, 1 y, 2 z
        float Mass = 1.0F;
        float SwingLimit = 60.0F;  // degrees
    };

    struct Def {
        std::vector<BoneDef> Bones;
        float Drag = 0.05F;
        float AngularDrag = 0.5F;
        float Topple = 0.0F;  // metres per second at the highest bone, backwards
        std::string File;     // where it was read, for messages
        std::string Path;
        void Read(const FieldReader& r);
    };
    void Configure(const Def& d, TemplateContext& ctx);

    // Gives the bones their bodies and colliders; throws ArgumentError for a bone that is
    // not there.
    void Build(const Def& d);
    // Death: every bone collider on and every bone body dynamic, tipped backwards by the topple.
    void Activate();
    [[nodiscard]] bool Activated() const { return _activated; }

    [[nodiscard]] const std::vector<Rigidbody*>& BoneBodies() const { return _bodies; }
    [[nodiscard]] const std::vector<Collider*>& BoneColliders() const { return _colliders; }
    // The bone a joint holds each bone to, by index into BoneBodies (-1 for the root bones).
    [[nodiscard]] int JointParent(std::size_t bone) const { return _bones.at(bone).Parent; }

    // One physics step of `dt` seconds for the joints; the animation system calls it after
    // every fixed step.
    void SolveJoints(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    struct Bone {
        Ref<Rigidbody> Body;
        Ref<Collider> Shape;
        Transform* Node = nullptr;
        int Parent = -1;
        float SwingLimit = 60.0F;
        bool Live = false;  // the joint to the parent acts
        Vector3 Anchor;     // the bone's origin in its parent's frame, taken when the joint went live
        Quaternion Rest;    // the bone's rotation against its parent then
        Vector3 Velocity;   // scratch of one solve
        Vector3 Spin;
    };

    void AddBone(const BoneDef& d, float drag, float angularDrag);
    void RefreshJoints();
    void HoldAnchor(Bone& child, Bone& parent, float dt);
    static void CloseGap(Bone& child, const Bone& parent);
    void LimitSwing(Bone& child, const Bone& parent, float dt);
    void SwingByWeight(Bone& child, Vector3 gravity, float dt);
    [[nodiscard]] static bool Dynamic(const Bone& b);
    void Topple();

    std::vector<Bone> _bones;
    std::vector<int> _order;  // bone indices, parents first
    std::vector<Rigidbody*> _bodies;
    std::vector<Collider*> _colliders;
    bool _activated = false;
    float _topple = 0.0F;
    AnimationSystem* _system = nullptr;
    int _systemSlot = -1;
};

}  // namespace Engine
