#include <gtest/gtest.h>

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

}  // namespace
