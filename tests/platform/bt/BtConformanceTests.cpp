// Trees of the version-4 format, one or more per node and feature of the format, each ticked
// on a scripted blackboard: before each tick the case writes the variables it lists, and the
// root's answers, the leaves' journal and the variables at the end must be as the format's
// documentation describes them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BtTestSupport.h"

namespace {

using Engine::NodeStatus;
using Engine::VariableType;

struct Write {
    int tick;  // written just before this tick (1 is the first)
    const char* name;
    const char* value;  // as text of the variable's type
};

struct Case {
    const char* name;
    const char* tree;  // one node (wrapped in a file), or a whole file starting with <root
    std::vector<Write> writes;
    const char* statuses;  // the root's answer to each tick: R running, S success, F failure, K skipped
    const char* journal;   // a> started, a. resumed, a! halted
    const char* after;     // "name=value ..." once the ticks are done; "(unset)" for no value
};

std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.name; }

void Apply(Engine::Blackboard& vars, const Write& w) {
    const Engine::BlackboardKey key = vars.Find(w.name);
    ASSERT_TRUE(key.Valid()) << "the tree has no variable " << w.name;
    const std::string_view text = w.value;
    switch (key.Type) {
        case VariableType::Float: {
            float f = 0;
            ASSERT_TRUE(Engine::ParseLiteral(text, f)) << w.name;
            vars.Set(key, f);
            break;
        }
        case VariableType::Bool: {
            bool b = false;
            ASSERT_TRUE(Engine::ParseLiteral(text, b)) << w.name;
            vars.Set(key, b);
            break;
        }
        case VariableType::Vector3: {
            Engine::Vector3 v;
            ASSERT_TRUE(Engine::ParseLiteral(text, v)) << w.name;
            vars.Set(key, v);
            break;
        }
        case VariableType::String:
            vars.Set(key, text);
            break;
    }
}

// "a=1 b=true" -> each variable's text must match.
void ExpectVariables(const Engine::Blackboard& vars, std::string_view after) {
    while (!after.empty()) {
        const std::size_t end = after.find(' ');
        const std::string_view item = after.substr(0, end);
        after = end == std::string_view::npos ? std::string_view{} : after.substr(end + 1);
        const std::size_t eq = item.find('=');
        const std::string name(item.substr(0, eq));
        const std::string value(item.substr(eq + 1));
        const Engine::BlackboardKey key = vars.Find(name);
        if (!key.Valid()) {
            ADD_FAILURE() << "no variable " << name;
            continue;
        }
        EXPECT_EQ(vars.ValueText(key.Slot), value) << name;
    }
}

class BtConformance : public ::testing::TestWithParam<Case> {
protected:
    BtConformance() {
        BtTest::RegisterLeaf(registry, &journal);
        registry.RegisterEnum("OK", 1);
        registry.RegisterEnum("ERROR", 2);
    }
    Engine::BtNodeRegistry registry;
    BtTest::Journal journal;
};

TEST_P(BtConformance, TicksAsTheFormatDescribes) {
    const Case& c = GetParam();
    const std::string text = std::string_view(c.tree).starts_with("<root") ? c.tree : BtTest::TreeFile(c.tree);
    Engine::BtTreeInstance instance(Engine::BtTreeParser(registry).ParseText(text, "case.xml"), nullptr);
    std::string statuses;
    for (int tick = 1; c.statuses[tick - 1] != '\0'; ++tick) {
        for (const Write& w : c.writes) {
            if (w.tick == tick) Apply(instance.Variables(), w);
        }
        statuses += BtTest::Letter(instance.Tick(1.0F / 60.0F));
    }
    EXPECT_EQ(statuses, c.statuses);
    EXPECT_EQ(journal.Text(), c.journal);
    ExpectVariables(instance.Variables(), c.after);
}

constexpr const char* kSubTreeRemaps = R"(<root BTCPP_format="4" main_tree_to_execute="Main">
  <BehaviorTree ID="Main">
    <Sequence>
      <Script code="speed := 2; name := 'outer'"/>
      <SubTree ID="Inner" speed="{=}" label="{@name}" limit="5"/>
      <SubTree ID="Inner" speed="{=}" _fullpath="Main/Inner::2"/>
    </Sequence>
  </BehaviorTree>
  <BehaviorTree ID="Inner">
    <Script code="speed += limit; seen := label"/>
  </BehaviorTree>
  <TreeNodesModel>
    <SubTree ID="Inner">
      <input_port name="limit" default="1"/>
      <input_port name="label" default="{@name}"/>
    </SubTree>
  </TreeNodesModel>
</root>)";

constexpr const char* kEditorOutput = R"(<root BTCPP_format="4">
  <BehaviorTree _fullpath="">
    <Sequence _uid="1" name="steps">
      <Leaf _uid="2" id="a"/>
      <Leaf _uid="3" id="b" answers="RS"/>
    </Sequence>
  </BehaviorTree>
</root>)";

INSTANTIATE_TEST_SUITE_P(
    Format, BtConformance,
    ::testing::Values(
        // Controls.
        Case{"ParallelStopsOnceItsThresholdIsMet",
             R"(<Parallel success_count="1"><Leaf id="a"/><Leaf id="b" answers="R"/></Parallel>)",
             {},
             "S",
             "a>",
             ""},
        Case{"ParallelAllFailsAtMaxFailures",
             R"(<ParallelAll><Leaf id="a" answers="RS"/><Leaf id="b" answers="F"/></ParallelAll>)",
             {},
             "RF",
             "a> b> a.",
             ""},
        Case{"ParallelAllSucceedsBelowMaxFailures",
             R"(<ParallelAll max_failures="2"><Leaf id="a" answers="RS"/><Leaf id="b" answers="F"/></ParallelAll>)",
             {},
             "RS",
             "a> b> a.",
             ""},
        Case{"SwitchFollowsAStringAndHaltsTheOldBranch",
             R"(<Switch3 variable="{mode}" case_1="walk" case_2="run" case_3="hide">
                  <Leaf id="w" answers="R"/><Leaf id="r" answers="R"/><Leaf id="h" answers="R"/><Leaf id="d" answers="R"/>
                </Switch3>)",
             {{1, "mode", "run"}, {2, "mode", "hide"}, {3, "mode", "swim"}},
             "RRR",
             "r> r! h> h! d>",
             "mode=swim"},
        Case{"SwitchComparesNumbers",
             R"(<Sequence><Script code="n := 2"/>
                  <Switch2 variable="{n}" case_1="1" case_2="2"><Leaf id="a"/><Leaf id="b"/><Leaf id="c"/></Switch2>
                </Sequence>)",
             {},
             "S",
             "b>",
             "n=2"},
        Case{"SwitchWithoutAValueTakesTheDefault",
             R"(<Switch2 variable="{n}" case_1="1" case_2="2"><Leaf id="a"/><Leaf id="b"/><Leaf id="c"/></Switch2>)",
             {},
             "S",
             "c>",
             "n=(unset)"},
        Case{"TryCatchRunsTheCatchAndFails",
             R"(<TryCatch><Leaf id="a"/><Leaf id="b" answers="F"/><Leaf id="c" answers="RS"/></TryCatch>)",
             {},
             "RF",
             "a> b> c> c.",
             ""},
        Case{"TryCatchSucceedsWithoutTheCatch",
             R"(<TryCatch><Leaf id="a"/><Leaf id="b"/><Leaf id="c"/></TryCatch>)",
             {},
             "S",
             "a> b>",
             ""},
        Case{"TryCatchCatchesAHalt",
             R"(<ReactiveSequence><ScriptCondition code="go"/>
                  <TryCatch catch_on_halt="true"><Leaf id="a" answers="R"/><Leaf id="c"/></TryCatch>
                </ReactiveSequence>)",
             {{1, "go", "true"}, {2, "go", "false"}},
             "RF",
             "a> a! c>",
             ""},
        Case{"AsyncSequenceHandsBackTheTickAfterEachChild",
             R"(<AsyncSequence><Leaf id="a"/><Leaf id="b"/><Leaf id="c"/></AsyncSequence>)",
             {},
             "RRS",
             "a> b> c>",
             ""},
        Case{"AsyncFallbackHandsBackTheTickAfterEachFailure",
             R"(<AsyncFallback><Leaf id="a" answers="F"/><Leaf id="b" answers="F"/><Leaf id="c"/></AsyncFallback>)",
             {},
             "RRS",
             "a> b> c>",
             ""},
        Case{"SequencePassesOverSkippedChildren",
             R"(<Sequence><Leaf id="a" _skipIf="true"/><Leaf id="b"/></Sequence>)",
             {},
             "S",
             "b>",
             ""},
        Case{"ASequenceOfSkippedChildrenIsSkipped",
             R"(<Sequence><Leaf id="a" _skipIf="true"/><Leaf id="b" _skipIf="true"/></Sequence>)",
             {},
             "K",
             "",
             ""},
        // Decorators.
        Case{"RepeatStartsTheNextCycleInTheSameTick",
             R"(<Repeat num_cycles="3"><Leaf id="a" answers="RSRS"/></Repeat>)",
             {},
             "RRS",
             "a> a. a> a. a>",
             ""},
        Case{"RetryStartsTheNextAttemptInTheSameTick",
             R"(<RetryUntilSuccessful num_attempts="3"><Leaf id="a" answers="RFRS"/></RetryUntilSuccessful>)",
             {},
             "RRS",
             "a> a. a> a.",
             ""},
        Case{"RunOnceThenSkips",
             R"(<Sequence><RunOnce><Leaf id="a" answers="RS"/></RunOnce><Leaf id="b"/></Sequence>)",
             {},
             "RSS",
             "a> a. b> b>",
             ""},
        Case{"RunOnceRepeatsItsResult",
             R"(<RunOnce then_skip="false"><Leaf id="a" answers="F"/></RunOnce>)",
             {},
             "FFF",
             "a>",
             ""},
        Case{"PreconditionGatesAndHaltsItsChild",
             R"(<Precondition if="armed" else="SKIPPED"><Leaf id="a" answers="R"/></Precondition>)",
             {{1, "armed", "true"}, {3, "armed", "false"}},
             "RRK",
             "a> a. a!",
             "armed=false"},
        Case{"SkipUnlessUpdatedWaitsForAWrite",
             R"(<SkipUnlessUpdated entry="{goal}"><Leaf id="a" answers="RS"/></SkipUnlessUpdated>)",
             {{2, "goal", "north"}},
             "KRSK",
             "a> a.",
             "goal=north"},
        Case{"WaitValueUpdateRunsUntilAWrite",
             R"(<WaitValueUpdate entry="{goal}"><Leaf id="a"/></WaitValueUpdate>)",
             {{3, "goal", "south"}},
             "RRS",
             "a>",
             ""},
        Case{"LoopTakesOneItemPerTickFromAWrittenQueue",
             R"(<LoopDouble queue="1.5; 2.5; 3" value="{x}"><Script code="sum += x"/></LoopDouble>)",
             {{1, "sum", "0"}},
             "RRRS",
             "",
             "sum=7 x=3"},
        Case{"LoopEmptiesAQueueVariable",
             R"(<LoopString queue="{names}" value="{who}" if_empty="FAILURE"><Leaf id="a"/></LoopString>)",
             {{1, "names", "ann;bob"}},
             "RRF",
             "a> a>",
             "names= who=bob"},
        Case{"LoopOfAnEmptyQueue",
             R"(<LoopInt queue="" value="{n}" if_empty="SKIPPED"><Leaf id="a"/></LoopInt>)",
             {},
             "K",
             "",
             "n=(unset)"},
        Case{"LoopFailsWithItsChild",
             R"(<LoopBool queue="true;false" value="{b}"><ScriptCondition code="b"/></LoopBool>)",
             {},
             "RF",
             "",
             "b=false"},
        // Leaves.
        Case{"ScriptArithmeticLogicStringsAndBits",
             R"(<Script code="a := 7; b := 5; b *= 2; c := (a * 3) + b; msg := 'hi' + 'there';
                  big := a &gt; 6 &amp;&amp; !(b != 10); pick := big ? 1 : 2; bits := 0x7F &amp; 0x0F; d := -a / 2"/>)",
             {},
             "S",
             "",
             "a=7 b=10 c=31 msg=hithere big=true pick=1 bits=15 d=-3.5"},
        Case{"ScriptConditionReadsTheBlackboard",
             R"(<ScriptCondition code="hp &lt; 30 || name == 'boss'"/>)",
             {{1, "hp", "50"}, {1, "name", "imp"}, {2, "name", "boss"}, {3, "name", "imp"}, {3, "hp", "10"}},
             "FSS",
             "",
             ""},
        Case{"AScriptReadingAVariableWithoutAValueFails",
             R"(<ScriptCondition code="hp &gt; 0"/>)",
             {{2, "hp", "3"}},
             "FS",
             "",
             ""},
        Case{"SetBlackboardCopiesAndUnsetBlackboardForgets",
             R"(<Sequence>
                  <SetBlackboard value="3.5" output_key="{speed}"/>
                  <SetBlackboard value="{speed}" output_key="copy"/>
                  <UnsetBlackboard key="{speed}"/>
                  <ScriptCondition code="copy == 3.5"/>
                </Sequence>)",
             {},
             "S",
             "",
             "speed=(unset) copy=3.5"},
        Case{"StringVariables",
             R"(<Sequence><SetBlackboard value="hello" output_key="{greeting}"/>
                  <ScriptCondition code="greeting == 'hello'"/><Script code="greeting += '!'"/></Sequence>)",
             {},
             "S",
             "",
             "greeting=hello!"},
        Case{"WasEntryUpdatedSeesEachWrite",
             R"(<Sequence><WasEntryUpdated entry="{pos}"/><Leaf id="a"/></Sequence>)",
             {{1, "pos", "x"}, {3, "pos", "y"}},
             "SFS",
             "a> a>",
             ""},
        // Conditions on any node.
        Case{"PreconditionsBeforeTheNodeStarts",
             R"(<Sequence>
                  <Leaf id="a" _skipIf="skip"/><Leaf id="b" _successIf="win"/><Leaf id="c" _failureIf="lose"/>
                </Sequence>)",
             {{1, "skip", "true"}, {1, "win", "true"}, {1, "lose", "false"}, {2, "lose", "true"}},
             "SF",
             "c>",
             ""},
        Case{"WhileHaltsARunningNode",
             R"(<Leaf id="a" answers="R" _while="go"/>)",
             {{1, "go", "true"}, {3, "go", "false"}},
             "RRK",
             "a> a. a!",
             ""},
        Case{"WhileFalseSkipsTheStart", R"(<Leaf id="a" answers="R" _while="go"/>)", {{1, "go", "false"}}, "K", "", ""},
        Case{"PostConditionsAfterSuccessAndFailure",
             R"(<Sequence>
                  <Leaf id="a" _onSuccess="n := 1" _post="m := 2"/>
                  <Leaf id="b" answers="F" _onFailure="f := true; result := ERROR" _post="m += 1"/>
                </Sequence>)",
             {},
             "F",
             "a> b>",
             "n=1 m=3 f=true result=2"},
        Case{"OnHaltedRunsWhenARunningNodeIsHalted",
             R"(<ReactiveSequence><ScriptCondition code="go"/>
                  <Leaf id="a" answers="R" _onHalted="halted := true"/></ReactiveSequence>)",
             {{1, "go", "true"}, {2, "go", "false"}},
             "RF",
             "a> a!",
             "halted=true"},
        Case{"ConditionsOnASubTree",
             R"(<root BTCPP_format="4" main_tree_to_execute="Main">
                  <BehaviorTree ID="Main"><SubTree ID="Step" _skipIf="done" _onSuccess="done := true"/></BehaviorTree>
                  <BehaviorTree ID="Step"><Leaf id="a"/></BehaviorTree>
                </root>)",
             {{1, "done", "false"}},
             "SK",
             "a>",
             "done=true"},
        // Variables and files.
        Case{"AnInputWithoutAValueFailsItsNode",
             R"(<Sequence><Leaf id="a"/><Timeout msec="{t}"><Leaf id="b"/></Timeout></Sequence>)",
             {{2, "t", "100"}},
             "FS",
             "a> a> b>",
             "t=100"},
        Case{"SubTreeRemapsSameNameRootAndModelDefaults",
             kSubTreeRemaps,
             {},
             "S",
             "",
             "speed=8 name=outer Inner#1/seen=outer Inner#2/seen=outer Inner#2/limit=1"},
        Case{"ASingleTreeWithoutAnIdAndEditorMetadata", kEditorOutput, {}, "RS", "a> b> b.", ""}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
