#include <gtest/gtest.h>

#include <string>

#include "BtTestSupport.h"
#include "platform/base/Errors.h"
#include "platform/bt/BehaviourTree.h"
#include "platform/bt/BehaviourTreeLibrary.h"
#include "platform/scene/GameObject.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessRuntime.h"

namespace {

using Engine::BehaviourTree;
using Engine::NodeStatus;
using Engine::VariableType;

constexpr const char* kBotTree = R"(<root BTCPP_format="4">
  <BehaviorTree ID="Bot">
    <ReactiveFallback>
      <ReactiveSequence>
        <CheckBool key="{AttackPlayer}"/>
        <Leaf id="chase" answers="R"/>
      </ReactiveSequence>
      <ReactiveSequence>
        <CompareFloat key="{CurrentSpeed}" op="&gt;" value="2"/>
        <Leaf id="sprint" answers="R"/>
      </ReactiveSequence>
      <Leaf id="wander" answers="R" _skipIf="Aggression &gt; 5"/>
    </ReactiveFallback>
  </BehaviorTree>
</root>)";

class BehaviourTreeTest : public ::testing::Test {
protected:
    BehaviourTreeTest() : library(*rt.modules.BehaviourTrees) {
        BtTest::RegisterLeaf(library.Nodes(), &journal);
        library.AddFromText("Bot.xml", kBotTree);
    }
    // A bot with the starting values its template would give.
    BehaviourTree& NewBot() {
        auto& bt = rt.World().CreateObject("Bot").AddComponent<BehaviourTree>();
        bt.UseTree("Bot.xml");
        bt.SetVariable("CurrentSpeed", 1.6F);
        bt.SetVariable("Aggression", 0.5F);
        bt.SetVariable("AttackPlayer", false);
        return bt;
    }

    BtTest::Journal journal;  // outlives the runtime, whose shutdown halts running trees
    TestSupport::HeadlessRuntime rt{{}, {.Rendering = true, .BehaviourTrees = true}};
    Engine::BehaviourTreeLibrary& library;
};

TEST_F(BehaviourTreeTest, InstallBindsTheLibraryAndMakesItReachableForItsComponents) {
    EXPECT_EQ(&rt.World().GetSystem<Engine::BehaviourTreeLibrary>(), &library);
    EXPECT_EQ(&rt.runtime.AppScope().Resolve<Engine::BehaviourTreeLibrary>(), &library);
    EXPECT_EQ(library.Folder(), rt.runtime.Options().assetsDir + "/bots");
    EXPECT_NE(rt.runtime.Components().Find("BehaviourTree"), nullptr);
}

TEST_F(BehaviourTreeTest, TemplatesShareOneTreeWithTheirOwnStartingValues) {
    auto& templates = rt.runtime.Templates();
    templates.AddFromText("Calm", R"({"components": [{"type": "BehaviourTree", "tree": "Bot.xml",
        "floats": {"Aggression": 0.5, "CurrentSpeed": 1.6}, "bools": {"AttackPlayer": false}}]})");
    templates.AddFromText("Blank", R"({"components": [{"type": "BehaviourTree", "tree": "Bot.xml"}]})");
    templates.AddFromText("Fierce", R"({"components": [{"type": "BehaviourTree", "tree": "Bot.xml",
        "floats": {"Aggression": 0.9, "CurrentSpeed": 3}, "bools": {"AttackPlayer": true}}]})");
    auto& calm = *templates.Instantiate("Calm").GetComponent<BehaviourTree>();
    auto& fierce = *templates.Instantiate("Fierce").GetComponent<BehaviourTree>();
    auto& blank = *templates.Instantiate("Blank").GetComponent<BehaviourTree>();
    EXPECT_EQ(&calm.Instance()->Tree(), &fierce.Instance()->Tree()) << "one parsed tree";
    EXPECT_FLOAT_EQ(calm.GetFloat("Aggression"), 0.5F);
    EXPECT_FALSE(calm.GetBool("AttackPlayer"));
    const Engine::Blackboard& nothing = blank.Variables();
    EXPECT_FALSE(nothing.IsSet(nothing.Find("Aggression"))) << "the file gives no starting values";
    EXPECT_FLOAT_EQ(fierce.GetFloat("Aggression"), 0.9F);
    EXPECT_FLOAT_EQ(fierce.GetFloat("CurrentSpeed"), 3.0F);
    EXPECT_TRUE(fierce.GetBool("AttackPlayer"));
    rt.Frames(1);
    EXPECT_EQ(journal.Text(), "wander> chase>") << "the blank bot's checks fail, and so does its wander's _skipIf";
    EXPECT_EQ(blank.LastStatus(), NodeStatus::Failure);
}

struct TemplateErrorCase {
    const char* name;
    const char* component;
    const char* message;
};

std::ostream& operator<<(std::ostream& os, const TemplateErrorCase& c) { return os << c.name; }

class BehaviourTreeTemplateErrors : public BehaviourTreeTest,
                                    public ::testing::WithParamInterface<TemplateErrorCase> {};

TEST_P(BehaviourTreeTemplateErrors, NameTheTemplateAndTheField) {
    const TemplateErrorCase& c = GetParam();
    auto& templates = rt.runtime.Templates();
    try {
        templates.AddFromText("Bad",
                              std::string(R"({"components": [{"type": "BehaviourTree", )") + c.component + "}]}");
        (void)templates.Instantiate("Bad");
        FAIL() << "no error";
    } catch (const Engine::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, BehaviourTreeTemplateErrors,
    ::testing::Values(
        TemplateErrorCase{"NoTree", R"("floats": {})", "Bad.json: object 'components[0]': field 'tree': is required"},
        TemplateErrorCase{"UnknownVariable", R"("tree": "Bot.xml", "floats": {"Agression": 1})",
                          "Bad.json: object 'components[0].floats': field 'Agression': the tree 'Bot.xml' has no "
                          "variable 'Agression'"},
        TemplateErrorCase{"WrongType", R"("tree": "Bot.xml", "bools": {"CurrentSpeed": true})",
                          "field 'CurrentSpeed': 'CurrentSpeed' is a float in the tree 'Bot.xml'"},
        TemplateErrorCase{"StringForAFloat", R"("tree": "Bot.xml", "strings": {"Aggression": "high"})",
                          "field 'Aggression': 'Aggression' is a float in the tree 'Bot.xml'"},
        TemplateErrorCase{"NotANumber", R"("tree": "Bot.xml", "floats": {"Aggression": "high"})",
                          "field 'Aggression': expected a number"},
        TemplateErrorCase{"MissingFile", R"("tree": "Nope.xml")", "/bots/Nope.xml: cannot be read"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(BehaviourTreeTest, SettingVariablesSwitchesTheReactiveBranchesOnTheNextFrame) {
    BehaviourTree& bot = NewBot();
    const Engine::BlackboardKey attack = bot.Key("AttackPlayer", VariableType::Bool);
    rt.Frames(2);
    EXPECT_EQ(journal.Text(), "wander> wander.");
    journal.Clear();

    bot.SetVariable("CurrentSpeed", 2.5F);
    rt.Frames(1);
    EXPECT_EQ(journal.Text(), "sprint> wander!");
    journal.Clear();

    bot.SetVariable(attack, true);
    rt.Frames(1);
    EXPECT_EQ(journal.Text(), "chase> sprint!");
    journal.Clear();

    bot.SetVariable(attack, false);
    bot.SetVariable("CurrentSpeed", 1.6);
    rt.Frames(1);
    EXPECT_EQ(journal.Text(), "chase! wander>");
    EXPECT_EQ(bot.LastStatus(), NodeStatus::Running);
}

TEST_F(BehaviourTreeTest, VariablesByNameAreTypedAndNewNamesAreKept) {
    BehaviourTree& bot = NewBot();
    bot.SetVariable("PlayerKnivesPercent", 22.5F);
    EXPECT_FLOAT_EQ(bot.GetFloat("PlayerKnivesPercent"), 22.5F) << "a name the tree does not use is kept";
    bot.SetVariable("Target", Engine::Vector3{1, 0, 2});
    EXPECT_EQ(bot.GetVector3("Target"), (Engine::Vector3{1, 0, 2}));
    EXPECT_THROW(bot.SetVariable("AttackPlayer", 1.0F), Engine::ArgumentError);
    EXPECT_THROW(bot.SetVariable("CurrentSpeed", true), Engine::ArgumentError);
    EXPECT_THROW((void)bot.GetBool("CurrentSpeed"), Engine::ArgumentError);
    EXPECT_THROW((void)bot.GetFloat("Nothing"), Engine::ArgumentError);
    EXPECT_THROW(bot.SetVariable(bot.Key("AttackPlayer", VariableType::Bool), 2.0F), Engine::ArgumentError);
}

TEST_F(BehaviourTreeTest, VariablesSetBeforeTheTreeCarryOverIntoIt) {
    auto& bt = rt.World().CreateObject("Early").AddComponent<BehaviourTree>();
    bt.SetVariable("CurrentSpeed", 2.5F);
    bt.SetVariable("Aggression", 0.5F);
    bt.SetVariable("Mood", true);
    rt.Frames(1);
    EXPECT_EQ(bt.LastStatus(), NodeStatus::Idle) << "no tree, nothing ticks";
    bt.UseTree("Bot.xml");
    EXPECT_FLOAT_EQ(bt.GetFloat("CurrentSpeed"), 2.5F);
    EXPECT_TRUE(bt.GetBool("Mood"));
    rt.Frames(1);
    EXPECT_EQ(journal.Text(), "sprint>");

    auto& clash = rt.World().CreateObject("Clash").AddComponent<BehaviourTree>();
    clash.SetVariable("AttackPlayer", 1.0F);
    EXPECT_THROW(clash.UseTree("Bot.xml"), Engine::ArgumentError);
}

TEST_F(BehaviourTreeTest, DisablingHaltsTheRunningActionsAndEnablingStartsAfresh) {
    BehaviourTree& bot = NewBot();
    rt.Frames(2);
    bot.SetEnabled(false);
    rt.Frames(2);
    EXPECT_EQ(bot.LastStatus(), NodeStatus::Idle);
    bot.SetEnabled(true);
    rt.Frames(1);
    EXPECT_EQ(journal.Text(), "wander> wander. wander! wander>");
}

TEST_F(BehaviourTreeTest, AnActionMayDisableItsOwnTreeButNotReplaceIt) {
    library.Nodes().RegisterSimple("Faint", [](Engine::BtContext& c) {
        auto* bt = c.Owner().GetComponent<BehaviourTree>();
        if (c.Variables().GetBool(c.Variables().Find("Faint"))) bt->SetEnabled(false);
        if (c.Variables().GetBool(c.Variables().Find("Swap"))) bt->UseTree("Bot.xml");
        return NodeStatus::Running;
    });
    library.AddFromText("Faint.xml", BtTest::TreeFile(R"(
        <Sequence>
          <SetBool key="{Faint}" value="{Faint}"/><SetBool key="{Swap}" value="{Swap}"/>
          <Parallel success_count="1"><Leaf id="w" answers="R"/><Faint/></Parallel>
        </Sequence>)"));
    auto& bt = rt.World().CreateObject("Fainter").AddComponent<BehaviourTree>();
    bt.UseTree("Faint.xml");
    bt.SetVariable("Faint", false);
    bt.SetVariable("Swap", false);
    rt.Frames(1);
    bt.SetVariable("Faint", true);
    rt.Frames(1);
    EXPECT_FALSE(bt.Enabled());
    EXPECT_EQ(journal.Text(), "w> w. w!") << "halted once its tick was over";
    bt.SetVariable("Faint", false);
    bt.SetEnabled(true);
    rt.Frames(1);
    EXPECT_EQ(journal.Text(), "w> w. w! w>") << "a fresh start after the halt";

    bt.SetVariable("Swap", true);
    EXPECT_THROW(bt.Update(), Engine::AssertionError);
    bt.SetVariable("Swap", false);
    EXPECT_NO_THROW(bt.Update()) << "the tree is still usable";
}

struct TimeScaleCase {
    const char* name;
    float scale;
    double frozenSeconds;  // real time spent at time scale 0 first
    double realSeconds;    // real time the 0.5 s sleep should then take
};

std::ostream& operator<<(std::ostream& os, const TimeScaleCase& c) { return os << c.name; }

class BehaviourTreeTimeScale : public BehaviourTreeTest, public ::testing::WithParamInterface<TimeScaleCase> {};

TEST_P(BehaviourTreeTimeScale, TheTreeAgesOnGameTimeOnly) {
    const TimeScaleCase& c = GetParam();
    library.AddFromText("Nap.xml", BtTest::TreeFile(R"(
        <Parallel success_count="1">
          <Leaf id="t" answers="R"/>
          <Sequence><Sleep msec="500"/><SetBool key="{Done}" value="true"/></Sequence>
        </Parallel>)"));
    auto& bt = rt.World().CreateObject("Napper").AddComponent<BehaviourTree>();
    bt.UseTree("Nap.xml");
    rt.Frames(1);
    const double treeStart = bt.Instance()->Time();

    rt.Time().SetTimeScale(0.0F);
    rt.RunFor(c.frozenSeconds);
    EXPECT_EQ(journal.Text(), "t>") << "no ticks at time scale 0";
    EXPECT_EQ(bt.Instance()->Time(), treeStart);

    rt.Time().SetTimeScale(c.scale);
    const double realStart = rt.Time().RealTime();
    while (!bt.GetBool("Done") && rt.Time().RealTime() - realStart < 10.0) rt.Frames(1);
    EXPECT_NEAR(rt.Time().RealTime() - realStart, c.realSeconds, 1.5 / 60.0);
    EXPECT_NEAR(bt.Instance()->Time() - treeStart, 0.5, 1.5 / 60.0 * c.scale);
}

INSTANTIATE_TEST_SUITE_P(Scales, BehaviourTreeTimeScale,
                         ::testing::Values(TimeScaleCase{"Normal", 1.0F, 0.0, 0.5},
                                           TimeScaleCase{"FrozenFirst", 1.0F, 2.0, 0.5},
                                           TimeScaleCase{"HalfSpeed", 0.5F, 0.0, 1.0},
                                           TimeScaleCase{"DoubleSpeed", 2.0F, 1.0, 0.25}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(BehaviourTreeTicks, ASteadyTreeTicksWithoutAllocating) {
    Engine::BtNodeRegistry registry;
    BtTest::RegisterLeaf(registry, nullptr);
    auto tree = Engine::BtTreeParser(registry).ParseText(BtTest::TreeFile(R"(
        <ReactiveFallback>
          <ReactiveSequence>
            <CheckBool key="{Alarm}"/>
            <Parallel success_count="1">
              <Timeout msec="300"><Leaf id="flee" answers="R"/></Timeout>
              <Repeat num_cycles="-1"><Sequence><Leaf id="look" answers="S"/><Sleep msec="50"/></Sequence></Repeat>
            </Parallel>
          </ReactiveSequence>
          <WhileDoElse>
            <CompareFloat key="{Speed}" op="&gt;=" value="{Limit}"/>
            <RetryUntilSuccessful num_attempts="-1"><Leaf id="run" answers="RRF"/></RetryUntilSuccessful>
            <Delay delay_msec="100"><SetFloat key="{Speed}" value="3"/></Delay>
          </WhileDoElse>
        </ReactiveFallback>)"),
                                                         "steady.xml");
    Engine::BtTreeInstance instance(tree, nullptr);
    Engine::Blackboard& vars = instance.Variables();
    const Engine::BlackboardKey alarm = vars.Find("Alarm");
    const Engine::BlackboardKey speed = vars.Find("Speed");
    vars.Set(vars.Find("Limit"), 2.0F);
    for (int i = 0; i < 30; ++i) instance.Tick(1.0F / 60.0F);

    TestSupport::AllocationScope scope;
    int running = 0;
    for (int frame = 0; frame < 600; ++frame) {
        if (frame % 45 == 0) vars.Set(alarm, !vars.GetBool(alarm));
        if (frame % 70 == 0) vars.Set(speed, 0.0F);
        running += instance.Tick(1.0F / 60.0F) == NodeStatus::Running ? 1 : 0;
    }
    EXPECT_EQ(scope.Count(), 0U);
    EXPECT_GT(running, 0) << "the tree did work while it was measured";
}

// The nodes and conditions of the format's standard set tick without allocating too.
TEST(BehaviourTreeTicks, TheStandardSetTicksWithoutAllocating) {
    Engine::BtNodeRegistry registry;
    BtTest::RegisterLeaf(registry, nullptr);
    auto tree = Engine::BtTreeParser(registry).ParseText(BtTest::TreeFile(R"(
        <ReactiveSequence>
          <Script code="n += 1; phase := n &gt; 20 ? 2 : 1; mood := 'calm'"/>
          <Leaf id="guard" _skipIf="!alarm" _onSuccess="seen := seen + 1"/>
          <ParallelAll max_failures="2">
            <Switch2 variable="{phase}" case_1="1" case_2="2">
              <LoopDouble queue="1;2;3" value="{x}"><Script code="sum += x"/></LoopDouble>
              <SetBlackboard value="{sum}" output_key="{copy}"/>
              <Leaf id="other"/>
            </Switch2>
            <TryCatch><Leaf id="try" answers="SF" _while="n &lt; 1000"/><Leaf id="catch"/></TryCatch>
            <WasEntryUpdated entry="{copy}"/>
          </ParallelAll>
        </ReactiveSequence>)"),
                                                         "standard.xml");
    Engine::BtTreeInstance instance(tree, nullptr);
    Engine::Blackboard& vars = instance.Variables();
    for (const char* name : {"n", "sum", "seen"}) vars.Set(vars.Find(name), 0.0F);
    const Engine::BlackboardKey alarm = vars.Find("alarm");
    vars.Set(alarm, false);
    for (int i = 0; i < 30; ++i) instance.Tick(1.0F / 60.0F);

    TestSupport::AllocationScope scope;
    int finished = 0;
    for (int frame = 0; frame < 600; ++frame) {
        if (frame % 40 == 0) vars.Set(alarm, !vars.GetBool(alarm));
        finished += instance.Tick(1.0F / 60.0F) != NodeStatus::Running ? 1 : 0;
    }
    EXPECT_EQ(scope.Count(), 0U);
    EXPECT_GT(finished, 0) << "the tree did work while it was measured";
    EXPECT_GT(vars.GetFloat(vars.Find("seen")), 0.0F) << "the guard ran";
}

}  // namespace
