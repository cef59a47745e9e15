#include <functional>

#include "PhysicsFixture.h"

namespace {

using namespace PhysicsTesting;

// One pair the game relies on: B stands (or falls), A passes through it.
struct PairCase {
    const char* name;
    std::function<GameObject&(PhysicsFixture&)> makeA;
    std::function<GameObject&(PhysicsFixture&)> makeB;
    Vector3 velocityA;  // A is walked by hand at this velocity; zero leaves it to physics
};
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class TriggerPairTest : public PhysicsFixture, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairTest, ReportsEnterThenStaysThenExitToBothSides) {
    const PairCase& c = GetParam();
    GameObject& a = c.makeA(*this);
    GameObject& b = c.makeB(*this);
    if (c.velocityA == Vector3{}) {
        rt.Frames(120);
    } else {
        Walk(a, c.velocityA, 90);
    }
    EXPECT_EQ(Heard(notes, a.Name(), b.Name()), "enter stay exit");
    EXPECT_EQ(Heard(notes, b.Name(), a.Name()), "enter stay exit");
    EXPECT_GE(Count(notes, a.Name(), "stay"), 3) << "a stay for every step of the overlap";
    EXPECT_EQ(Count(notes, a.Name(), "stay"), Count(notes, b.Name(), "stay"));
}

INSTANTIATE_TEST_SUITE_P(GamePairs, TriggerPairTest,
                         ::testing::Values(PairCase{"KnifeAgainstKnife",
                                                    [](PhysicsFixture& f) -> GameObject& {
                                                        return f.Knife("A", {-2, 0.6F, 0});
                                                    },
                                                    [](PhysicsFixture& f) -> GameObject& {
                                                        return f.Knife("B", {0, 0.6F, 0});
                                                    },
                                                    {3, 0, 0}},
                                           PairCase{"KnifeAgainstBody",
                                                    [](PhysicsFixture& f) -> GameObject& {
                                                        return f.Knife("A", {-2, 0.6F, 0});
                                                    },
                                                    [](PhysicsFixture& f) -> GameObject& {
                                                        return f.Character("B", {0, 0, 0});
                                                    },
                                                    {3, 0, 0}},
                                           PairCase{"KnifeAgainstObstacle",
                                                    [](PhysicsFixture& f) -> GameObject& {
                                                        return f.Knife("A", {-2, 0.6F, 0});
                                                    },
                                                    [](PhysicsFixture& f) -> GameObject& {
                                                        return f.StaticBox("B", {0, 0.5F, 0}, {1, 1, 1});
                                                    },
                                                    {3, 0, 0}},
                                           PairCase{
                                               "PickupSphereAgainstLyingKnife",
                                               [](PhysicsFixture& f) -> GameObject& {
                                                   GameObject& o = f.Object("A", {-2, 0, 0});
                                                   f.Body(o, true, false);
                                                   f.Sphere(o, 0.5F, true);
                                                   f.Listen(o);
                                                   return o;
                                               },
                                               [](PhysicsFixture& f) -> GameObject& {
                                                   return f.DynamicBox("B", {0, 0.05F, 0}, {0.5F, 0.02F, 0.1F}, false);
                                               },
                                               {3, 0, 0}},
                                           PairCase{"FallingKnifeIntoRiver",
                                                    [](PhysicsFixture& f) -> GameObject& {
                                                        return f.DynamicBox("A", {0, 3, 0}, {0.5F, 0.02F, 0.1F});
                                                    },
                                                    [](PhysicsFixture& f) -> GameObject& {
                                                        return f.StaticBox("B", {0, 0, 0}, {4, 1, 4}, true);
                                                    },
                                                    {0, 0, 0}}),
                         [](const ::testing::TestParamInfo<PairCase>& p) { return std::string(p.param.name); });

using TriggerTest = PhysicsFixture;

TEST_F(TriggerTest, PairsThatNeedNoNotificationStayQuiet) {
    // Two solid kinematic bodies, a solid kinematic body in a static one, two static colliders.
    GameObject& a = Character("A", {0, 0, 0});
    Character("B", {0.2F, 0, 0});
    StaticBox("Wall", {0.3F, 1, 0}, {1, 2, 1});
    StaticBox("Pool", {5, 1, 0}, {2, 2, 2}, true);
    StaticBox("Rock", {5, 1, 0}, {1, 1, 1});
    Walk(a, {0.5F, 0, 0}, 30);
    EXPECT_TRUE(notes.empty()) << notes.front().self << " heard " << notes.front().kind << " " << notes.front().other;
}

TEST_F(TriggerTest, WithinAStepEntersComeBeforeStaysAndStaysBeforeExits) {
    GameObject& a = Knife("A", {0, 0.6F, 0});
    Knife("B", {0.05F, 0.6F, 0});
    Knife("C", {5, 0.6F, 0});
    rt.Frames(2);
    notes.clear();
    // One step: A leaves B and meets C.
    a.Transform().SetPosition({5.05F, 0.6F, 0});
    rt.Frames(1);
    std::vector<std::string> kinds;
    for (const Note& n : notes) {
        if (n.self == "A") kinds.push_back(n.kind + n.other);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"enterC", "stayC", "exitB"}));
}

TEST_F(TriggerTest, StreamsOfAColliderCarryTheOtherCollider) {
    GameObject& a = Knife("A", {-1, 0.6F, 0});
    GameObject& b = Knife("B", {0, 0.6F, 0});
    auto* blade = b.Transform().GetChild(0)->Owner().GetComponent<Engine::BoxCollider>();
    std::vector<std::string> seen;
    Engine::CompositeDisposable subs;
    subs.Add(blade->TriggerEnters().Subscribe(
        [&](Engine::Collider* o) { seen.push_back("enter " + o->gameObject().Name()); }));
    subs.Add(blade->TriggerExits().Subscribe(
        [&](Engine::Collider* o) { seen.push_back("exit " + o->gameObject().Name()); }));
    int stays = 0;
    subs.Add(blade->TriggerStays()
                 .Where([](Engine::Collider* o) { return o->gameObject().Name() == "A"; })
                 .Subscribe([&](Engine::Collider*) { ++stays; }));
    Walk(a, {3, 0, 0}, 60);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter A", "exit A"}));
    EXPECT_GT(stays, 0);
    EXPECT_EQ(stays, Count(notes, "B", "stay"));
}

TEST_F(TriggerTest, DisablingAColliderEndsItsOverlapsAndEnablingStartsThemAgain) {
    Knife("A", {0, 0.6F, 0});
    GameObject& b = Knife("B", {0.1F, 0.6F, 0});
    auto* blade = b.Transform().GetChild(0)->Owner().GetComponent<Engine::BoxCollider>();
    rt.Frames(3);
    blade->SetEnabled(false);
    rt.Frames(3);
    EXPECT_EQ(Heard(notes, "A", "B"), "enter stay exit");
    EXPECT_EQ(Heard(notes, "B", "A"), "enter stay exit");
    blade->SetEnabled(true);
    rt.Frames(2);
    EXPECT_EQ(Heard(notes, "A", "B"), "enter stay exit enter stay");
    b.SetActive(false);
    rt.Frames(2);
    EXPECT_EQ(Heard(notes, "A", "B"), "enter stay exit enter stay exit") << "deactivating the object disables it too";
}

TEST_F(TriggerTest, SwitchingATriggerToSolidEndsItsTriggerPairs) {
    GameObject& knife = Knife("A", {0, 0.6F, 0});
    StaticBox("Wall", {0, 0.5F, 0}, {1, 1, 1});
    rt.Frames(3);
    knife.Transform().GetChild(0)->Owner().GetComponent<Engine::BoxCollider>()->SetTrigger(false);
    rt.Frames(3);
    // A solid kinematic blade against a static wall is not a tracked pair.
    EXPECT_EQ(Heard(notes, "A", "Wall"), "enter stay exit");
    EXPECT_EQ(Heard(notes, "Wall", "A"), "enter stay exit");
}

TEST_F(TriggerTest, DestroyingAnObjectMidOverlapEndsItsPairsSilently) {
    GameObject& a = Knife("A", {0, 0.6F, 0});
    GameObject& b = Knife("B", {0.1F, 0.6F, 0});
    rt.Frames(3);
    const Engine::ObjectHandle h = b.Handle();
    World().Destroy(b);
    rt.Frames(1);  // B goes at the end of this frame
    const std::size_t before = notes.size();
    rt.Frames(5);
    EXPECT_FALSE(h);
    EXPECT_EQ(notes.size(), before) << "no exit and nothing else for a destroyed object";
    EXPECT_EQ(Heard(notes, "A", "B"), "enter stay");
    // A new object in the same place is a new pair.
    Knife("C", {0.1F, 0.6F, 0});
    rt.Frames(1);
    EXPECT_EQ(Heard(notes, "A", "C"), "enter stay");
    (void)a;
}

TEST_F(TriggerTest, AHandlerThatDestroysTheOtherObjectStopsItsNotificationsAtOnce) {
    GameObject& sphere = Object("Sphere", {0, 0, 0});
    Body(sphere, true, false);
    auto& pickup = Sphere(sphere, 1.0F, true);
    Listen(sphere);
    GameObject& k1 = DynamicBox("K1", {0.2F, 0.05F, 0}, {0.3F, 0.02F, 0.1F}, false);
    GameObject& k2 = DynamicBox("K2", {-0.2F, 0.05F, 0}, {0.3F, 0.02F, 0.1F}, false);
    int taken = 0;
    auto sub = pickup.TriggerStays().Subscribe([&](Engine::Collider* o) {
        ++taken;
        World().Destroy(o->gameObject());
    });
    rt.Frames(4);
    sub.Dispose();
    EXPECT_EQ(taken, 2) << "each lying object is taken once";
    EXPECT_EQ(Count(notes, "K1", "stay") + Count(notes, "K2", "stay"), 0) << "the destroyed side hears no stay";
    (void)k1;
    (void)k2;
}

TEST_F(TriggerTest, AChildColliderReportsToItsBodysObjectAndBelongsToIt) {
    GameObject& root = Object("Root", {0, 0.6F, 0});
    auto& rb = Body(root, true, false);
    GameObject& mid = Object("Mid", {0, 0.6F, 0}, &root);
    GameObject& leaf = Object("Leaf", {0, 0.6F, 0}, &mid);
    auto& box = Box(leaf, {0.5F, 0.5F, 0.5F}, true);
    Listen(root);
    Listen(leaf);
    Knife("K", {0.1F, 0.6F, 0});
    rt.Frames(2);
    EXPECT_EQ(box.AttachedRigidbody(), &rb);
    EXPECT_EQ(Heard(notes, "Root", "K"), "enter stay");
    EXPECT_EQ(Heard(notes, "Leaf", "K"), "enter stay");
    // Moved under an object with no body, the collider is static.
    GameObject& shelf = Object("Shelf", {0, 0.6F, 0});
    leaf.Transform().SetParent(&shelf.Transform());
    rt.Frames(1);
    EXPECT_EQ(box.AttachedRigidbody(), nullptr);
}

TEST_F(TriggerTest, LayersThatTheMatrixSeparatesNeverMeetUntilOneChangesLayer) {
    Engine::PhysicsSettings s;
    s.SetCollides(3, 4, false);
    std::vector<Note> heard;
    TestSupport::HeadlessRuntime local({}, {.Rendering = true, .Physics = true, .PhysicsLayers = s});
    auto make = [&](const std::string& name, float x, int layer) -> GameObject& {
        GameObject& o = local.World().CreateObject(name);
        o.Transform().SetPosition({x, 0, 0});
        o.SetLayer(layer);
        o.AddComponent<Engine::Rigidbody>().SetKinematic(true);
        o.AddComponent<Engine::SphereCollider>().SetTrigger(true);
        o.AddComponent<Journal>(&heard);
        return o;
    };
    make("A", 0, 3);
    GameObject& b = make("B", 0.2F, 4);
    local.Frames(3);
    EXPECT_TRUE(heard.empty());
    b.SetLayer(5);
    local.Frames(2);
    EXPECT_EQ(Heard(heard, "A", "B"), "enter stay");
}

}  // namespace

namespace {

// Rings of knives as the game builds them: knives are kinematic bodies under a container
// that follows its owner. They move as one group, so a ring's own knives never meet.
struct RingTest : PhysicsFixture {
    GameObject& Ring(const std::string& name, Vector3 centre, int knives, float radius) {
        GameObject& owner = Object(name, centre);
        GameObject& container = Object(name + "Knives", centre, &owner);
        for (int i = 0; i < knives; ++i) {
            const float a = 6.2831853F * static_cast<float>(i) / static_cast<float>(knives);
            GameObject& knife = Object(name + std::to_string(i),
                                       centre + Vector3{radius * std::sin(a), 0.6F, radius * std::cos(a)}, &container);
            Body(knife, true, false);
            GameObject& blade = Object(knife.Name(), knife.Transform().Position(), &knife);
            Box(blade, {0.3F, 0.05F, 0.3F}, true);
            Listen(knife);
        }
        return owner;
    }
    int Entered(const std::string& prefix, const std::string& other) {
        int n = 0;
        for (const Note& note : notes) {
            n += note.kind == "enter" && note.self.rfind(prefix, 0) == 0 && note.other.rfind(other, 0) == 0 ? 1 : 0;
        }
        return n;
    }
};

TEST_F(RingTest, KnivesOfOneRingMeetOthersButNeverEachOther) {
    GameObject& a = Ring("A", {-3, 0, 0}, 8, 0.3F);  // tight: neighbours overlap
    Ring("B", {3, 0, 0}, 4, 0.6F);
    StaticBox("Wall", {0, 0.5F, 6}, {1, 1, 1});
    rt.Frames(3);
    EXPECT_EQ(Entered("A", "A"), 0) << "one ring's knives do not meet each other";
    Walk(a, {3, 0, 0}, 120);  // A's ring sweeps through B's
    EXPECT_GT(Entered("A", "B"), 0);
    EXPECT_EQ(Entered("A", "B"), Entered("B", "A")) << "each meeting reaches both knives";
    EXPECT_EQ(Entered("A", "A"), 0);
    // The group follows the owner: moving it away ends every overlap.
    a.Transform().SetPosition({0, 0, 6});
    rt.Frames(2);
    EXPECT_GT(Entered("A", "Wall"), 0);
    int exits = 0;
    for (const Note& n : notes) exits += n.kind == "exit" && n.self.rfind("B", 0) == 0 ? 1 : 0;
    EXPECT_EQ(exits, Entered("B", "A"));
}

TEST_F(RingTest, AKnifeKnockedOutOfTheRingMeetsItsOldRing) {
    GameObject& a = Ring("A", {0, 0, 0}, 6, 0.3F);
    rt.Frames(2);
    GameObject& knife = a.Transform().GetChild(0)->GetChild(0)->Owner();
    knife.Transform().SetParent(nullptr);
    knife.Transform().GetChild(0)->Owner().GetComponent<Engine::BoxCollider>()->SetTrigger(false);
    auto* rb = knife.GetComponent<Engine::Rigidbody>();
    rb->SetKinematic(false);
    rb->SetUseGravity(false);
    rt.Frames(2);
    EXPECT_GT(Entered("A", knife.Name()), 0) << "out of the group, it is a body like any other";
}

}  // namespace
