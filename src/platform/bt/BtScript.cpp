#include "platform/bt/BtScript.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Engine {
namespace {

constexpr int kMaxDepth = 48;

enum class Tok : std::uint8_t { End, Number, Text, Name, Punct };

struct Token {
    Tok Kind = Tok::End;
    std::string_view Text;
    double Number = 0.0;
    std::size_t At = 0;
};

// Splits a script into tokens; false with `error` on a character that starts none.
bool Lex(std::string_view code, std::vector<Token>& out, std::string& error) {
    static constexpr std::string_view kPunct[] = {":=", "+=", "-=", "*=", "/=", "==", "!=", "<=", ">=", "&&",
                                                  "||", "=",  "+",  "-",  "*",  "/",  "<",  ">",  "!",  "&",
                                                  "|",  "^",  "~",  "(",  ")",  "?",  ":",  ";"};
    std::size_t i = 0;
    while (i < code.size()) {
        const char c = code[i];
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            ++i;
            continue;
        }
        Token t;
        t.At = i;
        if (std::isdigit(static_cast<unsigned char>(c)) != 0 ||
            (c == '.' && i + 1 < code.size() && std::isdigit(static_cast<unsigned char>(code[i + 1])) != 0)) {
            std::size_t j = i;
            if (c == '0' && j + 1 < code.size() && (code[j + 1] == 'x' || code[j + 1] == 'X')) {
                j += 2;
                while (j < code.size() && std::isxdigit(static_cast<unsigned char>(code[j])) != 0) ++j;
                long long v = 0;
                const auto [p, ec] = std::from_chars(code.data() + i + 2, code.data() + j, v, 16);
                if (ec != std::errc() || p != code.data() + j) {
                    error = "bad number at " + std::to_string(i + 1);
                    return false;
                }
                t.Number = static_cast<double>(v);
            } else {
                while (j < code.size() && (std::isdigit(static_cast<unsigned char>(code[j])) != 0 || code[j] == '.'))
                    ++j;
                if (j < code.size() && (code[j] == 'e' || code[j] == 'E')) {
                    ++j;
                    if (j < code.size() && (code[j] == '+' || code[j] == '-')) ++j;
                    while (j < code.size() && std::isdigit(static_cast<unsigned char>(code[j])) != 0) ++j;
                }
                const auto [p, ec] = std::from_chars(code.data() + i, code.data() + j, t.Number);
                if (ec != std::errc() || p != code.data() + j) {
                    error = "bad number '" + std::string(code.substr(i, j - i)) + "' at " + std::to_string(i + 1);
                    return false;
                }
            }
            t.Kind = Tok::Number;
            t.Text = code.substr(i, j - i);
            i = j;
        } else if (c == '\'' || c == '"') {
            const std::size_t end = code.find(c, i + 1);
            if (end == std::string_view::npos) {
                error = "a string opened at " + std::to_string(i + 1) + " is not closed";
                return false;
            }
            t.Kind = Tok::Text;
            t.Text = code.substr(i + 1, end - i - 1);
            i = end + 1;
        } else if (std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '@') {
            std::size_t j = i + 1;
            while (j < code.size() && (std::isalnum(static_cast<unsigned char>(code[j])) != 0 || code[j] == '_')) ++j;
            t.Kind = Tok::Name;
            t.Text = code.substr(i, j - i);
            i = j;
        } else {
            for (std::string_view p : kPunct) {
                if (code.substr(i, p.size()) == p) {
                    t.Kind = Tok::Punct;
                    t.Text = p;
                    break;
                }
            }
            if (t.Kind != Tok::Punct) {
                error = std::string("unexpected '") + c + "' at " + std::to_string(i + 1);
                return false;
            }
            i += t.Text.size();
        }
        out.push_back(t);
    }
    Token end;
    end.At = code.size();
    out.push_back(end);
    return true;
}

bool Whole(double v, long long& out) {
    if (!std::isfinite(v) || std::trunc(v) != v || std::fabs(v) > 9.0e15) return false;
    out = static_cast<long long>(v);
    return true;
}

double Num(const ScriptValue& v) { return v.Type == VariableType::Bool ? (v.Bool ? 1.0 : 0.0) : v.Number; }

void SetNumber(ScriptValue& v, double n) {
    v.Type = VariableType::Float;
    v.Number = n;
}

void SetBool(ScriptValue& v, bool b) {
    v.Type = VariableType::Bool;
    v.Bool = b;
}

}  // namespace

class BtScript::Parser {
public:
    Parser(BtScript& script, const BtScriptNames& names, std::vector<Token> tokens)
        : _s(script), _names(names), _t(std::move(tokens)) {}

    bool Run(std::string& error) {
        _s._root = Statements();
        if (_error.empty() && Peek().Kind != Tok::End) Fail("unexpected '" + std::string(Peek().Text) + "'");
        error = _error;
        return _error.empty();
    }

private:
    const Token& Peek() const { return _t[_at]; }
    bool IsPunct(std::string_view p) const { return Peek().Kind == Tok::Punct && Peek().Text == p; }
    bool Take(std::string_view p) {
        if (!IsPunct(p)) return false;
        ++_at;
        return true;
    }
    std::int32_t Fail(const std::string& what) {
        if (_error.empty()) _error = what + " at " + std::to_string(Peek().At + 1);
        return -1;
    }
    std::int32_t Add(Node n) {
        _s._nodes.push_back(std::move(n));
        return static_cast<std::int32_t>(_s._nodes.size() - 1);
    }
    std::int32_t Pair(Op op, std::int32_t a, std::int32_t b) {
        Node n;
        n.What = op;
        n.A = a;
        n.B = b;
        return Add(std::move(n));
    }
    std::int32_t NameIndex(std::string_view written) {
        const std::string full = _names.FullName(written);
        for (std::size_t k = 0; k < _s._names.size(); ++k) {
            if (_s._names[k] == full) return static_cast<std::int32_t>(k);
        }
        _s._names.push_back(full);
        return static_cast<std::int32_t>(_s._names.size() - 1);
    }

    std::int32_t Statements() {
        if (Peek().Kind == Tok::End) return Fail("empty script");
        std::int32_t left = Statement();
        while (_error.empty() && Take(";")) {
            if (Peek().Kind == Tok::End) break;
            left = Pair(Op::Then, left, Statement());
        }
        return left;
    }

    std::int32_t Statement() {
        static constexpr std::pair<std::string_view, Op> kAssign[] = {{":=", Op::Declare},   {"=", Op::Assign},
                                                                      {"+=", Op::AddAssign}, {"-=", Op::SubAssign},
                                                                      {"*=", Op::MulAssign}, {"/=", Op::DivAssign}};
        if (Peek().Kind == Tok::Name && _t[_at + 1].Kind == Tok::Punct) {
            for (const auto& [text, op] : kAssign) {
                if (_t[_at + 1].Text != text) continue;
                Node n;
                n.What = op;
                n.Name = NameIndex(Peek().Text);
                _at += 2;
                n.A = Expression(0);
                return Add(std::move(n));
            }
        }
        return Expression(0);
    }

    std::int32_t Expression(int depth) {
        if (depth > kMaxDepth) return Fail("the script nests too deep");
        const std::int32_t cond = Binary(0, depth);
        if (!Take("?")) return cond;
        Node n;
        n.What = Op::Choice;
        n.A = cond;
        n.B = Expression(depth + 1);
        if (!Take(":")) return Fail("'?' without ':'");
        n.C = Expression(depth + 1);
        return Add(std::move(n));
    }

    // Precedence climbing over the binary operators, loosest first.
    std::int32_t Binary(int level, int depth) {
        static const std::vector<std::vector<std::pair<std::string_view, Op>>> kLevels = {
            {{"||", Op::Or}},
            {{"&&", Op::And}},
            {{"|", Op::BitOr}},
            {{"^", Op::BitXor}},
            {{"&", Op::BitAnd}},
            {{"==", Op::Eq}, {"!=", Op::Ne}},
            {{"<", Op::Lt}, {"<=", Op::Le}, {">", Op::Gt}, {">=", Op::Ge}},
            {{"+", Op::Add}, {"-", Op::Sub}},
            {{"*", Op::Mul}, {"/", Op::Div}},
        };
        if (level == static_cast<int>(kLevels.size())) return Unary(depth);
        std::int32_t left = Binary(level + 1, depth);
        for (;;) {
            bool matched = false;
            for (const auto& [text, op] : kLevels[static_cast<std::size_t>(level)]) {
                if (!IsPunct(text)) continue;
                ++_at;
                left = Pair(op, left, Binary(level + 1, depth));
                matched = true;
                break;
            }
            if (!matched || !_error.empty()) return left;
        }
    }

    std::int32_t Unary(int depth) {
        if (depth > kMaxDepth) return Fail("the script nests too deep");
        for (const auto& [text, op] :
             {std::pair<std::string_view, Op>{"-", Op::Neg}, {"!", Op::Not}, {"~", Op::BitNot}}) {
            if (Take(text)) return Pair(op, Unary(depth + 1), -1);
        }
        return Primary(depth);
    }

    std::int32_t Primary(int depth) {
        const Token t = Peek();
        Node n;
        switch (t.Kind) {
            case Tok::Number:
                ++_at;
                n.What = Op::Number;
                n.Number = t.Number;
                return Add(std::move(n));
            case Tok::Text:
                ++_at;
                n.What = Op::Text;
                n.Text = t.Text;
                return Add(std::move(n));
            case Tok::Name: {
                ++_at;
                int value = 0;
                if (t.Text == "true" || t.Text == "false") {
                    n.What = Op::Bool;
                    n.Number = t.Text == "true" ? 1.0 : 0.0;
                } else if (_names.Enum(t.Text, value)) {
                    n.What = Op::Number;
                    n.Number = value;
                } else {
                    n.What = Op::Var;
                    n.Name = NameIndex(t.Text);
                }
                return Add(std::move(n));
            }
            case Tok::Punct:
                if (Take("(")) {
                    const std::int32_t inner = Expression(depth + 1);
                    if (!Take(")")) return Fail("')' expected");
                    return inner;
                }
                return Fail("unexpected '" + std::string(t.Text) + "'");
            case Tok::End:
                break;
        }
        return Fail("the script ends too soon");
    }

    BtScript& _s;
    const BtScriptNames& _names;
    std::vector<Token> _t;
    std::size_t _at = 0;
    std::string _error;
};

bool BtScript::Parse(std::string_view code, const BtScriptNames& names, std::string& error) {
    _code = code;
    _nodes.clear();
    _names.clear();
    _bound = false;
    std::vector<Token> tokens;
    if (!Lex(code, tokens, error)) return false;
    return Parser(*this, names, std::move(tokens)).Run(error);
}

class BtScript::Binder {
public:
    Binder(BtScript& s, BtScriptNames& names, bool guess) : _s(s), _names(names), _guess(guess) {}

    Kind Type(std::int32_t i, Kind hint) {
        Node& n = _s._nodes[static_cast<std::size_t>(i)];
        n.Type = Compute(n, hint);
        return n.Type;
    }

    std::string Error;
    bool Fatal = false;

private:
    static bool Numeric(Kind k) { return k == Kind::Number || k == Kind::Bool; }
    static const char* Name(Kind k) {
        switch (k) {
            case Kind::Number:
                return "number";
            case Kind::Bool:
                return "boolean";
            case Kind::Text:
                return "string";
            case Kind::Unknown:
                break;
        }
        return "value";
    }
    Kind Pending(const std::string& what) {
        if (Error.empty()) Error = what;
        return Kind::Unknown;
    }
    Kind Wrong(const std::string& what) {
        if (!Fatal) Error = what;
        Fatal = true;
        return Kind::Unknown;
    }
    static Kind KindOf(VariableType t) {
        switch (t) {
            case VariableType::Float:
                return Kind::Number;
            case VariableType::Bool:
                return Kind::Bool;
            case VariableType::String:
                return Kind::Text;
            case VariableType::Vector3:
                break;
        }
        return Kind::Unknown;
    }
    static VariableType TypeFor(Kind k) {
        return k == Kind::Bool ? VariableType::Bool : (k == Kind::Text ? VariableType::String : VariableType::Float);
    }

    // Binds a variable node or an assignment's target; Unknown while its type is not known.
    Kind Variable(Node& n, Kind hint, bool mayDeclare) {
        const std::string& full = _s._names[static_cast<std::size_t>(n.Name)];
        BlackboardKey key = _names.Find(full);
        if (!key.Valid() && hint != Kind::Unknown && (mayDeclare || _guess)) key = _names.Declare(full, TypeFor(hint));
        if (!key.Valid()) return Pending("cannot tell the type of '" + full + "'");
        if (key.Type == VariableType::Vector3) return Wrong("the Vector3 variable '" + full + "' cannot be used here");
        n.Slot = key.Slot;
        n.SlotType = key.Type;
        return KindOf(key.Type);
    }

    Kind Assignment(Node& n) {
        const std::string& full = _s._names[static_cast<std::size_t>(n.Name)];
        // "=" writes only a variable that exists; the compound forms read it first, so with
        // nothing else to go by they make it the kind their value is.
        const bool declares = n.What == Op::Declare || (_guess && n.What != Op::Assign);
        if (!declares && !_names.Find(full).Valid()) {
            if (_guess) return Wrong("'" + full + "' is written with '" + Symbol(n.What) + "' but nothing declares it");
            return Pending("cannot tell the type of '" + full + "'");
        }
        Kind target = Kind::Unknown;
        if (_names.Find(full).Valid()) target = Variable(n, Kind::Unknown, false);
        if (Fatal) return Kind::Unknown;
        const Kind valueHint = target != Kind::Unknown ? target : Kind::Unknown;
        const Kind value =
            Type(n.A, n.What == Op::AddAssign || declares || n.What == Op::Assign ? valueHint : Kind::Number);
        if (value == Kind::Unknown) return Kind::Unknown;
        if (target == Kind::Unknown) target = Variable(n, value, true);
        if (target == Kind::Unknown) return Kind::Unknown;
        const bool fits = target == Kind::Text ? value == Kind::Text : Numeric(value);
        if (!fits)
            return Wrong("cannot store a " + std::string(Name(value)) + " in the " + Name(target) + " '" + full + "'");
        if (n.What != Op::Declare && n.What != Op::Assign && n.What != Op::AddAssign && target != Kind::Number) {
            return Wrong("'" + Symbol(n.What) + "' needs a number, and '" + full + "' is a " + Name(target));
        }
        if (n.What == Op::AddAssign && target == Kind::Bool) return Wrong("'+=' on the boolean '" + full + "'");
        return target;
    }

    static std::string Symbol(Op op) {
        switch (op) {
            case Op::Declare:
                return ":=";
            case Op::Assign:
                return "=";
            case Op::AddAssign:
                return "+=";
            case Op::SubAssign:
                return "-=";
            case Op::MulAssign:
                return "*=";
            default:
                return "/=";
        }
    }

    // Types two operands, letting a known one tell an unknown one its type.
    bool Both(const Node& n, Kind hint, Kind& a, Kind& b) {
        const std::string before = Error;
        a = Type(n.A, hint);
        b = Type(n.B, a != Kind::Unknown ? a : hint);
        if (a == Kind::Unknown && b != Kind::Unknown) a = Type(n.A, b);
        const bool known = a != Kind::Unknown && b != Kind::Unknown;
        if (known && !Fatal) Error = before;  // what was pending on the way is known now
        return known;
    }

    Kind Compute(Node& n, Kind hint) {
        Kind a = Kind::Unknown;
        Kind b = Kind::Unknown;
        switch (n.What) {
            case Op::Number:
                return Kind::Number;
            case Op::Bool:
                return Kind::Bool;
            case Op::Text:
                return Kind::Text;
            case Op::Var:
                return Variable(n, hint, false);
            case Op::Declare:
            case Op::Assign:
            case Op::AddAssign:
            case Op::SubAssign:
            case Op::MulAssign:
            case Op::DivAssign:
                return Assignment(n);
            case Op::Then:
                a = Type(n.A, Kind::Unknown);
                b = Type(n.B, hint);
                return a == Kind::Unknown ? a : b;
            case Op::Neg:
            case Op::BitNot:
                a = Type(n.A, Kind::Number);
                if (a == Kind::Unknown) return a;
                return Numeric(a) ? Kind::Number : Wrong("a string where a number belongs");
            case Op::Not:
                a = Type(n.A, Kind::Bool);
                if (a == Kind::Unknown) return a;
                return Numeric(a) ? Kind::Bool : Wrong("'!' on a string");
            case Op::And:
            case Op::Or:
                if (!Both(n, Kind::Bool, a, b)) return Kind::Unknown;
                return Numeric(a) && Numeric(b) ? Kind::Bool : Wrong("'&&' or '||' on a string");
            case Op::Add:
                if (!Both(n, hint == Kind::Text ? Kind::Text : Kind::Number, a, b)) return Kind::Unknown;
                if (a == Kind::Text || b == Kind::Text) {
                    return a == b ? Kind::Text : Wrong("'+' joins two strings or adds two numbers, not one of each");
                }
                return Kind::Number;
            case Op::Sub:
            case Op::Mul:
            case Op::Div:
            case Op::BitAnd:
            case Op::BitOr:
            case Op::BitXor:
                if (!Both(n, Kind::Number, a, b)) return Kind::Unknown;
                return Numeric(a) && Numeric(b) ? Kind::Number : Wrong("arithmetic on a string");
            case Op::Eq:
            case Op::Ne:
            case Op::Lt:
            case Op::Le:
            case Op::Gt:
            case Op::Ge: {
                const std::string before = Error;
                if (!Both(n, Kind::Unknown, a, b)) {
                    if (!_guess || Fatal) return Kind::Unknown;
                    // Neither side tells the other: a comparison is most often of numbers.
                    if (!Both(n, Kind::Number, a, b)) return Kind::Unknown;
                    Error = before;
                }
                if ((a == Kind::Text) != (b == Kind::Text)) return Wrong("compares a string with a number");
                return Kind::Bool;
            }
            case Op::Choice:
                a = Type(n.A, Kind::Bool);
                if (a == Kind::Text) return Wrong("a string cannot choose");
                if (!Both(Node{.What = Op::Then, .A = n.B, .B = n.C}, hint, a, b)) return Kind::Unknown;
                if (a == b) return a;
                if (Numeric(a) && Numeric(b)) return Kind::Number;
                return Wrong("the two choices of '?' are a string and a number");
        }
        return Kind::Unknown;
    }

    BtScript& _s;
    BtScriptNames& _names;
    bool _guess;
};

bool BtScript::Bind(BtScriptNames& names, bool guess, bool truth, std::string& error, bool& fatal) {
    Binder b(*this, names, guess);
    const Kind k = b.Type(_root, truth ? Kind::Bool : Kind::Unknown);
    fatal = b.Fatal;
    if (k == Kind::Unknown || b.Fatal || !b.Error.empty()) {
        error = b.Error.empty() ? "cannot tell the type of its value" : b.Error;
        return false;
    }
    if (truth && k == Kind::Text) {
        fatal = true;
        error = "a string cannot be true or false";
        return false;
    }
    _bound = true;
    FindFlag();
    return true;
}

bool BtScript::Run(Blackboard& vars, ScriptValue& result) const { return Eval(_root, vars, result); }

void BtScript::FindFlag() {
    _flag = -1;
    const Node* n = &_nodes[static_cast<std::size_t>(_root)];
    _negated = n->What == Op::Not;
    if (_negated) n = &_nodes[static_cast<std::size_t>(n->A)];
    if (n->What == Op::Var && n->SlotType == VariableType::Bool) _flag = n->Slot;
}

bool BtScript::CheckAny(Blackboard& vars, bool& truth) const {
    ScriptValue v;
    if (!Eval(_root, vars, v)) return false;
    truth = v.Truth();
    return true;
}

bool BtScript::Load(const Node& n, const Blackboard& vars, ScriptValue& out) {
    if (!vars.IsSetAt(n.Slot)) return false;
    switch (n.SlotType) {
        case VariableType::Float:
            SetNumber(out, vars.FloatAt(n.Slot));
            return true;
        case VariableType::Bool:
            SetBool(out, vars.BoolAt(n.Slot));
            return true;
        case VariableType::String:
            out.Type = VariableType::String;
            out.Text = vars.StringAt(n.Slot);
            return true;
        case VariableType::Vector3:
            break;
    }
    return false;
}

void BtScript::Store(const Node& n, Blackboard& vars, const ScriptValue& v) {
    switch (n.SlotType) {
        case VariableType::Float:
            vars.SetFloatAt(n.Slot, static_cast<float>(Num(v)));
            break;
        case VariableType::Bool:
            vars.SetBoolAt(n.Slot, v.Truth());
            break;
        case VariableType::String:
            vars.SetStringAt(n.Slot, v.Text);
            break;
        case VariableType::Vector3:
            break;
    }
}

bool BtScript::Eval(std::int32_t i, Blackboard& vars, ScriptValue& out) const {
    const Node& n = _nodes[static_cast<std::size_t>(i)];
    switch (n.What) {
        case Op::Number:
            SetNumber(out, n.Number);
            return true;
        case Op::Bool:
            SetBool(out, n.Number != 0.0);
            return true;
        case Op::Text:
            out.Type = VariableType::String;
            out.Text = n.Text;
            return true;
        case Op::Var:
            return Load(n, vars, out);
        case Op::Then:
            return Eval(n.A, vars, out) && Eval(n.B, vars, out);
        case Op::Neg:
            if (!Eval(n.A, vars, out)) return false;
            SetNumber(out, -Num(out));
            return true;
        case Op::Not:
            if (!Eval(n.A, vars, out)) return false;
            SetBool(out, !out.Truth());
            return true;
        case Op::BitNot: {
            if (!Eval(n.A, vars, out)) return false;
            long long v = 0;
            if (!Whole(Num(out), v)) return false;
            SetNumber(out, static_cast<double>(~v));
            return true;
        }
        case Op::And:
        case Op::Or: {
            if (!Eval(n.A, vars, out)) return false;
            const bool left = out.Truth();
            if (left == (n.What == Op::Or)) {
                SetBool(out, left);
                return true;
            }
            if (!Eval(n.B, vars, out)) return false;
            SetBool(out, out.Truth());
            return true;
        }
        case Op::Choice:
            if (!Eval(n.A, vars, out) || !Eval(out.Truth() ? n.B : n.C, vars, out)) return false;
            if (n.Type == Kind::Number) SetNumber(out, Num(out));  // a boolean branch of a numeric choice
            return true;
        case Op::Declare:
        case Op::Assign:
        case Op::AddAssign:
        case Op::SubAssign:
        case Op::MulAssign:
        case Op::DivAssign:
            return EvalAssign(n, vars, out);
        default:
            return EvalBinary(n, vars, out);
    }
}

bool BtScript::EvalBinary(const Node& n, Blackboard& vars, ScriptValue& out) const {
    ScriptValue right;
    if (!Eval(n.A, vars, out) || !Eval(n.B, vars, right)) return false;
    if (out.Type == VariableType::String) {
        const int c = out.Text.compare(right.Text);
        switch (n.What) {
            case Op::Add:
                out.Text += right.Text;
                return true;
            case Op::Eq:
                SetBool(out, c == 0);
                return true;
            case Op::Ne:
                SetBool(out, c != 0);
                return true;
            case Op::Lt:
                SetBool(out, c < 0);
                return true;
            case Op::Le:
                SetBool(out, c <= 0);
                return true;
            case Op::Gt:
                SetBool(out, c > 0);
                return true;
            case Op::Ge:
                SetBool(out, c >= 0);
                return true;
            default:
                return false;
        }
    }
    const double a = Num(out);
    const double b = Num(right);
    // Variables hold single precision: compare at that precision, so that x == 0.1 holds
    // for the x that a script set to 0.1.
    const auto fa = static_cast<float>(a);
    const auto fb = static_cast<float>(b);
    long long ia = 0;
    long long ib = 0;
    switch (n.What) {
        case Op::Add:
            SetNumber(out, a + b);
            return true;
        case Op::Sub:
            SetNumber(out, a - b);
            return true;
        case Op::Mul:
            SetNumber(out, a * b);
            return true;
        case Op::Div:
            SetNumber(out, a / b);
            return true;
        case Op::BitAnd:
        case Op::BitOr:
        case Op::BitXor:
            if (!Whole(a, ia) || !Whole(b, ib)) return false;
            SetNumber(out, static_cast<double>(n.What == Op::BitAnd  ? (ia & ib)
                                               : n.What == Op::BitOr ? (ia | ib)
                                                                     : (ia ^ ib)));
            return true;
        case Op::Eq:
            SetBool(out, fa == fb);
            return true;
        case Op::Ne:
            SetBool(out, fa != fb);
            return true;
        case Op::Lt:
            SetBool(out, fa < fb);
            return true;
        case Op::Le:
            SetBool(out, fa <= fb);
            return true;
        case Op::Gt:
            SetBool(out, fa > fb);
            return true;
        case Op::Ge:
            SetBool(out, fa >= fb);
            return true;
        default:
            return false;
    }
}

bool BtScript::EvalAssign(const Node& n, Blackboard& vars, ScriptValue& out) const {
    if (!Eval(n.A, vars, out)) return false;
    if (n.What != Op::Declare && n.What != Op::Assign) {
        ScriptValue old;
        if (!Load(n, vars, old)) return false;
        if (old.Type == VariableType::String) {
            old.Text += out.Text;
            out = std::move(old);
        } else {
            const double a = Num(old);
            const double b = Num(out);
            SetNumber(out, n.What == Op::AddAssign   ? a + b
                           : n.What == Op::SubAssign ? a - b
                           : n.What == Op::MulAssign ? a * b
                                                     : a / b);
        }
    }
    Store(n, vars, out);
    return true;
}

}  // namespace Engine
