#pragma once
// Reads behaviour-tree files: XML in the version-4 format of the common behaviour-tree
// editors, so that a file saved by the editor loads here and ours open there. Every problem
// is an AssetError "<file>:<line>: <what>", naming the included file where it lies.
//
//   <root BTCPP_format="4" main_tree_to_execute="Main">
//     <include path="shared/Flee.xml"/>             trees and models of another file (relative path)
//     <BehaviorTree ID="Main"> exactly one node </BehaviorTree>
//     <BehaviorTree ID="Flee"> ... </BehaviorTree>
//     <TreeNodesModel>                              the nodes of this game, for the editor
//       <Action ID="MoveTo">
//         <input_port name="speed" type="float" default="1.6"/>
//         <output_port name="arrived" type="bool"/>
//       </Action>
//       <SubTree ID="Flee"><input_port name="distance" default="4"/></SubTree>
//     </TreeNodesModel>
//   </root>
//
// A file with one tree may leave out its ID and main_tree_to_execute. A version-3 file
// (BTCPP_format="3", or a node that version 3 had and version 4 renamed) is refused with
// the reason. <Blackboard> is no element of the format: starting values come from the
// object's template (BehaviourTree "floats", "bools", "vectors", "strings") or from nodes.
//
// The model: every registered action the file declares must be declared as it is
// registered (each port, input or output, and a type the editor understands: float or
// double, int, bool, std::string, Vector3); a subtree's model may give its ports defaults,
// used where a SubTree element leaves the port out. BtTree::UndeclaredNodes() lists the
// nodes of ours a file uses without declaring them.
//
// A node is an element named after its type (<Sequence>, <MoveTo speed="{CurrentSpeed}"/>) or
// the long form <Action ID="MoveTo" .../> (Condition, Decorator and Control alike). Its
// attributes are its ports; "name" is a free label; other attributes starting with '_' are
// editor metadata (_uid, _fullpath) and ignored, except the conditions below. An input port
// takes a literal or a variable in braces; a port the node writes takes a variable in
// braces. "{=}" is the variable named like the port, "{@Name}" the outermost tree's
// variable. A variable's type (float, bool, Vector3, string) comes from the ports and
// scripts that use it, and one name has one type in a tree; a variable that only scripts
// compare or only Switch, SetBlackboard or the entry-updated nodes name takes the type its
// use suggests (a number, a boolean, or else a string).
//
// A variable holds no value until something writes it. A node whose input reads such a
// variable answers Failure without running (a script reading one fails likewise); Switch
// takes its default branch, and a Loop's queue variable counts as empty.
//
// Conditions on any node (scripts, see BtScript.h), checked in this order before it runs:
//   _failureIf, _successIf, _skipIf   when the node is not running: true answers Failure,
//                       Success or Skipped without ticking it
//   _while              false before it starts skips it; false while it runs halts it (Skipped)
// and after it: _onSuccess, _onFailure, _post (either), _onHalted (halted while running).
// Skipped nodes are passed over by their parents; a control whose children were all
// skipped answers Skipped itself.
//
// Controls (one or more children):
//   Sequence            children in order; Running while one runs, resuming at it next tick;
//                       Failure at the first failure; Success when all succeeded.
//   SequenceWithMemory  as Sequence, but after a failure the next tick starts at the failed child.
//   AsyncSequence       as Sequence, but a child that succeeded at its first tick hands the
//                       tick back (Running) before the next child starts.
//   ReactiveSequence    starts at the first child every tick, so the conditions before a running
//                       child are checked every tick; a failure or a newly running child halts
//                       the running children after it.
//   Fallback, AsyncFallback, ReactiveFallback
//                       the same with success and failure exchanged.
//   Parallel success_count="-1" failure_count="1"
//                       ticks every unfinished child each tick, in order, and stops as soon as
//                       success_count children succeeded (Success) or failure_count failed or
//                       success is out of reach (Failure), leaving the later children unticked;
//                       a negative count counts back from the number of children (-1 = all).
//                       Finishing halts the children still running.
//   ParallelAll max_failures="1"   ticks every unfinished child each tick until all finished;
//                       then Failure when max_failures or more failed, else Success.
//   IfThenElse          (2 or 3 children) the first decides once, then the second (on Success) or
//                       the third (on Failure; Failure when there is none) runs to its end.
//   WhileDoElse         (2 or 3 children) as IfThenElse, but the first is ticked every tick and a
//                       change of answer halts the running branch.
//   Switch2 .. Switch6 variable="{v}" case_1 .. case_N   N + 1 children: the branch of the first
//                       case equal to the variable (or the last child), halting another running one.
//   TryCatch catch_on_halt="false"   the children but the last as a Sequence; on a failure the
//                       last child runs to its end and the node answers Failure. With
//                       catch_on_halt, halting it while the others run ticks the last child once.
// Decorators (one child):
//   Inverter, ForceSuccess, ForceFailure   map the child's result; Running passes through.
//   Repeat num_cycles   runs the child again after each success; Success after num_cycles
//                       successes (-1: forever); Failure as soon as the child fails.
//   RetryUntilSuccessful num_attempts      the same with success and failure exchanged.
//                       As in the editors' library the next cycle starts in the same tick, but a
//                       cycle that finished at its very first tick hands the tick back first
//                       (Running), so that a loop over instant children never stalls a frame.
//   KeepRunningUntilFailure                Running while the child succeeds; Failure when it fails.
//   Timeout msec        halts the child and fails once msec of game time passed since it started.
//   Delay delay_msec    Running for delay_msec of game time, then ticks the child.
//   RunOnce then_skip="true"   ticks the child until it finishes once; afterwards Skipped (or,
//                       with then_skip false, the child's result again) without ticking it.
//   Precondition if="script" else="FAILURE"   ticks the child while the script holds; else
//                       halts it and answers else.
//   SkipUnlessUpdated entry="{v}"   Skipped unless v was written since the node last looked;
//                       WaitValueUpdate entry="{v}" Running until then; then the child runs.
//   LoopInt, LoopDouble, LoopBool, LoopString queue="1;2;3" value="{item}" if_empty="SUCCESS"
//                       each tick the child is not running, takes the next item into value and
//                       ticks the child; Running until the queue is empty, then if_empty; Failure
//                       as soon as the child fails. queue="{q}" takes items off the front of the
//                       string variable q ("a;b;c").
// Leaves:
//   AlwaysSuccess, AlwaysFailure
//   Sleep msec          Running until msec of game time passed, then Success.
//   Script code="..."   runs the script; Success (Failure when it failed).
//   ScriptCondition code="..."   Success when the script holds, else Failure.
//   SetBlackboard value="..." output_key="{v}"   writes a literal or another variable into v.
//   UnsetBlackboard key="{v}"   forgets v's value.
//   WasEntryUpdated entry="{v}" Success when v was written since this node last looked.
//   CheckBool key="{v}" value="true", CompareFloat key="{v}" op="&lt;" value, SetBool, SetFloat
//                       this runtime's own helpers (op: < <= > >= == != or lt le gt ge eq ne);
//                       a file using them declares them in its TreeNodesModel for the editors.
//   a registered action (BtNodeRegistry)
// SubTree ID="Flee": that tree, expanded in place (a tree may not include itself). As in the
// editors, a subtree's variables are its own unless passed in: inner="{outer}" shares one,
// inner="{=}" shares the one of the same name, inner="2.5" starts one at a literal,
// _autoremap="true" shares every name not listed.
//
// Time: ticks come from the game loop on game time, never from timer threads: Timeout,
// Delay and Sleep count the game time the tree has been ticked with, so a tree that is not
// ticked (time scale 0) does not age and headless runs stay exact.

#include <memory>
#include <string>
#include <string_view>

#include "platform/bt/BtNodeRegistry.h"
#include "platform/bt/BtTree.h"

namespace Engine {

class BtTreeParser {
public:
    explicit BtTreeParser(const BtNodeRegistry& nodes) : _nodes(nodes) {}

    [[nodiscard]] std::shared_ptr<const BtTree> ParseFile(const std::string& path) const;
    // `file` names the text in messages; includes are read relative to its folder, or to
    // `includeDir`.
    [[nodiscard]] std::shared_ptr<const BtTree> ParseText(std::string_view xml, const std::string& file) const;
    [[nodiscard]] std::shared_ptr<const BtTree> ParseText(std::string_view xml, const std::string& file,
                                                          const std::string& includeDir) const;

private:
    const BtNodeRegistry& _nodes;
};

}  // namespace Engine
