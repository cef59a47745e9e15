#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ICollisionListener.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/templates/ObjectPool.h"
#include "support/HeadlessRuntime.h"

namespace {

// Counts its steps; the knife's template gives `speed` and leaves `label` out.
class Probe : public Engine::Component {
public:
    static auto Fields() {
        return Engine::FieldList(Engine::Field("speed", &Probe::speed), Engine::Field("label", &Probe::label));
    }
    void Awake() override { ++awakes; }
    void Start() override { ++starts; }
    void OnPooled() override { ++pooled; }
    void OnDestroy() override { ++destroyed; }

    float speed = 1.5F;
    std::string label = "none";
    int awakes = 0;
    int starts = 0;
    int pooled = 0;
    int destroyed = 0;
};

// Writes what its object's colliders meet, naming each side by the root of its tree.
class Ear : public Engine::Component, public Engine::ICollisionListener {
public:
    void OnTriggerEnter(Engine::Collider& o) override { Add(" enters ", o); }
    void OnTriggerExit(Engine::Collider& o) override { Add(" leaves ", o); }
    std::vector<std::string>* heard = nullptr;

private:
    static const std::string& Root(const Engine::GameObject& o) {
        const Engine::GameObject* top = &o;
        while (top->Parent() != nullptr) top = top->Parent();
        return top->Name();
    }
    void Add(const char* what, const Engine::Collider& o) {
        if (heard != nullptr) heard->push_back(Root(gameObject()) + what + Root(o.gameObject()));
    }
};

struct Leaky : Engine::Component {
    void OnDestroy() override {}
};

// A knife-like tree: a kinematic body with a probe on the root, a trigger blade below it.
constexpr const char* kKnife = R"({"tag": "Knife", "components": [
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "Probe", "speed": 3}],
  "children": [{"name": "Blade", "tag": "Weapon", "position": [0, 0, 0.5],
                "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.2, 0.1, 1]}, {"type": "Ear"}]}]})";

struct PoolRig {
    PoolRig() : rt({}, {.Rendering = true, .Physics = true}) {
        rt.runtime.Components().Register<Probe>("Probe");
        rt.runtime.Components().Register<Ear>("Ear");
        rt.runtime.Components().Register<Leaky>("Leaky");
        Lib().AddFromText("Knife", kKnife);
    }
    Engine::TemplateLibrary& Lib() { return rt.runtime.Templates(); }
    Engine::World& World() { return rt.World(); }
    Engine::GameObject& Make(const std::string& name, Engine::Vector3 at) {
        Engine::GameObject& o = Lib().Instantiate("Knife", {.position = at, .name = name});
        o.Transform().Find("Blade")->Owner().GetComponent<Ear>()->heard = &heard;
        return o;
    }
    // Destroys `o` and ends the frame, when the world parks or deletes it.
    void Drop(Engine::GameObject& o) {
        World().Destroy(o);
        rt.Frames(1);
    }
    std::vector<std::string> heard;
    TestSupport::HeadlessRuntime rt;
};

struct ObjectPoolTest : ::testing::Test, PoolRig {};

TEST_F(ObjectPoolTest, AnObjectTakenAgainStartsAsANewOne) {
    Engine::ObjectPool& pool = Lib().Pool("Knife", 1);
    Engine::GameObject& first = Make("First", {1, 0, 0});
    rt.Frames(1);
    const Engine::ObjectHandle old = first.Handle();
    Engine::GameObject& blade = first.Transform().Find("Blade")->Owner();
    auto* probe = first.GetComponent<Probe>();
    int ended = 0;
    probe->BindToLifetime(Engine::Disposable::Create([&ended] { ++ended; }));
    first.BindToLifetime(Engine::Disposable::Create([&ended] { ++ended; }));
    probe->speed = 9.0F;
    probe->label = "changed";
    probe->SetEnabled(false);
    first.SetTag("Other");
    first.SetLayer(7);
    blade.SetActive(false);
    blade.Transform().SetLocalPosition({4, 4, 4});
    first.GetComponent<Engine::Rigidbody>()->SetKinematic(false);
    Drop(first);
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(ended, 2) << "what was bound to the object's and the component's lifetime ends";
    EXPECT_EQ(probe->pooled, 1);
    EXPECT_EQ(pool.ParkedCount(), 1U);

    Engine::GameObject& again = Make("Again", {2, 0, 0});
    EXPECT_EQ(&again, &first) << "the parked object is used again";
    EXPECT_EQ(pool.Capacity(), 1U);
    EXPECT_FALSE(old) << "a handle to the object as it was stays absent";
    EXPECT_EQ(again.Handle().Get(), &again);
    EXPECT_EQ(again.Name(), "Again");
    EXPECT_EQ(again.Tag(), "Knife");
    EXPECT_EQ(again.Layer(), 0);
    EXPECT_EQ(again.Transform().Position(), (Engine::Vector3{2, 0, 0}));
    EXPECT_TRUE(blade.ActiveSelf());
    EXPECT_EQ(blade.Tag(), "Weapon");
    EXPECT_EQ(blade.Transform().LocalPosition(), (Engine::Vector3{0, 0, 0.5F}));
    EXPECT_TRUE(again.GetComponent<Engine::Rigidbody>()->IsKinematic());
    EXPECT_TRUE(probe->Enabled());
    EXPECT_FLOAT_EQ(probe->speed, 3.0F) << "from the template";
    EXPECT_EQ(probe->label, "none") << "what the template leaves out, as a new one has it";
    EXPECT_EQ(probe->awakes, 2);
    rt.Frames(1);
    EXPECT_EQ(probe->starts, 2);
    EXPECT_EQ(probe->destroyed, 0);
}

TEST_F(ObjectPoolTest, AParkedObjectIsOutOfEveryQuery) {
    Lib().Pool("Knife", 1);
    const std::size_t before = World().ObjectCount();
    Engine::GameObject& knife = Make("Lone", {});
    rt.Frames(1);
    Drop(knife);
    EXPECT_EQ(World().ObjectCount(), before);
    EXPECT_EQ(World().Find("Lone"), nullptr);
    EXPECT_EQ(World().Find("Blade"), nullptr);
    EXPECT_EQ(World().FindWithTag("Knife"), nullptr);
    EXPECT_TRUE(World().FindGameObjectsWithTag("Weapon").empty());
    EXPECT_EQ(World().FindObjectOfType<Probe>(), nullptr);
    for (const auto& scene : World().Scenes()) {
        EXPECT_EQ(std::count(scene->Roots.begin(), scene->Roots.end(), &knife), 0) << scene->Name;
    }
}

// The same comings and goings of knives over a sensor, with and without a pool: the
// sensor hears the same knives in the same order, and the tag lists keep the same order.
std::vector<std::string> PlayKnives(bool pooled, int& reused) {
    PoolRig t;
    if (pooled) t.Lib().Pool("Knife", 4);
    Engine::GameObject& sensor = t.World().CreateObject("Sensor");
    sensor.AddComponent<Engine::BoxCollider>().SetSize({6, 2, 6});
    sensor.AddComponent<Ear>().heard = &t.heard;
    std::vector<Engine::ObjectHandle> live;
    std::set<const Engine::GameObject*> seen;
    reused = 0;
    for (int frame = 0; frame < 60; ++frame) {
        if (frame % 2 == 0) {
            for (int k = 0; k < 1 + (frame / 2) % 4; ++k) {
                const float x = static_cast<float>((frame * 7 + k * 3) % 5) - 2.0F;
                Engine::GameObject& knife = t.Make(std::to_string(frame * 10 + k), {x, 0, 0});
                reused += seen.insert(&knife).second ? 0 : 1;
                live.push_back(knife.Handle());
            }
        }
        for (int d = 0; frame % 2 == 1 && d < 3 && live.size() > 2; ++d) {
            const auto at = static_cast<std::ptrdiff_t>(d == 0 ? live.size() / 2 : (d == 1 ? 0 : live.size() - 1));
            if (Engine::GameObject* o = live[static_cast<std::size_t>(at)].Get()) t.World().Destroy(*o);
            live.erase(live.begin() + at);
        }
        if (frame % 5 == 0 && !live.empty()) {
            if (Engine::GameObject* o = live.front().Get()) o->Transform().SetPosition({9, 0, 9});
        }
        t.rt.Frames(1);
        std::string tagged = "tagged:";
        for (Engine::GameObject* o : t.World().FindGameObjectsWithTag("Knife")) tagged += " " + o->Name();
        if (const Probe* first = t.World().FindObjectOfType<Probe>())
            tagged += ", first in the world " + first->gameObject().Name();
        t.heard.push_back(tagged);
    }
    return t.heard;
}

TEST(ObjectPool, TheWorldAndItsPhysicsSeeWhatTheySeeWithoutAPool) {
    int reused = 0;
    const std::vector<std::string> fresh = PlayKnives(false, reused);
    const std::vector<std::string> pooled = PlayKnives(true, reused);
    EXPECT_GT(reused, 10) << "the pooled run uses its objects again";
    EXPECT_GT(std::count_if(fresh.begin(), fresh.end(),
                            [](const std::string& s) { return s.find(" enters ") != std::string::npos; }),
              20);
    EXPECT_EQ(pooled, fresh);
}

TEST_F(ObjectPoolTest, AChangedTreeIsDestroyedForGood) {
    Engine::ObjectPool& pool = Lib().Pool("Knife", 2);
    Engine::GameObject& extra = Make("WithExtraChild", {});
    World().CreateObject("Extra", &extra);
    Engine::GameObject& lessOne = Make("WithoutProbe", {});
    World().Destroy(*lessOne.GetComponent<Probe>());
    rt.Frames(1);
    Drop(extra);
    Drop(lessOne);
    EXPECT_EQ(pool.Capacity(), 0U);
    EXPECT_EQ(pool.ParkedCount(), 0U);
    EXPECT_EQ(Make("Next", {}).Transform().ChildCount(), 1U) << "the pool grows again";
    EXPECT_EQ(pool.Capacity(), 1U);
}

TEST_F(ObjectPoolTest, TemplatesOfOneShapeShareAPoolAndGrowPastIt) {
    Lib().AddFromText("Cleaver", R"({"components": [{"type": "Rigidbody", "isKinematic": true},
        {"type": "Probe", "speed": 5}], "children": [{"name": "Edge",
        "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Ear"}]}]})");
    Engine::ObjectPool& knives = Lib().Pool("Knife", 1);
    EXPECT_EQ(&Lib().Pool("Cleaver", 1), &knives);
    EXPECT_EQ(Lib().PoolOf("Knife"), &knives);
    Engine::GameObject& knife = Make("Knife", {});
    Drop(knife);
    Engine::GameObject& cleaver = Lib().Instantiate("Cleaver");
    EXPECT_EQ(&cleaver, &knife);
    EXPECT_EQ(cleaver.Tag(), "Untagged");
    EXPECT_EQ(cleaver.Transform().GetChild(0)->Owner().Name(), "Edge");
    EXPECT_FLOAT_EQ(cleaver.GetComponent<Probe>()->speed, 5.0F);
    Lib().Instantiate("Cleaver");
    EXPECT_EQ(knives.Capacity(), 2U) << "one more than it was made for";
}

// A renderer that made its own material instances in its first life shares the template's
// materials again in the next, and makes new instances when asked.
TEST_F(ObjectPoolTest, ARendererComesBackWithTheTemplatesMaterials) {
    Lib().AddFromText("Lamp", R"({"components": [{"type": "MeshFilter", "primitive": "Box"},
        {"type": "MeshRenderer", "materials": [{"name": "Glass", "color": [0, 0, 1, 1]}]}]})");
    Lib().Pool("Lamp", 1);
    auto* other = Lib().Instantiate("Lamp").GetComponent<Engine::MeshRenderer>();
    const Engine::Material* shared = other->SharedMaterials()[0].get();
    Engine::GameObject& lamp = Lib().Instantiate("Lamp");
    auto* renderer = lamp.GetComponent<Engine::MeshRenderer>();
    renderer->Materials()[0]->SetColor({1, 0, 0, 1});
    Drop(lamp);
    ASSERT_EQ(&Lib().Instantiate("Lamp"), &lamp);
    EXPECT_EQ(renderer->SharedMaterials()[0].get(), shared);
    const Engine::Material* own = renderer->Materials()[0].get();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->GetColor(), (Engine::Color{0, 0, 1, 1})) << "a new instance of the template's material";
    renderer->Materials()[0]->SetColor({0, 1, 0, 1});
    EXPECT_EQ(shared->GetColor(), (Engine::Color{0, 0, 1, 1})) << "the template's material is left alone";
}

TEST_F(ObjectPoolTest, ATemplateWhoseComponentReleasesOnlyOnDestroyIsNotPooled) {
    Lib().AddFromText("Odd", R"({"components": [{"type": "Leaky"}]})");
    EXPECT_THROW(Lib().Pool("Odd", 1), Engine::ArgumentError);
    EXPECT_THROW(Lib().Pool("Nothing", 1), Engine::ArgumentError);
}

TEST_F(ObjectPoolTest, ObjectsOutliveTheirPool) {
    Engine::GameObject* live = nullptr;
    {
        Engine::TemplateLibrary lib(World(), rt.runtime.Components());
        lib.AddFromText("Knife", kKnife);
        lib.Pool("Knife", 3);
        live = &lib.Instantiate("Knife");
    }
    ASSERT_NE(live, nullptr);
    World().Destroy(*live);
    World().FlushDestroyed();
    EXPECT_EQ(World().Find("Knife"), nullptr) << "destroyed as any other object";
}

}  // namespace
