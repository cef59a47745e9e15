#include "platform/anim/Ragdoll.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/anim/AnimationSystem.h"
#include "platform/base/Errors.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/ComponentRegistry.h"
#include "platform/templates/FieldReader.h"

namespace Engine {

namespace {

// Share of a joint's error closed per physics step.
constexpr float kJointStiffness = 0.3F;
// Share of a bone's turning against its parent that each step takes away.
constexpr float kJointFriction = 0.15F;
// Passes over the anchors per step: a chain settles better with a few.
constexpr int kAnchorPasses = 4;
// Velocity changes smaller than this are not written, so that resting bodies may sleep.
constexpr float kNegligible = 1e-4F;
// A joint that has opened wider than this (metres) after a step is closed by moving the child.
constexpr float kOpenGap = 1e-3F;
// A swing this far (radians) past its limit is turned back by turning the child.
constexpr float kSwingSlack = 0.05F;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0F;

bool Positive(float v) { return std::isfinite(v) && v > 0.0F; }

Ragdoll::BoneDef ReadBone(const FieldReader& r) {
    Ragdoll::BoneDef b;
    r.Required("bone", b.Path);
    std::string shape = "capsule";
    r.Read("shape", shape);
    if (shape == "capsule") {
        b.Kind = Ragdoll::Shape::Capsule;
    } else if (shape == "box") {
        b.Kind = Ragdoll::Shape::Box;
    } else if (shape == "sphere") {
        b.Kind = Ragdoll::Shape::Sphere;
    } else {
        r.Fail("shape", "expected \"capsule\", \"box\" or \"sphere\", found \"" + shape + "\"");
    }
    r.Read("center", b.Center);
    r.Read("size", b.Size);
    r.Read("radius", b.Radius);
    r.Read("height", b.Height);
    r.Read("direction", b.Direction);
    r.Read("mass", b.Mass);
    r.Read("swing", b.SwingLimit);
    if (!Positive(b.Size.x) || !Positive(b.Size.y) || !Positive(b.Size.z)) r.Fail("size", "must be positive");
    if (!Positive(b.Radius)) r.Fail("radius", "must be positive");
    if (!Positive(b.Height)) r.Fail("height", "must be positive");
    if (b.Direction < 0 || b.Direction > 2) r.Fail("direction", "must be 0 (x), 1 (y) or 2 (z)");
    if (!Positive(b.Mass)) r.Fail("mass", "must be positive");
    if (!(b.SwingLimit >= 0.0F && b.SwingLimit <= 180.0F)) r.Fail("swing", "must lie between 0 and 180 degrees");
    r.Finish();
    return b;
}

}  // namespace

void Ragdoll::Def::Read(const FieldReader& r) {
    for (const FieldReader& b : r.ObjectArray("bones")) {
        BoneDef bone = ReadBone(b);
        for (const BoneDef& other : Bones) {
            if (other.Path == bone.Path) b.Fail("bone", "'" + bone.Path + "' is listed twice");
        }
        Bones.push_back(std::move(bone));
    }
    if (Bones.empty()) r.Fail("bones", "needs at least one bone");
    r.Read("drag", Drag);
    r.Read("angularDrag", AngularDrag);
    r.Read("topple", Topple);
    if (!(Topple >= 0.0F)) r.Fail("topple", "must be 0 or more");
    if (!(Drag >= 0.0F)) r.Fail("drag", "must be 0 or more");
    if (!(AngularDrag >= 0.0F)) r.Fail("angularDrag", "must be 0 or more");
    File = r.File();
    Path = r.ObjectPath();
}

void Ragdoll::Configure(const Def& d, TemplateContext& /*ctx*/) {
    try {
        Build(d);
    } catch (const ArgumentError& e) {
        throw AssetError(d.File + ": object '" + d.Path + "': field 'bones': " + e.what());
    }
}

void Ragdoll::Build(const Def& d) {
    for (const BoneDef& b : d.Bones) {
        if (transform().Find(b.Path) == nullptr) {
            throw ArgumentError("no bone at '" + b.Path + "' below '" + gameObject().Path() + "'");
        }
    }
    _topple = d.Topple;
    _bones.clear();
    _bodies.clear();
    _colliders.clear();
    for (const BoneDef& b : d.Bones) AddBone(b, d.Drag, d.AngularDrag);
    // Each bone is jointed to the nearest listed bone above it.
    for (Bone& b : _bones) {
        for (const Transform* up = b.Node->Parent(); up != nullptr && b.Parent < 0; up = up->Parent()) {
            for (std::size_t i = 0; i < _bones.size(); ++i) {
                if (_bones[i].Node == up) b.Parent = static_cast<int>(i);
            }
        }
    }
    // Parents before their children, so that closing a joint never reopens the one above it.
    _order.clear();
    for (std::size_t i = 0; i < _bones.size(); ++i) _order.push_back(static_cast<int>(i));
    const auto depth = [this](int i) {
        int levels = 0;
        for (int p = _bones[static_cast<std::size_t>(i)].Parent; p >= 0;
             p = _bones[static_cast<std::size_t>(p)].Parent) {
            ++levels;
        }
        return levels;
    };
    std::stable_sort(_order.begin(), _order.end(), [&](int a, int b) { return depth(a) < depth(b); });
}

void Ragdoll::AddBone(const BoneDef& d, float drag, float angularDrag) {
    Transform* node = transform().Find(d.Path);
    GameObject& o = node->Owner();
    auto* body = o.GetComponent<Rigidbody>();
    if (body == nullptr) body = &o.AddComponent<Rigidbody>();
    body->SetMass(d.Mass);
    body->SetKinematic(true);
    body->SetDrag(drag);
    body->SetAngularDrag(angularDrag);
    Collider* shape = nullptr;
    switch (d.Kind) {
        case Shape::Capsule: {
            auto& c = o.AddComponent<CapsuleCollider>();
            c.SetRadius(d.Radius);
            c.SetHeight(d.Height);
            c.SetDirection(d.Direction);
            shape = &c;
            break;
        }
        case Shape::Box: {
            auto& c = o.AddComponent<BoxCollider>();
            c.SetSize(d.Size);
            shape = &c;
            break;
        }
        case Shape::Sphere: {
            auto& c = o.AddComponent<SphereCollider>();
            c.SetRadius(d.Radius);
            shape = &c;
            break;
        }
    }
    shape->SetCenter(d.Center);
    shape->SetEnabled(false);
    Bone bone;
    bone.Body = body;
    bone.Shape = shape;
    bone.Node = node;
    bone.SwingLimit = d.SwingLimit;
    _bones.push_back(bone);
    _bodies.push_back(body);
    _colliders.push_back(shape);
}

void Ragdoll::Activate() {
    _activated = true;
    for (Bone& b : _bones) {
        if (Collider* c = b.Shape.Get()) c->SetEnabled(true);
        if (Rigidbody* r = b.Body.Get()) r->SetKinematic(false);
    }
    Topple();
}

void Ragdoll::Topple() {
    Vector3 back = transform().Forward() * -1.0F;
    back.y = 0.0F;
    if (_topple <= 0.0F || back.SqrMagnitude() < 1e-6F || _bones.empty()) return;
    back = back.Normalized();
    float low = _bones.front().Node->Position().y;
    float high = low;
    for (const Bone& b : _bones) {
        low = std::min(low, b.Node->Position().y);
        high = std::max(high, b.Node->Position().y);
    }
    if (high - low < 1e-3F) return;
    // One rigid turn about the feet, so the whole body tips over instead of sinking onto
    // its hips: the top moves back at the topple speed.
    Vector3 pivot = transform().Position();
    pivot.y = low;
    const Vector3 spin = Vector3::Cross(Vector3::Up(), back) * (_topple / (high - low));
    for (Bone& b : _bones) {
        Rigidbody* r = b.Body.Get();
        if (r == nullptr || r->IsKinematic()) continue;
        r->SetVelocity(r->Velocity() + Vector3::Cross(spin, b.Node->Position() - pivot));
        r->SetAngularVelocity(r->AngularVelocity() + spin);
    }
}

bool Ragdoll::Dynamic(const Bone& b) {
    const Rigidbody* r = b.Body.Get();
    return r != nullptr && !r->IsKinematic() && r->IsActiveAndEnabled();
}

void Ragdoll::RefreshJoints() {
    for (Bone& b : _bones) {
        const bool live = b.Parent >= 0 && Dynamic(b) && Dynamic(_bones[static_cast<std::size_t>(b.Parent)]);
        if (live && !b.Live) {
            // The joint takes the pose of the moment it goes live as the one to keep.
            const Transform& p = _bones[static_cast<std::size_t>(b.Parent)].Node->Owner().Transform();
            const Quaternion inverse = p.Rotation().Inverse();
            b.Anchor = inverse * (b.Node->Position() - p.Position());
            b.Rest = inverse * b.Node->Rotation();
        }
        b.Live = live;
    }
}

void Ragdoll::SolveJoints(float dt) {
    if (dt <= 0.0F || _bones.empty()) return;
    RefreshJoints();
    for (Bone& b : _bones) {
        if (!Dynamic(b)) continue;
        b.Velocity = b.Body->Velocity();
        b.Spin = b.Body->AngularVelocity();
    }
    for (int pass = 0; pass < kAnchorPasses; ++pass) {
        for (Bone& b : _bones) {
            if (b.Live) HoldAnchor(b, _bones[static_cast<std::size_t>(b.Parent)], dt);
        }
    }
    const auto* physics = GetWorld().TryGetSystem<PhysicsSystem>();
    const Vector3 gravity = physics != nullptr ? physics->Gravity() : Vector3{0.0F, -9.81F, 0.0F};
    for (Bone& b : _bones) {
        if (!b.Live) continue;
        const Bone& parent = _bones[static_cast<std::size_t>(b.Parent)];
        SwingByWeight(b, gravity, dt);
        // Joint friction: what makes a fallen body come to rest instead of twitching.
        b.Spin += (parent.Spin - b.Spin) * kJointFriction;
        LimitSwing(b, parent, dt);
    }
    for (Bone& b : _bones) {
        if (!Dynamic(b)) continue;
        Rigidbody& r = *b.Body.Get();
        if ((b.Velocity - r.Velocity()).SqrMagnitude() > kNegligible * kNegligible) r.SetVelocity(b.Velocity);
        if ((b.Spin - r.AngularVelocity()).SqrMagnitude() > kNegligible * kNegligible) r.SetAngularVelocity(b.Spin);
    }
    for (const int i : _order) {
        Bone& b = _bones[static_cast<std::size_t>(i)];
        if (b.Live) CloseGap(b, _bones[static_cast<std::size_t>(b.Parent)]);
    }
}

void Ragdoll::CloseGap(Bone& child, const Bone& parent) {
    // Velocities alone lose to contacts under load (a body standing on its shins); what is
    // left open or overturned is set right by moving the child, which the physics takes as
    // a teleport.
    const Transform& p = parent.Node->Owner().Transform();
    const Quaternion parentRotation = p.Rotation();
    Quaternion away = child.Rest.Inverse() * (parentRotation.Inverse() * child.Node->Rotation());
    if (away.w < 0.0F) away = {-away.x, -away.y, -away.z, -away.w};
    const float angle = 2.0F * std::acos(std::clamp(away.w, -1.0F, 1.0F));
    const float limit = child.SwingLimit * kDegToRad;
    if (angle > limit + kSwingSlack) {
        const Quaternion held = Quaternion::Slerp(Quaternion::Identity(), away, limit / angle);
        child.Node->SetRotation((parentRotation * child.Rest * held).Normalized());
    }
    const Vector3 anchor = p.Position() + parentRotation * child.Anchor;
    if ((anchor - child.Node->Position()).SqrMagnitude() > kOpenGap * kOpenGap) child.Node->SetPosition(anchor);
}

void Ragdoll::HoldAnchor(Bone& child, Bone& parent, float dt) {
    const Transform& p = parent.Node->Owner().Transform();
    const Vector3 origin = p.Position();
    const Vector3 anchor = origin + p.Rotation() * child.Anchor;
    const Vector3 arm = anchor - origin;
    const Vector3 error = anchor - child.Node->Position();
    // How fast the gap between the parent's anchor and the child's origin changes.
    const Vector3 closing = parent.Velocity + Vector3::Cross(parent.Spin, arm) - child.Velocity;
    const Vector3 change = error * (-kJointStiffness / dt) - closing;
    const float childShare = 1.0F / child.Body->Mass();
    const float parentShare = 1.0F / parent.Body->Mass();
    const float total = childShare + parentShare;
    child.Velocity -= change * (childShare / total);
    parent.Velocity += change * (parentShare / total);
}

void Ragdoll::SwingByWeight(Bone& child, Vector3 gravity, float dt) {
    const Collider* shape = child.Shape.Get();
    if (shape == nullptr || !shape->IsActiveAndEnabled() || child.Body->IsSleeping()) return;
    // The body turns about its origin, which is the joint: its weight sits at the shape's centre.
    const Vector3 lever = shape->WorldCenter() - child.Node->Position();
    const float lengthSq = lever.SqrMagnitude();
    if (lengthSq < 1e-6F) return;
    child.Spin += Vector3::Cross(lever, gravity) * (dt / lengthSq);
}

void Ragdoll::LimitSwing(Bone& child, const Bone& parent, float dt) {
    const Quaternion parentRotation = parent.Node->Rotation();
    const Quaternion relative = parentRotation.Inverse() * child.Node->Rotation();
    Quaternion away = child.Rest.Inverse() * relative;
    if (away.w < 0.0F) away = {-away.x, -away.y, -away.z, -away.w};
    const float angle = 2.0F * std::acos(std::clamp(away.w, -1.0F, 1.0F));
    const float excess = angle - child.SwingLimit * kDegToRad;
    if (excess <= 0.0F) return;
    const Vector3 axis = (parentRotation * child.Rest) * Vector3{away.x, away.y, away.z}.Normalized();
    const float turning = Vector3::Dot(child.Spin - parent.Spin, axis);
    const float wanted = -excess * kJointStiffness / dt;
    if (turning > wanted) child.Spin += axis * (wanted - turning);
}

void Ragdoll::OnEnable() {
    _system = GetWorld().TryGetSystem<AnimationSystem>();
    if (_system != nullptr) _system->AddRagdoll(*this);
}

void Ragdoll::OnDisable() {
    if (_system != nullptr) _system->RemoveRagdoll(*this);
    _system = nullptr;
}

}  // namespace Engine
