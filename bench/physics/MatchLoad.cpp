#include "MatchLoad.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/GameObject.h"

namespace Bench {

using Engine::GameObject;
using Engine::Vector3;

LoadShape LoadShape::TenTimes() {
    LoadShape s;
    const float side = std::sqrt(10.0F);
    s.Fighters *= 10;
    s.Walkers *= 10;
    s.Obstacles *= 10;
    s.Width *= side;
    s.Depth *= side;
    s.RainPerDrop *= 10;
    return s;
}

namespace {

constexpr int kRingFrames = 60;   // a knocked-off knife becomes pickable after 1 s
constexpr int kRainFrames = 240;  // a rain knife after 4 s

class Knife;
class Fighter;

struct Shared {
    Engine::World* world = nullptr;
    LoadShape shape;
    std::mt19937 rng;
    LoadCounters counters;

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    Vector3 Ground() {
        return {Uniform(-shape.Width * 0.45F, shape.Width * 0.45F), 0,
                Uniform(-shape.Depth * 0.45F, shape.Depth * 0.45F)};
    }
    Vector3 DropPoint() { return Ground() + Vector3{0, 15, 0}; }
};

Knife& MakeKnife(Shared& s, GameObject* parent, Vector3 at);

// The ring's radius by its number of knives.
float RingRadius(std::size_t n) {
    static constexpr float kTable[] = {0.3F,  0.3F,   0.4F,   0.5F,   0.55F,  0.6F,   0.65F,  0.7F,   0.75F,
                                       0.8F,  0.85F,  0.875F, 0.9F,   0.925F, 0.95F,  0.975F, 1.0F,   1.125F,
                                       1.15F, 1.175F, 1.2F,   1.225F, 1.25F,  1.275F, 1.3F,   1.325F, 1.35F};
    return kTable[std::min<std::size_t>(n, 26)];
}

class Knife : public Engine::Component {
public:
    enum class State { Ring, Falling, Lying };

    void Setup(Shared& s, GameObject* owner, Engine::BoxCollider& blade) {
        _shared = &s;
        _owner = owner != nullptr ? owner->Handle() : Engine::ObjectHandle{};
        _blade = &blade;
        _body = gameObject().GetComponent<Engine::Rigidbody>();
    }
    void Start() override {
        auto tagged = [](std::initializer_list<const char*> list) {
            return [tags = std::vector<const char*>(list)](Engine::Collider* c) {
                return std::any_of(tags.begin(), tags.end(),
                                   [c](const char* t) { return c->gameObject().CompareTag(t); });
            };
        };
        BindToLifetime(_blade->TriggerEnters()
                           .Where(tagged({"EnemyBot", "Player", "EnemyPlayer"}))
                           .Subscribe([this](Engine::Collider* c) { Hit(*c); }));
        BindToLifetime(
            _blade->TriggerEnters().Where(tagged({"Weapon"})).Subscribe([this](Engine::Collider* c) { Clash(*c); }));
        BindToLifetime(
            _blade->TriggerEnters().Where(tagged({"Map"})).Subscribe([this](Engine::Collider*) { Obstacle(); }));
        BindToLifetime(
            _blade->TriggerEnters().Where(tagged({"RiverBlock"})).Subscribe([this](Engine::Collider*) { River(); }));
    }
    void Update() override {
        if (_timer > 0 && --_timer == 0) Mark("WeaponUneq", 15, State::Lying);
    }

    [[nodiscard]] State Now() const { return _state; }
    [[nodiscard]] GameObject* Owner() const { return _owner.Get(); }
    void FallDown(bool push);
    void SpawnDown() {
        FallDown(false);
        _timer = kRainFrames;
    }

private:
    void Mark(const char* tag, int layer, State state) {
        gameObject().SetTag(tag);
        gameObject().SetLayer(layer);
        _blade->gameObject().SetTag(tag);
        _blade->gameObject().SetLayer(layer);
        if (state == State::Lying) ++_shared->counters.Lying;
        _state = state;
    }
    void Hit(Engine::Collider& other);
    void Clash(Engine::Collider& other);
    void Obstacle();
    void River() {
        if (_state == State::Ring) return;
        transform().SetPosition(_shared->DropPoint());
    }

    Shared* _shared = nullptr;
    Engine::ObjectHandle _owner;
    Engine::BoxCollider* _blade = nullptr;
    Engine::Rigidbody* _body = nullptr;
    State _state = State::Ring;
    int _timer = 0;
};

class Fighter : public Engine::Component {
public:
    void Setup(Shared& s, GameObject& knives, Engine::SphereCollider& pickup, int ring) {
        _shared = &s;
        _startRing = ring;
        _knives = &knives;
        _pickup = &pickup;
        _agent = gameObject().GetComponent<Engine::NavMeshAgent>();
    }
    void Start() override {
        for (int i = 0; i < _startRing; ++i) AddKnife(transform().Position());
        BindToLifetime(_pickup->TriggerStays()
                           .Where([](Engine::Collider* c) { return c->gameObject().CompareTag("WeaponUneq"); })
                           .Subscribe([this](Engine::Collider* c) { PickUp(*c); }));
    }
    void Update() override {
        _spin += 5.0F;
        const Vector3 centre = transform().Position();
        const float step = 360.0F / static_cast<float>(std::max<std::size_t>(_ring.size(), 1));
        for (std::size_t i = 0; i < _ring.size(); ++i) {
            Knife* k = _ring[i].Get();
            if (k == nullptr) continue;
            const float a = (step * static_cast<float>(i) + _spin) * 0.017453292F;
            const Vector3 slot{centre.x + _radius * std::sin(a), 0.6F, centre.z + _radius * std::cos(a)};
            k->transform().SetPosition(slot);
            k->transform().SetRotation(Engine::Quaternion::LookRotation(Vector3{centre.x, 0.6F, centre.z} - slot));
        }
        _pickup->SetRadius(std::max(0.5F, _radius + 0.1F));
        if (!_agent->HasDestination() || _agent->RemainingDistance() < 1.0F) _agent->SetDestination(_shared->Ground());
    }
    void LateUpdate() override { _knives->Transform().SetRotation(Engine::Quaternion::Identity()); }

    void AddKnife(Vector3 from) {
        if (static_cast<int>(_ring.size()) >= _shared->shape.MaxRing) return;
        _radius = RingRadius(_ring.size());
        _ring.emplace_back(&MakeKnife(*_shared, _knives, from));
    }
    void RemoveKnife(Knife& k) {
        _radius = RingRadius(_ring.size());
        std::erase_if(_ring, [&k](const Engine::Ref<Knife>& r) { return r.Get() == &k; });
    }
    [[nodiscard]] bool Full() const { return static_cast<int>(_ring.size()) >= _shared->shape.MaxRing; }

private:
    void PickUp(Engine::Collider& c) {
        if (Full()) return;
        GameObject* root = c.gameObject().Parent();
        if (root == nullptr || root->GetComponent<Knife>() == nullptr) return;
        c.gameObject().SetTag("Weapon");
        AddKnife(root->Transform().Position());
        _shared->world->Destroy(*root);
        ++_shared->counters.PickedUp;
        --_shared->counters.Lying;
    }

    Shared* _shared = nullptr;
    GameObject* _knives = nullptr;
    Engine::SphereCollider* _pickup = nullptr;
    Engine::NavMeshAgent* _agent = nullptr;
    std::vector<Engine::Ref<Knife>> _ring;
    float _radius = 0.3F;
    float _spin = 0.0F;
    int _startRing = 5;
};

class Walker : public Engine::Component {
public:
    void Setup(Shared& s) {
        _shared = &s;
        _agent = gameObject().GetComponent<Engine::NavMeshAgent>();
        const Vector3 c = s.Ground();
        const float w = s.Uniform(3, 8);
        const float d = s.Uniform(3, 8);
        _corners = {c + Vector3{-w, 0, -d}, c + Vector3{w, 0, -d}, c + Vector3{w, 0, d}, c + Vector3{-w, 0, d}};
    }
    void Update() override {
        if (Vector3::Distance(transform().Position(), _corners[_next]) < 2.0F) _next = (_next + 1) % _corners.size();
        _agent->SetDestination(_corners[_next]);
    }
    void Respawn() { transform().SetPosition(_shared->Ground()); }

private:
    Shared* _shared = nullptr;
    Engine::NavMeshAgent* _agent = nullptr;
    std::vector<Vector3> _corners;
    std::size_t _next = 0;
};

void Knife::FallDown(bool push) {
    if (_state != State::Ring || _body == nullptr) return;
    transform().SetParent(nullptr, true);
    _blade->SetTrigger(false);
    _body->SetKinematic(false);
    _body->SetUseGravity(true);
    if (push) _body->AddForce({_shared->Uniform(-400, 400), _shared->Uniform(300, 400), _shared->Uniform(-400, 400)});
    _owner = {};
    gameObject().SetTag("NonWeapon");
    _blade->gameObject().SetTag("NonWeapon");
    _state = State::Falling;
    _timer = kRingFrames;
}

void Knife::Hit(Engine::Collider& other) {
    GameObject* owner = _owner.Get();
    if (_state != State::Ring || owner == nullptr || &other.gameObject() == owner) return;
    auto* walker = other.gameObject().GetComponent<Walker>();
    if (walker == nullptr) return;
    owner->GetComponent<Fighter>()->AddKnife(other.transform().Position());
    walker->Respawn();
    ++_shared->counters.Kills;
}

void Knife::Clash(Engine::Collider& other) {
    GameObject* owner = _owner.Get();
    GameObject* root = other.gameObject().Parent();
    Knife* theirs = root != nullptr ? root->GetComponent<Knife>() : nullptr;
    if (_state != State::Ring || owner == nullptr || theirs == nullptr || theirs->Now() != State::Ring) return;
    GameObject* theirOwner = theirs->Owner();
    if (theirOwner == nullptr || theirOwner == owner) return;
    owner->GetComponent<Fighter>()->RemoveKnife(*this);
    theirOwner->GetComponent<Fighter>()->RemoveKnife(*theirs);
    theirs->FallDown(true);
    FallDown(true);
    _shared->counters.KnockedOff += 2;
}

void Knife::Obstacle() {
    GameObject* owner = _owner.Get();
    if (_state != State::Ring || owner == nullptr || _shared->Below(5) != 0) return;
    owner->GetComponent<Fighter>()->RemoveKnife(*this);
    FallDown(true);
    ++_shared->counters.KnockedOff;
}

Knife& MakeKnife(Shared& s, GameObject* parent, Vector3 at) {
    GameObject& root = s.world->CreateObject("Knife", parent);
    root.Transform().SetPosition(at);
    auto& body = root.AddComponent<Engine::Rigidbody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    body.SetMass(1.0F);
    GameObject& bladeObject = s.world->CreateObject("Blade", &root);
    bladeObject.SetTag("Weapon");
    bladeObject.Transform().SetLocalPosition({0, 0, 0.1F});
    auto& blade = bladeObject.AddComponent<Engine::BoxCollider>();
    blade.SetSize({0.05F, 0.02F, 0.35F});
    blade.SetTrigger(true);
    auto& knife = root.AddComponent<Knife>();
    knife.Setup(s, parent != nullptr && parent->Parent() != nullptr ? parent->Parent() : nullptr, blade);
    return knife;
}

GameObject& Character(Shared& s, const char* name, const char* tag, float speed) {
    GameObject& o = s.world->CreateObject(name);
    o.SetTag(tag);
    o.Transform().SetPosition(s.Ground());
    o.AddComponent<Engine::Rigidbody>().SetKinematic(true);
    auto& capsule = o.AddComponent<Engine::CapsuleCollider>();
    capsule.SetRadius(0.3F);
    capsule.SetHeight(1.8F);
    capsule.SetCenter({0, 0.9F, 0});
    auto& agent = o.AddComponent<Engine::NavMeshAgent>();
    agent.SetSpeed(speed);
    agent.SetAvoidance(s.shape.Avoidance);
    return o;
}

}  // namespace

struct MatchLoad::Impl {
    Engine::Runtime& runtime;
    Shared shared;
    int frame = 0;
};

MatchLoad::MatchLoad(Engine::Runtime& runtime, LoadShape shape, std::uint32_t seed)
    : _impl(std::make_unique<Impl>(Impl{runtime, {}, 0})) {
    _impl->shared.world = &runtime.GetWorld();
    _impl->shared.shape = shape;
    _impl->shared.rng.seed(seed);
}

MatchLoad::~MatchLoad() = default;

double MatchLoad::Build() {
    Shared& s = _impl->shared;
    Engine::World& w = *s.world;
    GameObject& ground = w.CreateObject("Ground");
    ground.Transform().SetPosition({0, -0.5F, 0});
    ground.AddComponent<Engine::BoxCollider>().SetSize({s.shape.Width, 1, s.shape.Depth});
    ground.AddComponent<Engine::NavMeshSource>().SetRole(Engine::NavMeshSource::Role::Walkable);
    // Knives thrown off the arena land on the surroundings instead of falling for ever.
    GameObject& outside = w.CreateObject("Surroundings");
    outside.Transform().SetPosition({0, -1.5F, 0});
    outside.AddComponent<Engine::BoxCollider>().SetSize({s.shape.Width * 3.0F, 1, s.shape.Depth * 3.0F});
    for (int i = 0; i < s.shape.Obstacles; ++i) {
        GameObject& o = w.CreateObject("Obstacle");
        o.SetTag("Map");
        const Vector3 size{s.Uniform(1.0F, 3.5F), s.Uniform(1.5F, 4.0F), s.Uniform(1.0F, 3.5F)};
        o.Transform().SetPosition(s.Ground() + Vector3{0, size.y * 0.5F, 0});
        o.Transform().SetEulerAngles({0, static_cast<float>(s.Below(4)) * 90.0F, 0});
        o.AddComponent<Engine::BoxCollider>().SetSize(size);
        o.AddComponent<Engine::NavMeshSource>().SetRole(Engine::NavMeshSource::Role::Obstacle);
    }
    for (float z : {-0.2F, 0.25F}) {
        GameObject& river = w.CreateObject("River");
        river.SetTag("RiverBlock");
        river.Transform().SetPosition({0, -0.3F, z * s.shape.Depth});
        auto& box = river.AddComponent<Engine::BoxCollider>();
        box.SetSize({s.shape.Width, 0.4F, 2.0F});
        box.SetTrigger(true);
    }
    Engine::NavMeshBuildSettings settings;
    auto& nav = w.GetSystem<Engine::NavigationSystem>();
    nav.Build(settings);

    for (int i = 0; i < s.shape.Fighters; ++i) {
        GameObject& f = Character(s, "Fighter", i == 0 ? "Player" : "EnemyPlayer", 1.6F);
        GameObject& knives = w.CreateObject("Knives", &f);
        GameObject& pickupObject = w.CreateObject("Pickup", &f);
        pickupObject.Transform().SetLocalPosition({0, 0.3F, 0});
        auto& pickup = pickupObject.AddComponent<Engine::SphereCollider>();
        pickup.SetTrigger(true);
        // Rings from 5 to 30 knives, as fighters who have been collecting for a while.
        static constexpr int kRings[] = {5, 10, 15, 20, 30};
        f.AddComponent<Fighter>().Setup(s, knives, pickup, kRings[i % 5]);
    }
    for (int i = 0; i < s.shape.Walkers; ++i) {
        GameObject& e = Character(s, "Walker", "EnemyBot", 1.0F);
        GameObject& hand = w.CreateObject("Hand", &e);
        hand.Transform().SetLocalPosition({0.3F, 1.0F, 0.2F});
        hand.AddComponent<Engine::BoxCollider>().SetEnabled(false);  // path walkers never strike
        e.AddComponent<Walker>().Setup(s);
    }
    return nav.GetStats().BuildMilliseconds;
}

void MatchLoad::BeforeFrame() {
    Shared& s = _impl->shared;
    if (++_impl->frame % s.shape.RainEveryFrames != 0) return;
    for (int i = 0; i < s.shape.RainPerDrop; ++i) {
        Knife& k = MakeKnife(s, nullptr, s.DropPoint());
        k.transform().SetEulerAngles({s.Uniform(0, 360), 30, 70});
        k.SpawnDown();
        ++s.counters.Dropped;
    }
}

LoadCounters MatchLoad::Counters() const { return _impl->shared.counters; }

}  // namespace Bench
