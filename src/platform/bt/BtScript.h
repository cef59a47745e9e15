#pragma once
// The tree format's small expression language, used by Script, ScriptCondition, Precondition
// and the pre and post conditions of every node:
//
//   A := 42; B = A * 2        ":=" may make a new variable, "=" only writes one that exists
//   msg := 'hello' + name     strings in single (or double) quotes; "+" joins strings
//   n += 1; n -= 1; n *= 2; n /= 2
//   (A > 3 && !done) || B == 'x'   comparisons and logic give booleans
//   mask := 0x0F & flags | 1 ^ 2; ~mask   bitwise on whole numbers
//   speed := fast ? 2.5 : 1.6  the choice operator
//   state := RUNNING           enums registered with the node registry are whole numbers
//
// Statements are separated by ';'; the value of a script is that of its last statement.
// Scripts are checked and typed when the tree is built, against the tree's variables: a
// variable's type is the one its ports or assignments give it, so that running a script
// reads and writes slots and looks up no names. Running one allocates nothing unless it
// builds strings longer than the library's short-string buffer. A script that reads a
// variable holding no value, or does bitwise arithmetic on a number that is not whole,
// fails; the node that ran it answers Failure.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bt/Blackboard.h"

namespace Engine {

// What a script sees of the tree being built.
class BtScriptNames {
public:
    virtual ~BtScriptNames() = default;
    // The blackboard name that `name` written in this script stands for.
    [[nodiscard]] virtual std::string FullName(std::string_view name) const = 0;
    // The value of a registered enum name; false when there is none.
    virtual bool Enum(std::string_view name, int& value) const = 0;
    // The variable called `full`, or an invalid key while nothing has declared it.
    [[nodiscard]] virtual BlackboardKey Find(const std::string& full) const = 0;
    virtual BlackboardKey Declare(const std::string& full, VariableType type) = 0;
};

// A value while a script runs.
struct ScriptValue {
    VariableType Type = VariableType::Float;
    double Number = 0.0;
    bool Bool = false;
    std::string Text;
    [[nodiscard]] bool Truth() const { return Type == VariableType::Bool ? Bool : Number != 0.0; }
};

class BtScript {
public:
    // Parses `code`; false with `error` set on bad syntax.
    bool Parse(std::string_view code, const BtScriptNames& names, std::string& error);
    // Types the script against the variables declared so far. Answers false with `error`
    // while some variable's type cannot be told yet; with `guess`, a variable nothing else
    // declares takes the type its use asks for (a number, a boolean or a string).
    // `truth`: the script's value is used as true or false. `fatal` is set for mistakes no
    // later declaration can mend.
    bool Bind(BtScriptNames& names, bool guess, bool truth, std::string& error, bool& fatal);
    [[nodiscard]] bool Bound() const { return _bound; }
    [[nodiscard]] const std::string& Code() const { return _code; }

    // Runs the script; false when it failed.
    bool Run(Blackboard& vars, ScriptValue& result) const;
    // Runs it for its truth; false when it failed.
    bool Check(Blackboard& vars, bool& truth) const {
        if (_flag >= 0) {  // a lone boolean variable, or its negation: the usual condition
            if (!vars.IsSetAt(_flag)) return false;
            truth = vars.BoolAt(_flag) != _negated;
            return true;
        }
        return CheckAny(vars, truth);
    }

private:
    enum class Op : std::uint8_t {
        Number,
        Bool,
        Text,
        Var,
        Neg,
        Not,
        BitNot,
        Add,
        Sub,
        Mul,
        Div,
        BitAnd,
        BitOr,
        BitXor,
        And,
        Or,
        Eq,
        Ne,
        Lt,
        Le,
        Gt,
        Ge,
        Choice,
        Declare,  // :=
        Assign,   // =
        AddAssign,
        SubAssign,
        MulAssign,
        DivAssign,
        Then,  // a ; b
    };
    enum class Kind : std::uint8_t { Unknown, Number, Bool, Text };
    struct Node {
        Op What = Op::Number;
        Kind Type = Kind::Unknown;
        std::int32_t A = -1;
        std::int32_t B = -1;
        std::int32_t C = -1;
        std::int32_t Name = -1;  // into _names, for Var and assignments
        std::int32_t Slot = -1;
        VariableType SlotType = VariableType::Float;
        double Number = 0.0;
        std::string Text;
    };
    class Parser;
    class Binder;

    bool CheckAny(Blackboard& vars, bool& truth) const;
    void FindFlag();
    bool Eval(std::int32_t i, Blackboard& vars, ScriptValue& out) const;
    bool EvalBinary(const Node& n, Blackboard& vars, ScriptValue& out) const;
    bool EvalAssign(const Node& n, Blackboard& vars, ScriptValue& out) const;
    static bool Load(const Node& n, const Blackboard& vars, ScriptValue& out);
    static void Store(const Node& n, Blackboard& vars, const ScriptValue& v);

    std::string _code;
    std::vector<Node> _nodes;
    std::vector<std::string> _names;  // full names
    std::int32_t _root = -1;
    bool _bound = false;
    std::int32_t _flag = -1;  // the slot of a script that is only "flag" or "!flag"
    bool _negated = false;
};

}  // namespace Engine
