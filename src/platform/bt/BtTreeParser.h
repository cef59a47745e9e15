#pragma once
// Reads behaviour-tree files: XML in the version-4 format of the common behaviour-tree
// editors. Every problem is an AssetError "<file>:<line>: <what>".
//
//   <root BTCPP_format="4" main_tree_to_execute="Main">
//     <Blackboard>                                  starting values; others start at 0 / false
//       <Float name="CurrentSpeed" value="1.6"/>
//       <Bool name="AttackPlayer" value="false"/>
//       <Vector3 name="Home" value="0;0;0"/>
//     </Blackboard>
//     <BehaviorTree ID="Main"> exactly one node </BehaviorTree>
//     <BehaviorTree ID="Flee"> ... </BehaviorTree>
//     <TreeNodesModel> editor metadata, ignored </TreeNodesModel>
//   </root>
//
// A node is an element named after its type (<Sequence>, <MoveTo speed="{CurrentSpeed}"/>) or
// the long form <Action ID="MoveTo" .../> (Condition, Decorator and Control alike). Its
// attributes are its ports; "name" is a free label. An input port takes a literal or a
// variable as "{Name}"; a variable port takes a name. A variable's type (float, bool,
// Vector3) comes from the ports that use it, and one name has one type in a tree.
// With main_tree_to_execute left out the file must hold a single BehaviorTree.
//
// Controls (one or more children):
//   Sequence            children in order; Running while one runs, resuming at it next tick;
//                       Failure at the first failure; Success when all succeeded.
//   SequenceWithMemory  as Sequence, but after a failure the next tick starts at the failed child.
//   ReactiveSequence    starts at the first child every tick, so the conditions before a running
//                       child are checked every tick; a failure or a newly running child halts
//                       the running children after it.
//   Fallback            children in order until one succeeds (Success); Failure when all failed.
//   ReactiveFallback    starts at the first child every tick; a success or a newly running child
//                       halts the running children after it.
//   Parallel success_count="-1" failure_count="1"
//                       ticks every unfinished child each tick; Success once success_count
//                       children succeeded, Failure once failure_count failed or success is out of
//                       reach; a negative count counts back from the number of children (-1 =
//                       all). Finishing halts the children still running.
//   IfThenElse          (2 or 3 children) the first decides once, then the second (on Success) or
//                       the third (on Failure; Failure when there is none) runs to its end.
//   WhileDoElse         (2 or 3 children) as IfThenElse, but the first is ticked every tick and a
//                       change of answer halts the running branch.
// Decorators (one child):
//   Inverter, ForceSuccess, ForceFailure   map the child's result; Running passes through.
//   Repeat num_cycles   after each success runs the child again, one run per tick so that a
//                       loop never stalls a frame; Success after num_cycles successes (-1:
//                       forever); Failure as soon as the child fails.
//   RetryUntilSuccessful num_attempts      the same with success and failure exchanged.
//   KeepRunningUntilFailure                Running while the child succeeds; Failure when it fails.
//   Timeout msec        halts the child and fails once msec of game time passed since it started.
//   Delay delay_msec    Running for delay_msec of game time, then ticks the child.
// Leaves:
//   AlwaysSuccess, AlwaysFailure
//   Sleep msec          Running until msec of game time passed, then Success.
//   CheckBool key value="true"             Success when the bool variable equals value.
//   CompareFloat key op value              Success when "variable op value" holds; op is one of
//                       < <= > >= == != (write &lt; and &gt; in XML) or lt le gt ge eq ne.
//   SetBool key value, SetFloat key value  write the variable; Success.
//   a registered action (BtNodeRegistry)
// SubTree ID="Flee": that tree of the same file, expanded in place (a tree may not include
// itself). As in the editors, a subtree's variables are its own unless passed in:
// inner="{outer}" shares one, inner="2.5" starts one at a literal, _autoremap="true" shares
// every name not listed.
//
// Time: Timeout, Delay and Sleep count the game time the tree has been ticked with, so a tree
// that is not ticked (time scale 0) does not age.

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
    // `file` names the text in messages.
    [[nodiscard]] std::shared_ptr<const BtTree> ParseText(std::string_view xml, const std::string& file) const;

private:
    const BtNodeRegistry& _nodes;
};

}  // namespace Engine
