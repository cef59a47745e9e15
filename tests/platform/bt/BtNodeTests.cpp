#include <gtest/gtest.h>

#include <string>

#include "BtTestSupport.h"

namespace {

using Engine::NodeStatus;

struct NodeCase {
    const char* name;
    const char* body;
    const char* statuses;  // the root's answer to each tick, one letter per tick
    const char* journal;
};

std::ostream& operator<<(std::ostream& os, const NodeCase& c) { return os << c.name; }

class BtNodeSemantics : public ::testing::TestWithParam<NodeCase> {
protected:
    BtNodeSemantics() { BtTest::RegisterLeaf(registry, &journal); }
    Engine::BtNodeRegistry registry;
    BtTest::Journal journal;
};

TEST_P(BtNodeSemantics, TicksGiveTheExpectedAnswersAndCalls) {
    const NodeCase& c = GetParam();
    auto tree = Engine::BtTreeParser(registry).ParseText(BtTest::TreeFile(c.body), "case.xml");
    Engine::BtTreeInstance instance(tree, nullptr);
    std::string statuses;
    for (std::size_t i = 0; c.statuses[i] != '\0'; ++i) statuses += BtTest::Letter(instance.Tick(1.0F / 60.0F));
    EXPECT_EQ(statuses, c.statuses);
    EXPECT_EQ(journal.Text(), c.journal);
}

// Leaf answers: R running, S success, F failure, one per call, the last repeating.
// Journal: a> started, a. resumed while running, a! halted.
INSTANTIATE_TEST_SUITE_P(
    Nodes, BtNodeSemantics,
    ::testing::Values(
        NodeCase{"SequenceAllSucceed", R"(<Sequence><Leaf id="a"/><Leaf id="b"/></Sequence>)", "S", "a> b>"},
        NodeCase{"SequenceResumesAtTheRunningChild",
                 R"(<Sequence><Leaf id="a"/><Leaf id="b" answers="RS"/></Sequence>)", "RS", "a> b> b."},
        NodeCase{"SequenceStopsAtTheFirstFailure", R"(<Sequence><Leaf id="a" answers="F"/><Leaf id="b"/></Sequence>)",
                 "F", "a>"},
        NodeCase{"SequenceStartsOverAfterAFailure", R"(<Sequence><Leaf id="a"/><Leaf id="b" answers="FS"/></Sequence>)",
                 "FS", "a> b> a> b>"},
        NodeCase{"SequenceWithMemoryRetriesTheFailedChild",
                 R"(<SequenceWithMemory><Leaf id="a"/><Leaf id="b" answers="FS"/></SequenceWithMemory>)", "FS",
                 "a> b> b>"},
        NodeCase{"SequenceDoesNotRecheckFinishedChildren",
                 R"(<Sequence><Leaf id="c" answers="SF"/><Leaf id="a" answers="R"/></Sequence>)", "RR", "c> a> a."},
        NodeCase{"ReactiveSequenceRechecksAndHaltsTheRunningChild",
                 R"(<ReactiveSequence><Leaf id="c" answers="SF"/><Leaf id="a" answers="R"/></ReactiveSequence>)", "RF",
                 "c> a> c> a!"},
        NodeCase{"ReactiveSequenceHaltsALaterChildWhenAnEarlierOneRuns",
                 R"(<ReactiveSequence><Leaf id="c" answers="SR"/><Leaf id="a" answers="R"/></ReactiveSequence>)", "RR",
                 "c> a> c> a!"},
        NodeCase{"FallbackTakesTheFirstSuccess",
                 R"(<Fallback><Leaf id="a" answers="F"/><Leaf id="b"/><Leaf id="c"/></Fallback>)", "S", "a> b>"},
        NodeCase{"FallbackFailsWhenAllFail",
                 R"(<Fallback><Leaf id="a" answers="F"/><Leaf id="b" answers="F"/></Fallback>)", "F", "a> b>"},
        NodeCase{"FallbackResumesAtTheRunningChild",
                 R"(<Fallback><Leaf id="a" answers="F"/><Leaf id="b" answers="RF"/></Fallback>)", "RF", "a> b> b."},
        NodeCase{"ReactiveFallbackLetsAHigherChildTakeOver",
                 R"(<ReactiveFallback><Leaf id="c" answers="FS"/><Leaf id="a" answers="R"/></ReactiveFallback>)", "RS",
                 "c> a> c> a!"},
        NodeCase{"InverterSwapsResultsAndPassesRunning", R"(<Inverter><Leaf id="a" answers="RSF"/></Inverter>)", "RFS",
                 "a> a. a>"},
        NodeCase{"ForceSuccess", R"(<ForceSuccess><Leaf id="a" answers="RF"/></ForceSuccess>)", "RS", "a> a."},
        NodeCase{"ForceFailure", R"(<ForceFailure><Leaf id="a" answers="RS"/></ForceFailure>)", "RF", "a> a."},
        NodeCase{"RepeatRunsOneCyclePerTick", R"(<Repeat num_cycles="3"><Leaf id="a"/></Repeat>)", "RRSR",
                 "a> a> a> a>"},
        NodeCase{"RepeatStartsTheNextCycleInTheTickARunningChildFinished",
                 R"(<Repeat num_cycles="2"><Leaf id="a" answers="RS"/></Repeat>)", "RS", "a> a. a>"},
        NodeCase{"RepeatFailsWithItsChild", R"(<Repeat num_cycles="3"><Leaf id="a" answers="SF"/></Repeat>)", "RF",
                 "a> a>"},
        NodeCase{"RepeatZeroCyclesSucceedsWithoutTicking", R"(<Repeat num_cycles="0"><Leaf id="a"/></Repeat>)", "S",
                 ""},
        NodeCase{"RepeatForever", R"(<Repeat num_cycles="-1"><Leaf id="a"/></Repeat>)", "RRRR", "a> a> a> a>"},
        NodeCase{"RetryUntilSuccessfulSucceeds",
                 R"(<RetryUntilSuccessful num_attempts="3"><Leaf id="a" answers="FFS"/></RetryUntilSuccessful>)", "RRS",
                 "a> a> a>"},
        NodeCase{"RetryUntilSuccessfulGivesUp",
                 R"(<RetryUntilSuccessful num_attempts="2"><Leaf id="a" answers="F"/></RetryUntilSuccessful>)", "RF",
                 "a> a>"},
        NodeCase{"KeepRunningUntilFailure",
                 R"(<KeepRunningUntilFailure><Leaf id="a" answers="SSF"/></KeepRunningUntilFailure>)", "RRF",
                 "a> a> a>"},
        NodeCase{"IfThenElseDecidesOnceThenRunsTheBranch",
                 R"(<IfThenElse><Leaf id="c" answers="SF"/><Leaf id="t" answers="RS"/><Leaf id="e"/></IfThenElse>)",
                 "RSS", "c> t> t. c> e>"},
        NodeCase{"IfThenElseWithoutElseFails", R"(<IfThenElse><Leaf id="c" answers="F"/><Leaf id="t"/></IfThenElse>)",
                 "F", "c>"},
        NodeCase{
            "WhileDoElseSwitchesBranchWhenTheConditionChanges",
            R"(<WhileDoElse><Leaf id="c" answers="SSF"/><Leaf id="t" answers="R"/><Leaf id="e" answers="R"/></WhileDoElse>)",
            "RRR", "c> t> c> t. c> t! e>"},
        NodeCase{"ParallelWaitsForAllByDefault", R"(<Parallel><Leaf id="a" answers="RS"/><Leaf id="b"/></Parallel>)",
                 "RS", "a> b> a."},
        NodeCase{"ParallelFailureHaltsTheOthers",
                 R"(<Parallel><Leaf id="a" answers="R"/><Leaf id="b" answers="RF"/></Parallel>)", "RF",
                 "a> b> a. b. a!"},
        NodeCase{"ParallelSuccessCountReached",
                 R"(<Parallel success_count="1"><Leaf id="a" answers="R"/><Leaf id="b" answers="RS"/></Parallel>)",
                 "RS", "a> b> a. b. a!"},
        NodeCase{
            "ParallelFailsWhenSuccessIsOutOfReach",
            R"(<Parallel failure_count="2"><Leaf id="a" answers="F"/><Leaf id="b" answers="R"/><Leaf id="c" answers="R"/></Parallel>)",
            "F", "a>"},  // out of reach at the first failure: the others are not ticked
        NodeCase{"ParallelStartsAFreshRoundAfterFinishing",
                 R"(<Parallel><Leaf id="a"/><Leaf id="b" answers="RS"/></Parallel>)", "RSS", "a> b> b. a> b>"},
        NodeCase{"LongFormNames",
                 R"(<Control ID="Sequence"><Action ID="Leaf" id="a"/><Condition ID="AlwaysSuccess"/></Control>)", "S",
                 "a>"}),
    [](const auto& p) { return std::string(p.param.name); });

struct TimedCase {
    const char* name;
    const char* body;
    float delta;
    int finishTick;  // the first tick that does not answer Running
    NodeStatus result;
    const char* journal;  // after the finishing tick
};

std::ostream& operator<<(std::ostream& os, const TimedCase& c) { return os << c.name; }

class BtTimedNodeCases : public ::testing::TestWithParam<TimedCase> {
protected:
    BtTimedNodeCases() { BtTest::RegisterLeaf(registry, &journal); }
    Engine::BtNodeRegistry registry;
    BtTest::Journal journal;
};

// A timed node counts from the tick it started on: at 60 frames a second, 100 ms have
// passed six ticks after the first.
TEST_P(BtTimedNodeCases, FinishOnTheTickTheirGameTimeRunsOut) {
    const TimedCase& c = GetParam();
    Engine::BtTreeInstance instance(Engine::BtTreeParser(registry).ParseText(BtTest::TreeFile(c.body), "t.xml"),
                                    nullptr);
    for (int tick = 1; tick < c.finishTick; ++tick) {
        ASSERT_EQ(instance.Tick(c.delta), NodeStatus::Running) << "tick " << tick;
    }
    EXPECT_EQ(instance.Tick(c.delta), c.result);
    EXPECT_EQ(journal.Text(), c.journal);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, BtTimedNodeCases,
    ::testing::Values(
        TimedCase{"TimeoutHaltsARunningChild", R"(<Timeout msec="100"><Leaf id="a" answers="R"/></Timeout>)",
                  1.0F / 60.0F, 7, NodeStatus::Failure, "a> a. a. a. a. a. a!"},
        TimedCase{"TimeoutAtLargerSteps", R"(<Timeout msec="100"><Leaf id="a" answers="R"/></Timeout>)", 0.05F, 3,
                  NodeStatus::Failure, "a> a. a!"},
        TimedCase{"TimeoutLetsAQuickChildFinish", R"(<Timeout msec="100"><Leaf id="a" answers="RRS"/></Timeout>)",
                  1.0F / 60.0F, 3, NodeStatus::Success, "a> a. a."},
        TimedCase{
            "TimeoutOfVariableLength",
            R"(<Sequence><SetFloat key="{Patience}" value="50"/><Timeout msec="{Patience}"><Leaf id="a" answers="R"/></Timeout></Sequence>)",
            1.0F / 60.0F, 4, NodeStatus::Failure, "a> a. a. a!"},
        TimedCase{"DelayWaitsThenTicksTheChild", R"(<Delay delay_msec="50"><Leaf id="a"/></Delay>)", 1.0F / 60.0F, 4,
                  NodeStatus::Success, "a>"},
        TimedCase{"SleepSucceedsWhenTheTimeIsUp", R"(<Sleep msec="50"/>)", 1.0F / 60.0F, 4, NodeStatus::Success, ""},
        TimedCase{"SleepOfZeroIsImmediate", R"(<Sleep msec="0"/>)", 1.0F / 60.0F, 1, NodeStatus::Success, ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(BtTimedNodes, ATimerStartsAgainEachTimeItsNodeStarts) {
    Engine::BtNodeRegistry registry;
    Engine::BtTreeInstance instance(
        Engine::BtTreeParser(registry).ParseText(BtTest::TreeFile(R"(<Sleep msec="100"/>)"), "t.xml"), nullptr);
    for (int round = 0; round < 3; ++round) {
        int ticks = 1;
        while (instance.Tick(0.02F) == NodeStatus::Running) ++ticks;
        EXPECT_EQ(ticks, 6) << "round " << round;
    }
}

TEST(BtHalting, HaltStopsEveryRunningBranchAndTheNextTickStartsFresh) {
    Engine::BtNodeRegistry registry;
    BtTest::Journal journal;
    BtTest::RegisterLeaf(registry, &journal);
    auto tree = Engine::BtTreeParser(registry).ParseText(BtTest::TreeFile(R"(
        <Sequence>
          <Leaf id="a"/>
          <Parallel>
            <Repeat num_cycles="-1"><Leaf id="b" answers="R"/></Repeat>
            <Timeout msec="1000"><Leaf id="c" answers="R"/></Timeout>
            <Leaf id="d"/>
          </Parallel>
        </Sequence>)"),
                                                         "t.xml");
    Engine::BtTreeInstance instance(tree, nullptr);
    EXPECT_EQ(instance.Tick(0.1F), NodeStatus::Running);
    EXPECT_EQ(instance.Tick(0.1F), NodeStatus::Running);
    EXPECT_EQ(journal.Text(), "a> b> c> d> b. c.");
    journal.Clear();

    instance.Halt();
    EXPECT_EQ(journal.Text(), "b! c!") << "only running actions hear the halt";
    for (std::uint32_t i = 0; i < tree->Nodes().size(); ++i) {
        EXPECT_EQ(instance.StatusOf(i), NodeStatus::Idle) << "node " << i << " " << tree->Node(i).TypeName;
    }
    journal.Clear();
    EXPECT_EQ(instance.Tick(0.1F), NodeStatus::Running);
    EXPECT_EQ(journal.Text(), "a> b> c> d>") << "every action starts again after a halt";
}

TEST(BtHalting, AReactiveSwitchHaltsTheBranchThatWasRunning) {
    Engine::BtNodeRegistry registry;
    BtTest::Journal journal;
    BtTest::RegisterLeaf(registry, &journal);
    auto tree = Engine::BtTreeParser(registry).ParseText(BtTest::TreeFile(R"(
        <ReactiveFallback>
          <ReactiveSequence><CheckBool key="{Alarm}"/><Leaf id="flee" answers="R"/></ReactiveSequence>
          <Sequence><Leaf id="walk" answers="R"/></Sequence>
        </ReactiveFallback>)"),
                                                         "t.xml");
    Engine::BtTreeInstance instance(tree, nullptr);
    const Engine::BlackboardKey alarm = instance.Variables().Find("Alarm");
    ASSERT_TRUE(alarm.Valid());
    instance.Tick(0.1F);
    instance.Tick(0.1F);
    instance.Variables().Set(alarm, true);
    instance.Tick(0.1F);
    instance.Variables().Set(alarm, false);
    instance.Tick(0.1F);
    EXPECT_EQ(journal.Text(), "walk> walk. flee> walk! flee! walk>");
}

}  // namespace
