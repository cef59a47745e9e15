#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "BtTestSupport.h"
#include "platform/base/Errors.h"
#include "platform/bt/BehaviourTreeLibrary.h"

namespace {

using Engine::BtNodeKind;
using Engine::NodeStatus;
using Engine::VariableType;

constexpr const char* kGoodTree = R"(<?xml version="1.0"?>
<root BTCPP_format="4" main_tree_to_execute="Main">
  <!-- the nodes of this game, for the editor -->
  <TreeNodesModel>
    <Action ID="MoveTo">
      <input_port name="goal"/>
    </Action>
  </TreeNodesModel>
  <BehaviorTree ID="Main">
    <ReactiveFallback name="top">
      <ReactiveSequence>
        <CheckBool key="{AttackPlayer}"/>
        <SubTree ID="Chase" speed="{CurrentSpeed}"/>
      </ReactiveSequence>
      <SubTree ID="Chase" speed="0.5"/>
      <SubTree ID="Idle" _autoremap="true"/>
    </ReactiveFallback>
  </BehaviorTree>
  <BehaviorTree ID="Chase">
    <Sequence>
      <CompareFloat key="{speed}" op="&gt;" value="0"/>
      <SetFloat key="{Scratch}" value="{speed}"/>
    </Sequence>
  </BehaviorTree>
  <BehaviorTree ID="Idle">
    <SetBool key="{Idling}" value="true"/>
  </BehaviorTree>
</root>
)";

// Values of the variables whose blackboard name ends in `suffix`, in slot order.
std::vector<float> FloatsEndingIn(const Engine::Blackboard& b, const std::string& suffix) {
    std::vector<float> out;
    for (std::int32_t s = 0; static_cast<std::size_t>(s) < b.Size(); ++s) {
        const std::string& n = b.NameAt(s);
        if (n.size() > suffix.size() && n.ends_with(suffix)) out.push_back(b.FloatAt(s));
    }
    return out;
}

TEST(BtParser, AGoodFileBuildsItsMainTreeWithSubtreesExpandedAndItsStartingValues) {
    Engine::BtNodeRegistry registry;
    auto tree = Engine::BtTreeParser(registry).ParseText(kGoodTree, "good.xml");
    ASSERT_EQ(tree->Nodes().size(), 10U) << "3 of Main, twice 3 of Chase, 1 of Idle";
    const Engine::BtNode& root = tree->Node(0);
    EXPECT_EQ(root.Kind, BtNodeKind::ReactiveFallback);
    EXPECT_EQ(root.Label, "top");
    EXPECT_EQ(root.Line, 10);
    EXPECT_EQ(root.ChildCount, 3U);
    EXPECT_EQ(tree->Node(tree->Child(root, 1)).Kind, BtNodeKind::Sequence) << "a SubTree is its tree's root";
    EXPECT_EQ(tree->Node(tree->Child(root, 1)).Line, 20) << "lines of expanded nodes are those of their tree";

    const Engine::Blackboard& d = tree->Defaults();
    EXPECT_EQ(d.Find("CurrentSpeed").Type, VariableType::Float);
    EXPECT_FALSE(d.IsSet(d.Find("CurrentSpeed"))) << "nothing has written it yet";
    EXPECT_EQ(d.Find("AttackPlayer").Type, VariableType::Bool);
    EXPECT_EQ(d.Find("Idling").Type, VariableType::Bool) << "_autoremap shares the subtree's names";
    EXPECT_FALSE(d.Find("Scratch").Valid()) << "a subtree's own variables stay its own";
    EXPECT_FALSE(d.Find("speed").Valid());

    Engine::BtTreeInstance instance(tree, nullptr);
    EXPECT_EQ(instance.Tick(0.1F), NodeStatus::Success);
    EXPECT_EQ(FloatsEndingIn(instance.Variables(), "/Scratch"), (std::vector<float>{0.0F, 0.5F}))
        << "only the second Chase ran, with its literal speed: the check of the unset AttackPlayer failed";
    instance.Variables().Set(instance.Variables().Find("AttackPlayer"), true);
    instance.Variables().Set(instance.Variables().Find("CurrentSpeed"), 2.0F);
    EXPECT_EQ(instance.Tick(0.1F), NodeStatus::Success);
    EXPECT_EQ(FloatsEndingIn(instance.Variables(), "/Scratch"), (std::vector<float>{2.0F, 0.5F}))
        << "the first Chase reads CurrentSpeed through its port";
    EXPECT_FALSE(instance.Variables().GetBool(instance.Variables().Find("Idling")));
}

// Random damage to a good file must end in a tree or in an AssetError: never a crash, a
// hang or another kind of error.
TEST(BtParser, DamagedFilesEitherLoadOrFailWithAnAssetError) {
    Engine::BtNodeRegistry registry;
    BtTest::RegisterLeaf(registry, nullptr);
    const std::string good = kGoodTree;
    const std::string alphabet = "<>/=\"{}_ -;.&#0123456789abcSTRP\n";
    std::mt19937 random(20240611U);
    int loaded = 0;
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = good;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = random() % text.size();
            const std::size_t len = 1 + random() % 12;
            switch (random() % 4) {
                case 0:
                    text.erase(at, len);
                    break;
                case 1:
                    text.insert(at, text.substr(random() % text.size(), len));
                    break;
                case 2:
                    text.insert(at, 1, alphabet[random() % alphabet.size()]);
                    break;
                default:
                    text[at] = alphabet[random() % alphabet.size()];
                    break;
            }
        }
        try {
            Engine::BtTreeInstance instance(Engine::BtTreeParser(registry).ParseText(text, "d.xml"), nullptr);
            for (int t = 0; t < 3; ++t) instance.Tick(0.1F);
            ++loaded;
        } catch (const Engine::AssetError&) {
            ++refused;
        }
    }
    EXPECT_GT(loaded, 0) << "some damage leaves a valid tree";
    EXPECT_GT(refused, 0);
}

struct BadCase {
    const char* name;
    std::string xml;
    int line;
    const char* message;
};

std::ostream& operator<<(std::ostream& os, const BadCase& c) { return os << c.name; }

std::string Nested(const char* node, int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += std::string("<") + node + ">";
    s += "<AlwaysSuccess/>";
    for (int i = 0; i < depth; ++i) s += std::string("</") + node + ">";
    return s;
}

// Each tree doubles the next: 2^20 nodes unless the builder stops it.
std::string ExpansionBomb() {
    std::string s = "<root main_tree_to_execute=\"T0\">\n";
    for (int i = 0; i < 20; ++i) {
        s += "<BehaviorTree ID=\"T" + std::to_string(i) + "\"><Sequence><SubTree ID=\"T" + std::to_string(i + 1) +
             "\"/><SubTree ID=\"T" + std::to_string(i + 1) + "\"/></Sequence></BehaviorTree>\n";
    }
    return s + "<BehaviorTree ID=\"T20\"><AlwaysSuccess/></BehaviorTree>\n</root>";
}

class BtParserErrors : public ::testing::TestWithParam<BadCase> {
protected:
    BtParserErrors() { BtTest::RegisterLeaf(registry, nullptr); }
    Engine::BtNodeRegistry registry;
};

TEST_P(BtParserErrors, NameTheFileAndTheLine) {
    const BadCase& c = GetParam();
    try {
        (void)Engine::BtTreeParser(registry).ParseText(c.xml, "t.xml");
        FAIL() << "no error";
    } catch (const Engine::AssetError& e) {
        const std::string what = e.what();
        EXPECT_TRUE(what.starts_with("t.xml:" + std::to_string(c.line) + ": ")) << what;
        EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
}

using BtTest::TreeFile;

INSTANTIATE_TEST_SUITE_P(
    Files, BtParserErrors,
    ::testing::Values(
        // The line of an element left open is where it opened.
        BadCase{"UnclosedElement", "<root>\n<BehaviorTree ID=\"Main\">\n<Sequence>\n</BehaviorTree>\n</root>", 3,
                "malformed XML"},
        BadCase{"UnquotedAttribute", TreeFile("<Sequence>\n<Sleep msec=250/>\n</Sequence>"), 4, "malformed XML"},
        BadCase{"NotARoot", "<tree/>", 1, "the document element must be <root>"},
        BadCase{"Version3File", "<root BTCPP_format=\"3\"/>", 1, "version 3 of the behaviour-tree format"},
        BadCase{"OtherFormatVersion", "<root BTCPP_format=\"5\"/>", 1, "BTCPP_format \"5\" is not supported"},
        BadCase{"Version3Node", TreeFile("<SequenceStar><AlwaysSuccess/></SequenceStar>"), 3,
                "'SequenceStar' is a node of version 3 of the format; version 4 has SequenceWithMemory"},
        BadCase{"UnknownRootAttribute", "<root version=\"4\"/>", 1, "<root> has no attribute 'version'"},
        BadCase{"UnknownRootElement", "<root>\n<Tree/>\n</root>", 2, "unknown element <Tree>"},
        BadCase{"BlackboardElement", "<root>\n<Blackboard><Bool name=\"Speed\"/></Blackboard>\n</root>", 2,
                "<Blackboard> is not part of the version-4 format"},
        BadCase{"TreeWithoutIdAmongOthers",
                "<root main_tree_to_execute=\"A\">\n<BehaviorTree ID=\"A\"><AlwaysSuccess/></BehaviorTree>\n"
                "<BehaviorTree><AlwaysSuccess/></BehaviorTree>\n</root>",
                3, "a tree without an ID must be the only tree of its file"},
        BadCase{"IncludedFileMissing", "<root>\n<include path=\"nowhere/x.xml\"/>\n</root>", 2,
                "cannot read the included file"},
        BadCase{"IncludeOfADevice", "<root>\n<include path=\"../../../../../../../../../../dev/zero\"/>\n</root>", 2,
                "cannot read the included file"},
        BadCase{"IncludeByAbsolutePath", "<root>\n<include path=\"/etc/x.xml\"/>\n</root>", 2,
                "include paths are relative to the including file"},
        BadCase{"ModelLacksAPort",
                "<root>\n<TreeNodesModel>\n<Action ID=\"Leaf\"><input_port name=\"id\"/></Action>\n"
                "</TreeNodesModel>\n</root>",
                3, "the model of Leaf lacks its port 'answers'"},
        BadCase{"ModelPortOfAnotherDirection",
                "<root>\n<TreeNodesModel>\n<Action ID=\"Leaf\"><input_port name=\"id\"/>"
                "<output_port name=\"answers\"/></Action>\n</TreeNodesModel>\n</root>",
                3, "port 'answers' of Leaf is an input_port, not an output_port"},
        BadCase{"ModelPortOfAnotherType",
                "<root>\n<TreeNodesModel>\n<Condition ID=\"Leaf\"><input_port name=\"id\" type=\"double\"/>"
                "<input_port name=\"answers\"/></Condition>\n</TreeNodesModel>\n</root>",
                3, "port 'id' of Leaf is a string, not 'double'"},
        BadCase{"ModelLeafAsAControl", "<root>\n<TreeNodesModel>\n<Control ID=\"Leaf\"/>\n</TreeNodesModel>\n</root>",
                3, "Leaf is a leaf: declare it as an <Action> or <Condition>"},
        BadCase{"DuplicateTreeId",
                "<root>\n<BehaviorTree ID=\"A\"><AlwaysSuccess/></BehaviorTree>\n"
                "<BehaviorTree ID=\"A\"><AlwaysSuccess/></BehaviorTree>\n</root>",
                3, "two trees have the ID 'A'"},
        BadCase{"MainTreeMissing",
                "<root main_tree_to_execute=\"B\">\n<BehaviorTree ID=\"A\"><AlwaysSuccess/></BehaviorTree>\n</root>", 1,
                "main tree 'B' is not in the file"},
        BadCase{"SeveralTreesNoMain",
                "<root>\n<BehaviorTree ID=\"A\"><AlwaysSuccess/></BehaviorTree>\n"
                "<BehaviorTree ID=\"B\"><AlwaysSuccess/></BehaviorTree>\n</root>",
                1, "several trees and no main_tree_to_execute"},
        BadCase{"NoTree", "<root>\n</root>", 1, "holds no <BehaviorTree>"},
        BadCase{"EmptyTree", "<root>\n<BehaviorTree ID=\"A\">\n</BehaviorTree>\n</root>", 2, "tree 'A' is empty"},
        BadCase{"TwoRootNodes", TreeFile("<AlwaysSuccess/>\n<AlwaysFailure/>"), 4, "must have a single root node"},
        BadCase{"UnknownNode", TreeFile("<Sequence>\n  <Fallbak/>\n</Sequence>"), 4, "unknown node 'Fallbak'"},
        BadCase{"UnknownNodeInAnUnusedTree",
                "<root main_tree_to_execute=\"A\">\n<BehaviorTree ID=\"A\"><AlwaysSuccess/></BehaviorTree>\n"
                "<BehaviorTree ID=\"B\">\n<Sequence><Jump/></Sequence>\n</BehaviorTree>\n</root>",
                4, "unknown node 'Jump'"},
        BadCase{"LongFormWithoutId", TreeFile("<Action/>"), 3, "<Action> needs an ID"},
        BadCase{"MissingRequiredPort", TreeFile("<Repeat><AlwaysSuccess/></Repeat>"), 3,
                "Repeat needs port 'num_cycles'"},
        BadCase{"MissingActionPort", TreeFile("<Sequence>\n<Leaf answers=\"S\"/>\n</Sequence>"), 4,
                "Leaf needs port 'id'"},
        BadCase{"UnknownPort", TreeFile("<Sequence nmae=\"x\"><AlwaysSuccess/></Sequence>"), 3,
                "Sequence has no port 'nmae'"},
        BadCase{"MisspeltCondition", TreeFile("<AlwaysSuccess _skipif=\"A\"/>"), 3,
                "unknown attribute '_skipif' (did you mean '_skipIf'?)"},
        BadCase{"ScriptSyntax", TreeFile("<Sequence>\n<Script code=\"A := (1 + \"/>\n</Sequence>"), 4,
                "Script code 'A := (1 + ': the script ends too soon"},
        BadCase{"ScriptWritesAnUndeclaredVariable", TreeFile("<Script code=\"A = 1\"/>"), 3,
                "'A' is written with '=' but nothing declares it"},
        BadCase{
            "ScriptAgainstAPortsType",
            TreeFile(
                "<Sequence>\n<Script code=\"Speed := 'fast'\"/>\n<SetFloat key=\"{Speed}\" value=\"2\"/>\n</Sequence>"),
            4, "cannot store a string in the number 'Speed'"},
        BadCase{
            "ConditionComparesAStringWithANumber",
            TreeFile("<Sequence>\n<Leaf id=\"a\" _skipIf=\"Name == 3\"/>\n<Script code=\"Name := 'x'\"/>\n</Sequence>"),
            4, "compares a string with a number"},
        BadCase{"SwitchCaseOfAnotherType",
                TreeFile("<Sequence>\n<SetFloat key=\"{Mode}\" value=\"1\"/>\n<Switch2 variable=\"{Mode}\" "
                         "case_1=\"1\" "
                         "case_2=\"walk\">\n<AlwaysSuccess/><AlwaysSuccess/><AlwaysSuccess/>\n</Switch2>\n</Sequence>"),
                5, "Switch2: case_2 'walk' is not a float like 'Mode'"},
        BadCase{"LoopItemOfAnotherType", TreeFile("<LoopInt queue=\"1;two\" value=\"{n}\"><AlwaysSuccess/></LoopInt>"),
                3, "LoopInt: queue item 'two' is not a float"},
        BadCase{"BadStatus", TreeFile("<Precondition if=\"true\" else=\"MAYBE\"><AlwaysSuccess/></Precondition>"), 3,
                "port 'else' of Precondition takes SUCCESS, FAILURE or SKIPPED, not 'MAYBE'"},
        BadCase{"BadNumber", TreeFile("<Timeout msec=\"soon\"><AlwaysSuccess/></Timeout>"), 3,
                "bad value 'soon' for port 'msec' of Timeout: expected a number"},
        BadCase{"BadWholeNumber", TreeFile("<Repeat num_cycles=\"2.5\"><AlwaysSuccess/></Repeat>"), 3,
                "bad value '2.5' for port 'num_cycles' of Repeat: expected a whole number"},
        BadCase{"BadBool", TreeFile("<CheckBool key=\"{A}\" value=\"yes\"/>"), 3, "expected true or false"},
        BadCase{"BadOp", TreeFile("<CompareFloat key=\"{A}\" op=\"=~\" value=\"1\"/>"), 3, "unknown op '=~'"},
        BadCase{"LiteralOnlyPortGivenAVariable", TreeFile("<CompareFloat key=\"{A}\" op=\"{Op}\" value=\"1\"/>"), 3,
                "port 'op' of CompareFloat takes literal text, not a variable"},
        BadCase{"VariableWithoutBraces", TreeFile("<CheckBool key=\"Alarm\"/>"), 3,
                "port 'key' of CheckBool names a variable: write it in braces, as {Alarm}"},
        BadCase{"VariableOfTwoTypes",
                TreeFile("<Sequence>\n<CheckBool key=\"{X}\"/>\n<CompareFloat key=\"{X}\" op=\"&lt;\" "
                         "value=\"1\"/>\n</Sequence>"),
                5, "variable 'X' is used as a float here but is a bool elsewhere"},
        BadCase{"UnknownSubTree", TreeFile("<SubTree ID=\"Nope\"/>"), 3, "unknown SubTree 'Nope'"},
        BadCase{"SubTreeIncludesItself",
                "<root main_tree_to_execute=\"A\">\n<BehaviorTree ID=\"A\"><SubTree ID=\"B\"/></BehaviorTree>\n"
                "<BehaviorTree ID=\"B\">\n<Sequence><SubTree ID=\"A\"/></Sequence>\n</BehaviorTree>\n</root>",
                4, "SubTree 'A' includes itself"},
        BadCase{"SubTreeLiteralForNoVariable",
                "<root main_tree_to_execute=\"A\">\n<BehaviorTree ID=\"A\">\n<SubTree ID=\"B\" pace=\"1\"/>\n"
                "</BehaviorTree>\n<BehaviorTree ID=\"B\"><AlwaysSuccess/></BehaviorTree>\n</root>",
                3, "SubTree 'B' uses no variable 'pace'"},
        BadCase{
            "SubTreeBadLiteral",
            "<root main_tree_to_execute=\"A\">\n<BehaviorTree ID=\"A\">\n<SubTree ID=\"B\" pace=\"fast\"/>\n"
            "</BehaviorTree>\n<BehaviorTree ID=\"B\"><SetFloat key=\"{x}\" value=\"{pace}\"/></BehaviorTree>\n</root>",
            3, "bad value 'fast' for 'pace' of SubTree 'B': expected a float"},
        BadCase{"DecoratorWithTwoChildren", TreeFile("<Inverter><AlwaysSuccess/><AlwaysFailure/></Inverter>"), 3,
                "Inverter takes 1 child, not 2"},
        BadCase{"ControlWithoutChildren", TreeFile("<Fallback/>"), 3, "Fallback takes at least 1 child, not 0"},
        BadCase{"IfThenElseWithFourChildren",
                TreeFile("<IfThenElse><AlwaysSuccess/><AlwaysSuccess/><AlwaysSuccess/><AlwaysSuccess/></IfThenElse>"),
                3, "IfThenElse takes 2 or 3 children, not 4"},
        BadCase{"LeafWithAChild", TreeFile("<Leaf id=\"a\">\n<AlwaysFailure/>\n</Leaf>"), 3,
                "Leaf takes 0 children, not 1"},
        BadCase{"ParallelCountAboveItsChildren",
                TreeFile("<Parallel success_count=\"3\"><AlwaysSuccess/><AlwaysSuccess/></Parallel>"), 3,
                "success_count 3 does not fit its 2 children"},
        BadCase{"RepeatBelowForever", TreeFile("<Repeat num_cycles=\"-2\"><AlwaysSuccess/></Repeat>"), 3,
                "num_cycles must be -1 (forever) or more"},
        BadCase{"NegativeTime", TreeFile("<Sleep msec=\"-5\"/>"), 3, "a time cannot be negative"},
        BadCase{"UnexpectedText", TreeFile("<Sequence>go<AlwaysSuccess/></Sequence>"), 3, "unexpected text 'go'"},
        BadCase{"NestedTooDeep", TreeFile(Nested("Inverter", 70)), 3, "nested more than 64 deep"},
        BadCase{"SubtreesMultiplyingBeyondReason", ExpansionBomb(), 21, "more than 10000 nodes"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(BtParser, AFileThatCannotBeReadIsNamed) {
    Engine::BtNodeRegistry registry;
    EXPECT_THROW(
        {
            try {
                (void)Engine::BtTreeParser(registry).ParseFile("/nonexistent/Bot.xml");
            } catch (const Engine::AssetError& e) {
                EXPECT_STREQ(e.what(), "/nonexistent/Bot.xml: cannot be read");
                throw;
            }
        },
        Engine::AssetError);
}

struct RegistrationCase {
    const char* name;
    const char* action;
    std::vector<Engine::PortDecl> ports;
    const char* message;
};

std::ostream& operator<<(std::ostream& os, const RegistrationCase& c) { return os << c.name; }

class BtRegistrationErrors : public ::testing::TestWithParam<RegistrationCase> {};

TEST_P(BtRegistrationErrors, AreRefusedWithTheReason) {
    const RegistrationCase& c = GetParam();
    Engine::BtNodeRegistry registry;
    BtTest::RegisterLeaf(registry, nullptr);
    try {
        registry.Register(c.action, c.ports, [] { return std::make_unique<BtTest::Leaf>(nullptr); });
        FAIL() << "accepted";
    } catch (const Engine::ArgumentError& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

using P = Engine::PortDecl;
using T = Engine::PortType;

INSTANTIATE_TEST_SUITE_P(
    Actions, BtRegistrationErrors,
    ::testing::Values(
        RegistrationCase{"BuiltInName", "Sequence", {}, "the name is a built-in node"},
        RegistrationCase{"FormatName", "SubTree", {}, "the name is a built-in node"},
        RegistrationCase{"Twice", "Leaf", {}, "registered twice"},
        RegistrationCase{"PortCalledName", "A", {P::In("name", T::String)}, "taken by the tree format"},
        RegistrationCase{"PortWithUnderscore", "A", {P::In("_x", T::Float)}, "taken by the tree format"},
        RegistrationCase{"PortTwice", "A", {P::In("x", T::Float), P::In("x", T::Int)}, "declared twice"},
        RegistrationCase{"BadDefault", "A", {P::In("x", T::Float, "fast")}, "default 'fast' is not a float"},
        RegistrationCase{"IntVariable", "A", {P::Var("x", T::Int)}, "must be float, bool, Vector3 or string"}),
    [](const auto& p) { return std::string(p.param.name); });

const std::string kDataDir = std::string(TAMBERLOK_ASSETS) + "/../tests/platform/bt/data";

TEST(BtLibrary, LoadsEachFileOnceAndLoadAllChecksTheWholeFolder) {
    Engine::BehaviourTreeLibrary good(kDataDir + "/good");
    BtTest::RegisterLeaf(good.Nodes(), nullptr);
    auto first = good.Load("Patrol.xml");
    EXPECT_EQ(first, good.Load("Patrol.xml")) << "parsed once, shared after";
    EXPECT_EQ(first->File(), kDataDir + "/good/Patrol.xml");
    ASSERT_EQ(first->Files().size(), 2U);
    EXPECT_EQ(first->Files()[1],
              std::filesystem::path(kDataDir + "/good/nested/Walk.xml").lexically_normal().generic_string());
    EXPECT_TRUE(first->UndeclaredNodes().empty()) << "Patrol declares CheckBool, the file it includes Leaf";
    good.LoadAll();
    EXPECT_TRUE(good.IsLoaded("nested/Guard.xml"));

    Engine::BehaviourTreeLibrary broken(kDataDir + "/broken");
    try {
        broken.LoadAll();
        FAIL() << "a broken folder loaded";
    } catch (const Engine::AssetError& e) {
        EXPECT_EQ(std::string(e.what()), kDataDir + "/broken/Typo.xml:5: unknown node 'Sequense'");
    }
}

TEST(BtLibrary, ATreeThatFailedForWantOfAnActionLoadsOnceTheActionIsRegistered) {
    Engine::BehaviourTreeLibrary library(kDataDir + "/good");
    EXPECT_THROW((void)library.Load("Patrol.xml"), Engine::AssetError);
    EXPECT_FALSE(library.IsLoaded("Patrol.xml"));
    BtTest::RegisterLeaf(library.Nodes(), nullptr);
    EXPECT_EQ(library.Load("Patrol.xml")->Node(0).Kind, BtNodeKind::ReactiveFallback);
}

}  // namespace
