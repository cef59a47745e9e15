#pragma once
// Small scene builders and a notification journal shared by the physics tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ICollisionListener.h"
#include "platform/physics/InstallPhysics.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/HeadlessRuntime.h"

namespace PhysicsTesting {

using Engine::GameObject;
using Engine::Vector3;

struct Note {
    std::string self;
    std::string kind;
    std::string other;
};

// Writes "enter", "stay", "exit" and "hit" notes for the object it sits on.
class Journal : public Engine::Component, public Engine::ICollisionListener {
public:
    explicit Journal(std::vector<Note>* notes) : _notes(notes) {}
    void OnTriggerEnter(Engine::Collider& o) override { Add("enter", o); }
    void OnTriggerStay(Engine::Collider& o) override { Add("stay", o); }
    void OnTriggerExit(Engine::Collider& o) override { Add("exit", o); }
    void OnCollisionEnter(const Engine::Collision& c) override {
        Add("hit", *c.OtherCollider);
        lastCollision = c;
    }
    Engine::Collision lastCollision;

private:
    void Add(const char* kind, Engine::Collider& o) {
        _notes->push_back({gameObject().Name(), kind, o.gameObject().Name()});
    }
    std::vector<Note>* _notes;
};

// What `self` heard about `other`, with runs of stays folded into one "stay".
inline std::string Heard(const std::vector<Note>& notes, const std::string& self, const std::string& other) {
    std::string out;
    std::string last;
    for (const Note& n : notes) {
        if (n.self != self || n.other != other) continue;
        if (n.kind == "stay" && last == "stay") continue;
        if (!out.empty()) out += " ";
        out += n.kind;
        last = n.kind;
    }
    return out;
}

inline int Count(const std::vector<Note>& notes, const std::string& self, const std::string& kind) {
    int c = 0;
    for (const Note& n : notes) c += (n.self == self && n.kind == kind) ? 1 : 0;
    return c;
}

struct PhysicsFixture : ::testing::Test {
    explicit PhysicsFixture(Engine::PhysicsSettings settings = {})
        : rt({}, {.Rendering = true, .Physics = true, .PhysicsLayers = std::move(settings)}),
          physics(*rt.modules.Physics) {}

    Engine::World& World() { return rt.World(); }

    GameObject& Object(const std::string& name, Vector3 pos, GameObject* parent = nullptr) {
        GameObject& o = World().CreateObject(name, parent);
        o.Transform().SetPosition(pos);
        return o;
    }
    Journal& Listen(GameObject& o) { return o.AddComponent<Journal>(&notes); }

    Engine::Rigidbody& Body(GameObject& o, bool kinematic, bool gravity = true, float mass = 1.0F) {
        auto& rb = o.AddComponent<Engine::Rigidbody>();
        rb.SetKinematic(kinematic);
        rb.SetUseGravity(gravity);
        rb.SetMass(mass);
        return rb;
    }
    Engine::BoxCollider& Box(GameObject& o, Vector3 size, bool trigger) {
        auto& c = o.AddComponent<Engine::BoxCollider>();
        c.SetSize(size);
        c.SetTrigger(trigger);
        return c;
    }
    Engine::SphereCollider& Sphere(GameObject& o, float radius, bool trigger) {
        auto& c = o.AddComponent<Engine::SphereCollider>();
        c.SetRadius(radius);
        c.SetTrigger(trigger);
        return c;
    }

    // A ring knife: a kinematic body on the root, its trigger blade on a child, and a
    // journal on the root (where a body's notifications also arrive).
    GameObject& Knife(const std::string& name, Vector3 pos) {
        GameObject& root = Object(name, pos);
        Body(root, true, false);
        GameObject& blade = Object(name, pos, &root);
        Box(blade, {0.1F, 0.05F, 0.5F}, true);
        Listen(root);
        return root;
    }
    // A character's body: a kinematic capsule standing on the ground.
    GameObject& Character(const std::string& name, Vector3 pos) {
        GameObject& o = Object(name, pos);
        Body(o, true, false);
        auto& c = o.AddComponent<Engine::CapsuleCollider>();
        c.SetRadius(0.3F);
        c.SetHeight(1.8F);
        c.SetCenter({0, 0.9F, 0});
        Listen(o);
        return o;
    }
    GameObject& StaticBox(const std::string& name, Vector3 pos, Vector3 size, bool trigger = false) {
        GameObject& o = Object(name, pos);
        Box(o, size, trigger);
        Listen(o);
        return o;
    }
    GameObject& DynamicBox(const std::string& name, Vector3 pos, Vector3 size, bool gravity = true) {
        GameObject& o = Object(name, pos);
        Body(o, false, gravity);
        Box(o, size, false);
        Listen(o);
        return o;
    }
    GameObject& Ground() { return StaticBox("Ground", {0, -0.5F, 0}, {60, 1, 60}); }

    // Moves `o` by `velocity` each frame for `frames` frames of 1/60 s.
    void Walk(GameObject& o, Vector3 velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            o.Transform().SetPosition(o.Transform().Position() + velocity * (1.0F / 60.0F));
            rt.Frames(1);
        }
    }

    std::vector<Note> notes;  // outlives the runtime's objects
    TestSupport::HeadlessRuntime rt;
    Engine::PhysicsSystem& physics;
};

}  // namespace PhysicsTesting
