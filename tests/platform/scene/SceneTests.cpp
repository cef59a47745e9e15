#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"
#include "support/HeadlessRuntime.h"

namespace {

using Engine::Component;
using Engine::GameObject;

// Records every life-cycle step it receives into a shared journal.
class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>* journal, std::string name = "r")
        : _journal(journal), _name(std::move(name)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* step) { _journal->push_back(_name + "." + step); }
    std::vector<std::string>* _journal;
    std::string _name;
};

TEST(Scene, LifeCycleRunsInOrderAndDestructionWaitsForFrameEnd) {
    std::vector<std::string> j;  // outlives the runtime, which still reports OnDestroy at shutdown
    TestSupport::HeadlessRuntime rt;
    GameObject& o = rt.World().CreateObject("A");
    o.AddComponent<Recorder>(&j);
    EXPECT_EQ(j, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    rt.Frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));

    j.clear();
    const Engine::ObjectHandle h = o.Handle();
    rt.World().Destroy(o);
    EXPECT_TRUE(h) << "destruction waits for the end of the frame";
    rt.Frames(1);
    EXPECT_FALSE(h);
    EXPECT_EQ(j, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST(Scene, DeactivatingAParentDisablesChildrenAndStopsTheirSteps) {
    std::vector<std::string> j;  // outlives the runtime, which still reports OnDestroy at shutdown
    TestSupport::HeadlessRuntime rt;
    GameObject& parent = rt.World().CreateObject("P");
    GameObject& child = rt.World().CreateObject("C", &parent);
    child.AddComponent<Recorder>(&j, "c");
    rt.Frames(1);
    j.clear();
    parent.SetActive(false);
    EXPECT_EQ(j, (std::vector<std::string>{"c.OnDisable"}));
    rt.Frames(2);
    EXPECT_EQ(j.size(), 1U) << "no steps while inactive";
    parent.SetActive(true);
    rt.Frames(1);
    EXPECT_EQ(j, (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.Update", "c.LateUpdate"}));
}

// Switches another tree off when it is disabled itself.
class SwitchOther : public Component {
public:
    explicit SwitchOther(GameObject* other) : _other(other) {}
    void OnDisable() override { _other->SetActive(false); }

private:
    GameObject* _other;
};

TEST(Scene, ATreeSwitchedOffWhileAnotherIsGoingOffStillReachesEveryChild) {
    std::vector<std::string> j;
    TestSupport::HeadlessRuntime rt;
    Engine::World& w = rt.World();
    GameObject& a = w.CreateObject("A");
    GameObject& b = w.CreateObject("B");
    w.CreateObject("A1", &a).AddComponent<SwitchOther>(&b);
    for (const char* name : {"a2", "a3"}) w.CreateObject(name, &a).AddComponent<Recorder>(&j, name);
    for (const char* name : {"b1", "b2", "b3"}) {
        GameObject& child = w.CreateObject(name, &b);
        w.CreateObject("leaf", &child).AddComponent<Recorder>(&j, name);
    }
    j.clear();
    a.SetActive(false);
    EXPECT_EQ(
        j, (std::vector<std::string>{"b1.OnDisable", "b2.OnDisable", "b3.OnDisable", "a2.OnDisable", "a3.OnDisable"}));
    j.clear();
    w.DestroyImmediate(b);
    EXPECT_EQ(j, (std::vector<std::string>{"b1.OnDestroy", "b2.OnDestroy", "b3.OnDestroy"}));
}

TEST(Scene, StartWaitsUntilTheComponentIsFirstEnabled) {
    std::vector<std::string> j;  // outlives the runtime, which still reports OnDestroy at shutdown
    TestSupport::HeadlessRuntime rt;
    GameObject& o = rt.World().CreateObject("A");
    auto& r = o.AddComponent<Recorder>(&j);
    r.SetEnabled(false);
    rt.Frames(2);
    EXPECT_EQ(j, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable"}));
    r.SetEnabled(true);
    rt.Frames(1);
    EXPECT_EQ(j.back(), "r.LateUpdate");
    EXPECT_EQ(j[j.size() - 3], "r.Start");
}

TEST(Scene, HandlesAndRefsReadAsAbsentAfterDestructionEvenWhenTheSlotIsReused) {
    std::vector<std::string> j;  // outlives the runtime, which still reports OnDestroy at shutdown
    TestSupport::HeadlessRuntime rt;
    GameObject& a = rt.World().CreateObject("A");
    Engine::Ref<Recorder> ref(&a.AddComponent<Recorder>(&j));
    const Engine::ObjectHandle h = a.Handle();
    rt.World().Destroy(a);
    rt.Frames(1);
    GameObject& b = rt.World().CreateObject("B");  // takes the freed slot
    b.AddComponent<Recorder>(&j);
    EXPECT_EQ(h.Get(), nullptr);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_NE(b.Handle().Get(), nullptr);
}

TEST(Scene, DestroyingAComponentLeavesItsObjectAndEndsBoundSubscriptions) {
    std::vector<std::string> j;  // outlives the runtime, which still reports OnDestroy at shutdown
    TestSupport::HeadlessRuntime rt;
    GameObject& o = rt.World().CreateObject("A");
    auto& r = o.AddComponent<Recorder>(&j);
    bool ended = false;
    r.BindToLifetime(Engine::Disposable::Create([&] { ended = true; }));
    Engine::Ref<Recorder> ref(&r);
    rt.World().Destroy(r);
    rt.Frames(1);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(o.Handle());
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
}

TEST(Scene, TransformKeepsWorldPoseWhenReparentedAndFindsByPathAndTag) {
    TestSupport::HeadlessRuntime rt;
    GameObject& p = rt.World().CreateObject("Parent");
    p.Transform().SetPosition({1, 2, 3});
    p.Transform().SetRotation(Engine::Quaternion::Euler(0, 90, 0));
    GameObject& c = rt.World().CreateObject("Child");
    c.Transform().SetPosition({1, 2, 4});
    c.Transform().SetParent(&p.Transform(), true);
    EXPECT_NEAR(c.Transform().Position().z, 4.0F, 1e-5F);
    EXPECT_NEAR(c.Transform().LocalPosition().x, -1.0F, 1e-5F) << "forward of the parent is +x after a 90 degree yaw";
    p.Transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(c.Transform().Position().x, 0.0F, 1e-5F);
    EXPECT_NEAR(c.Transform().Position().z, 1.0F, 1e-5F);
    c.SetTag("Player");
    EXPECT_EQ(rt.World().Find("Parent/Child"), &c);
    EXPECT_EQ(rt.World().FindWithTag("Player"), &c);
    p.SetActive(false);
    EXPECT_EQ(rt.World().FindWithTag("Player"), nullptr) << "inactive objects are not found";
}

}  // namespace

namespace {

TEST(Scene, TagsCompareByIdAsByName) {
    TestSupport::HeadlessRuntime rt;
    GameObject& o = rt.World().CreateObject("Knife");
    constexpr Engine::TagId kWeapon{"Weapon"};
    EXPECT_TRUE(o.CompareTag(Engine::TagId{"Untagged"})) << "a new object is untagged";
    o.SetTag("Weapon");
    EXPECT_TRUE(o.CompareTag(kWeapon));
    EXPECT_FALSE(o.CompareTag(Engine::TagId{"WeaponUneq"}));
    o.SetTag("WeaponUneq");
    EXPECT_FALSE(o.CompareTag(kWeapon)) << "the id follows the tag";
    EXPECT_EQ(o.CompareTag(Engine::TagId{"WeaponUneq"}), o.CompareTag("WeaponUneq"));
}

// Names of the objects found with `tag`, in the order the world gives them.
std::string Tagged(const Engine::World& world, std::string_view tag) {
    std::string names;
    world.ForEachGameObjectWithTag(tag, [&names](const GameObject& o) { names += o.Name(); });
    std::string listed;
    for (const GameObject* o : world.FindGameObjectsWithTag(tag)) listed += o->Name();
    EXPECT_EQ(names, listed) << "both forms find the same";
    return names;
}

TEST(Scene, ObjectsOfATagComeInTheOrderTheyTookItThroughRetagsAndDestruction) {
    TestSupport::HeadlessRuntime rt;
    Engine::World& w = rt.World();
    GameObject* objects[4] = {};
    for (int i = 0; i < 4; ++i) {
        objects[i] = &w.CreateObject(std::string(1, static_cast<char>('a' + i)));
        objects[i]->SetTag("Weapon");
    }
    EXPECT_EQ(Tagged(w, "Weapon"), "abcd");
    objects[1]->SetTag("WeaponUneq");
    objects[0]->SetTag("WeaponUneq");
    EXPECT_EQ(Tagged(w, "Weapon"), "cd") << "the first and a middle one left";
    EXPECT_EQ(Tagged(w, "WeaponUneq"), "ba");
    objects[1]->SetTag("Weapon");
    EXPECT_EQ(Tagged(w, "Weapon"), "cdb") << "a returning object joins at the end";
    EXPECT_EQ(w.FindWithTag("Weapon"), objects[2]);
    objects[2]->SetActive(false);
    EXPECT_EQ(w.FindWithTag("Weapon"), objects[3]) << "the first active one";
    w.Destroy(*objects[3]);
    EXPECT_EQ(Tagged(w, "Weapon"), "b") << "inactive and doomed objects are left out";
    w.FlushDestroyed();
    objects[2]->SetActive(true);
    EXPECT_EQ(Tagged(w, "Weapon"), "cb");
    w.DestroyImmediate(*objects[1]);
    w.DestroyImmediate(*objects[2]);
    EXPECT_EQ(Tagged(w, "Weapon"), "");
    EXPECT_EQ(w.FindWithTag("Weapon"), nullptr);
    EXPECT_EQ(Tagged(w, "WeaponUneq"), "a");
    EXPECT_EQ(Tagged(w, "Nothing"), "");
}

// A child of an object kept across scene loads goes with it, and so does a subtree hung under it later: once its first
// scene unloads, the kept subtree can still be reparented and torn down (the child used to name the freed scene).
TEST(Scene, AChildOfAKeptObjectMovesWithItOutOfAnUnloadedScene) {
    TestSupport::HeadlessRuntime rt;
    Engine::World& world = rt.World();
    Engine::SceneInfo& level = world.CreateScene("Level", 1);
    world.SetActiveScene(&level);
    GameObject& kept = world.CreateObject("Kept");
    GameObject& child = world.CreateObject("Child", &kept);
    world.DontDestroyOnLoad(kept);
    EXPECT_EQ(child.Scene(), kept.Scene());
    // A subtree made in the level and then hung under the kept object goes along too.
    GameObject& holder = world.CreateObject("Holder");
    GameObject& grandchild = world.CreateObject("Grandchild", &holder);
    holder.Transform().SetParent(&kept.Transform(), true);
    EXPECT_EQ(grandchild.Scene(), kept.Scene());
    world.SetActiveScene(nullptr);
    world.UnloadScene(level);
    child.Transform().SetParent(nullptr, true);
    EXPECT_EQ(child.Scene(), kept.Scene()) << "the child is a root of the kept objects' scene";
    const auto& roots = kept.Scene()->Roots;
    EXPECT_NE(std::find(roots.begin(), roots.end(), &child), roots.end());
}

// Takes another object off its parent as it goes, as a screen manager does with its screens.
class DetachOnDestroy : public Component {
public:
    explicit DetachOnDestroy(GameObject* other) : _other(other) {}
    void OnDestroy() override { _other->Transform().SetParent(nullptr, true); }

private:
    GameObject* _other;
};

TEST(Scene, AnObjectDetachedWhileItsSceneUnloadsGoesWithTheScene) {
    TestSupport::HeadlessRuntime rt;
    Engine::World& world = rt.World();
    Engine::SceneInfo& level = world.CreateScene("Level", 1);
    world.SetActiveScene(&level);
    GameObject& manager = world.CreateObject("Manager");  // goes first
    GameObject& canvas = world.CreateObject("Canvas");
    GameObject& screen = world.CreateObject("Screen", &canvas);
    manager.AddComponent<DetachOnDestroy>(&screen);
    const Engine::ObjectHandle h = screen.Handle();
    world.SetActiveScene(nullptr);
    world.UnloadScene(level);
    EXPECT_FALSE(h) << "the screen was a root of the unloaded scene when it unloaded";
}

}  // namespace
