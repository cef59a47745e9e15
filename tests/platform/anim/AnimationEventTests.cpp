#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimRig.h"
#include "platform/base/Log.h"

namespace {

using AnimTest::EventCounter;

class AnimationEvents : public AnimTest::Rig {};

TEST_F(AnimationEvents, FireOncePerPassWhateverTheFrameSteps) {
    struct Case {
        const char* name;
        bool loop;
        float eventTime;
        float step;
        int steps;
        int expected;
    };
    const Case cases[] = {
        {"small frames over two loops", true, 0.25F, 1.0F / 60.0F, 120, 2},
        {"one step over three loops", true, 0.25F, 3.2F, 1, 3},
        {"steps ending exactly on the event", true, 0.25F, 0.25F, 8, 2},
        {"event at the start of each pass", true, 0.0F, 0.1F, 21, 3},
        {"event at the end of each pass", true, 1.0F, 0.5F, 4, 2},
        {"event at the end of a clip that holds", false, 1.0F, 0.3F, 10, 1},
        {"one long step over a clip that holds", false, 0.5F, 10.0F, 1, 1},
        {"event at the start of a clip that holds", false, 0.0F, 0.2F, 10, 1},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string clip = "Clip" + std::to_string(index++);
        Clip(clip, std::string(R"({"length": 1, "loop": )") + (c.loop ? "true" : "false") +
                       R"(, "events": [{"time": )" + std::to_string(c.eventTime) + R"(, "name": "Beat"}]})");
        Engine::Animator& a = PlayClip(clip);
        auto& counter = body->AddComponent<EventCounter>();
        for (int i = 0; i < c.steps; ++i) a.Advance(c.step);
        EXPECT_EQ(counter.Count, c.expected);
        rt.World().Destroy(a);
        rt.World().Destroy(counter);
        rt.Frames(1);
    }
}

TEST_F(AnimationEvents, ComeFromTheClipsABlendActuallyPlays) {
    Clip("Idle", R"({"length": 1, "loop": true, "events": [{"time": 0.5, "name": "IdleBeat"}]})");
    Clip("Walk", R"({"length": 0.5, "loop": true, "events": [{"time": 0.25, "name": "Beat"}]})");
    Engine::Animator& a = Animate(R"({"parameters": [{"name": "Speed", "type": "float"}],
        "layers": [{"name": "Base", "states": [{"name": "Move", "blend": "Speed",
            "motions": [{"clip": "Idle", "threshold": 0}, {"clip": "Walk", "threshold": 1}]}]}]})");
    auto& counter = body->AddComponent<EventCounter>(std::vector<std::string>{"Beat", "IdleBeat"});
    struct Case {
        float speed;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {0.0F, {"IdleBeat@0.500000"}},
        {0.5F, {"IdleBeat@0.500000", "Beat@0.250000"}},
        {1.0F, {"Beat@0.250000"}},
    };
    for (const Case& c : cases) {
        a.SetFloat("Speed", c.speed);
        counter.Heard.clear();
        // One pass through the state, whatever length the blend gives it.
        const double start = a.NormalizedTime();
        while (a.NormalizedTime() < start + 1.0) a.Advance(1.0F / 120.0F);
        EXPECT_EQ(counter.Heard, c.heard) << "Speed " << c.speed;
    }
}

// A character with a controller on its root and the animated model one level below it.
class Dispatch : public AnimTest::Rig {
protected:
    Dispatch() {
        Clip("Strike", R"({"length": 0.5, "events": [{"time": 0.2, "name": "KnifeBeat", "int": 7}]})");
        character = &rt.World().CreateObject("Character");
        model = &rt.World().CreateObject("Model", character);
        animator = &model->AddComponent<Engine::Animator>();
        animator->SetController(&anim.Library().AddControllerFromText(
            "Strike", R"({"layers": [{"name": "Base", "states": [{"name": "Strike", "clip": "Strike"}]}]})"));
    }
    Engine::GameObject* character = nullptr;
    Engine::GameObject* model = nullptr;
    Engine::Animator* animator = nullptr;
};

TEST_F(Dispatch, GoesToTheNearestObjectThatAnswers) {
    struct Case {
        const char* name;
        bool modelAnswers;   // a receiver on the animator's object that answers "KnifeBeat"
        bool modelOther;     // a receiver there that answers something else
        bool modelDisabled;  // the answering receiver there is switched off
        int modelHeard;
        int characterHeard;
    };
    const Case cases[] = {
        {"own object", true, false, false, 1, 0},
        {"own object answers something else", false, true, false, 0, 1},
        {"own receiver switched off", true, false, true, 0, 1},
        {"nothing on the own object", false, false, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventCounter* own = nullptr;
        EventCounter* other = nullptr;
        if (c.modelAnswers) own = &model->AddComponent<EventCounter>(std::vector<std::string>{"KnifeBeat"});
        if (c.modelOther) other = &model->AddComponent<EventCounter>(std::vector<std::string>{"HitEnd"});
        if (own != nullptr && c.modelDisabled) own->SetEnabled(false);
        auto& parent = character->AddComponent<EventCounter>(std::vector<std::string>{"KnifeBeat"});
        animator->Play("Strike");
        animator->Advance(0.3F);
        EXPECT_EQ(own != nullptr ? own->Count : 0, c.modelHeard);
        EXPECT_EQ(parent.Count, c.characterHeard);
        if (c.characterHeard > 0) {
            EXPECT_EQ(parent.Heard, (std::vector<std::string>{"KnifeBeat@0.200000"}));
        }
        for (Engine::Component* comp : {static_cast<Engine::Component*>(own), static_cast<Engine::Component*>(other),
                                        static_cast<Engine::Component*>(&parent)}) {
            if (comp != nullptr) rt.World().Destroy(*comp);
        }
        rt.Frames(1);
    }
}

TEST_F(Dispatch, PassesTheEventsParameters) {
    struct IntReader : Engine::Component, Engine::IAnimationEventReceiver {
        IntReader() {
            table.On("KnifeBeat", [this](const Engine::AnimationEvent& e) { value = e.IntParameter; });
        }
        const Engine::AnimationEventTable& AnimationEvents() const override { return table; }
        Engine::AnimationEventTable table;
        int value = 0;
    };
    auto& reader = character->AddComponent<IntReader>();
    animator->Advance(0.3F);
    EXPECT_EQ(reader.value, 7);
}

TEST_F(Dispatch, WarnsOnceAboutAnEventNobodyAnswers) {
    Engine::Log::BeginCapture();
    for (int pass = 0; pass < 3; ++pass) {
        animator->Play("Strike");
        animator->Advance(0.3F);
    }
    const std::string log = Engine::Log::EndCapture();
    const std::string expected = "animation event 'KnifeBeat' of clip 'Strike' on 'Character/Model' has no receiver";
    EXPECT_NE(log.find(expected), std::string::npos) << log;
    EXPECT_EQ(log.find(expected), log.rfind(expected)) << log;
}

// The strike of a path-walking enemy: a bool starts it, its clip's last moment calls HitEnd,
// whose handler clears the bool so the body goes back to walking.
class HitRelay : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    HitRelay() {
        _table.On("HitEnd", [this] { HitEnd(); });
    }
    void Start() override { _hitFlag = GetAnimator().ParameterId("HitFlag"); }
    [[nodiscard]] const Engine::AnimationEventTable& AnimationEvents() const override { return _table; }
    int Ends = 0;

private:
    Engine::Animator& GetAnimator() const { return *gameObject().GetComponent<Engine::Animator>(); }
    void HitEnd() {
        ++Ends;
        GetAnimator().SetBool(_hitFlag, false);
    }
    Engine::AnimationEventTable _table;
    int _hitFlag = -1;
};

TEST_F(AnimationEvents, HitEndClearsTheFlagThatStartedTheStrike) {
    Clip("Walk", AnimTest::PoseClip(20, 0, true));
    Clip("Hit", R"({"length": 0.5, "tracks": [{"bone": "Hips/Arm", "keys": [
        {"time": 0, "euler": [0, 0, 0]}, {"time": 0.25, "euler": [80, 0, 0]}, {"time": 0.5, "euler": [0, 0, 0]}]}],
        "events": [{"time": 0.5, "name": "HitEnd"}]})");
    Engine::Animator& a = Animate(R"({"parameters": [{"name": "HitFlag", "type": "bool"}],
        "layers": [{"name": "Base", "default": "Walk",
            "states": [{"name": "Walk", "clip": "Walk"}, {"name": "Hit", "clip": "Hit"}],
            "transitions": [
                {"from": "*", "to": "Hit", "conditions": [{"parameter": "HitFlag", "is": true}], "duration": 0.05},
                {"from": "Hit", "to": "Walk", "conditions": [{"parameter": "HitFlag", "is": false}], "duration": 0.1}]}]})");
    auto& relay = body->AddComponent<HitRelay>();
    rt.Frames(5);
    EXPECT_EQ(a.CurrentStateName(), "Walk");

    for (int strike = 1; strike <= 2; ++strike) {
        a.SetBool("HitFlag", true);
        rt.Frames(10);
        EXPECT_EQ(a.CurrentStateName(), "Hit");
        EXPECT_GT(AnimTest::Pitch(*arm), 20.0F) << "mid-strike";
        rt.Frames(50);
        EXPECT_EQ(relay.Ends, strike);
        EXPECT_FALSE(a.GetBool("HitFlag"));
        EXPECT_EQ(a.CurrentStateName(), "Walk");
        EXPECT_FALSE(a.IsInTransition());
    }
}

TEST_F(AnimationEvents, AHandlerThatSwitchesItsAnimatorOffStopsItsStep) {
    // Two characters: the first one's handler switches its own animator off.
    Clip("Double",
         R"({"length": 1, "loop": true, "events": [{"time": 0.1, "name": "Beat"}, {"time": 0.2, "name": "Beat"}]})");
    struct Stopper : Engine::Component, Engine::IAnimationEventReceiver {
        Stopper() {
            table.On("Beat", [this] {
                ++heard;
                gameObject().GetComponent<Engine::Animator>()->SetEnabled(false);
            });
        }
        const Engine::AnimationEventTable& AnimationEvents() const override { return table; }
        Engine::AnimationEventTable table;
        int heard = 0;
    };
    Engine::Animator& first = PlayClip("Double");
    auto& stopper = body->AddComponent<Stopper>();
    Engine::GameObject& other = rt.World().CreateObject("Other");
    auto& second = other.AddComponent<Engine::Animator>();
    second.SetController(first.Controller());
    auto& counter = other.AddComponent<EventCounter>();
    rt.Time().SetTimeScale(20.0F);  // a third of a second per frame: both events in one step
    rt.Frames(2);
    EXPECT_EQ(stopper.heard, 1) << "the second event of the step is not delivered";
    EXPECT_FALSE(first.Enabled());
    EXPECT_EQ(anim.AnimatorCount(), 1U);
    rt.Frames(6);
    EXPECT_EQ(stopper.heard, 1);
    EXPECT_GE(counter.Count, 4) << "the other animator kept playing";
}

}  // namespace
