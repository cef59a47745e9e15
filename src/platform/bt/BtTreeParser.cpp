#include "platform/bt/BtTreeParser.h"

#include <tinyxml2.h>

#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "platform/base/Errors.h"

namespace Engine {

using tinyxml2::XMLAttribute;
using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

namespace {

constexpr int kMaxDepth = 64;
constexpr std::size_t kMaxNodes = 10000;  // subtrees can multiply; a hostile file must not

bool IsLongForm(std::string_view name) {
    return name == "Action" || name == "Condition" || name == "Decorator" || name == "Control";
}

const char* Expected(PortType type) {
    switch (type) {
        case PortType::Float:
            return "a number";
        case PortType::Int:
            return "a whole number";
        case PortType::Bool:
            return "true or false";
        case PortType::Vector3:
            return "three numbers as x;y;z";
        case PortType::String:
            return "text";
    }
    return "?";
}

// Sets `key` of `vars` from literal text of the variable's type; false when it does not parse.
bool SetFromText(Blackboard& vars, BlackboardKey key, std::string_view text) {
    switch (key.Type) {
        case VariableType::Float: {
            float f = 0.0F;
            if (!ParseLiteral(text, f)) return false;
            vars.Set(key, f);
            return true;
        }
        case VariableType::Bool: {
            bool b = false;
            if (!ParseLiteral(text, b)) return false;
            vars.Set(key, b);
            return true;
        }
        case VariableType::Vector3: {
            Vector3 v;
            if (!ParseLiteral(text, v)) return false;
            vars.Set(key, v);
            return true;
        }
    }
    return false;
}

bool VariableTypeNamed(std::string_view element, VariableType& out) {
    if (element == "Float") {
        out = VariableType::Float;
    } else if (element == "Bool") {
        out = VariableType::Bool;
    } else if (element == "Vector3") {
        out = VariableType::Vector3;
    } else {
        return false;
    }
    return true;
}

std::string_view TrimText(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

}  // namespace

// Builds one BtTree from a parsed document.
class BtTreeBuilder {
public:
    BtTreeBuilder(const BtNodeRegistry& nodes, std::string file) : _nodes(nodes), _tree(std::make_shared<BtTree>()) {
        _tree->_file = std::move(file);
    }

    std::shared_ptr<BtTree> Build(const tinyxml2::XMLDocument& doc);

private:
    // How the variable names inside one tree or subtree expansion map to blackboard names.
    struct Scope {
        const Scope* Parent = nullptr;
        std::string Prefix;  // for the expansion's own variables
        bool AutoRemap = false;
        std::unordered_map<std::string, std::string> Names;
    };

    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw AssetError(_tree->_file + ":" + std::to_string(line) + ": " + what);
    }
    const XMLElement& ReadRoot(const XMLElement& root);
    void BuildFrom(const XMLElement& tree);
    void ReadDeclarations(const XMLElement& block);
    void CheckNoText(const XMLElement& e) const;
    std::uint32_t BuildTree(const XMLElement& tree, const Scope& scope, int depth);
    std::uint32_t BuildNode(const XMLElement& e, const Scope& scope, int depth);
    std::uint32_t ExpandSubTree(const XMLElement& e, const Scope& scope, int depth);
    void SetSubTreeLiteral(const std::string& id, const std::string& variable, const std::string& port,
                           const std::string& text, int line);
    void CheckChildCount(const BtNode& node, const BtBuiltin* builtin, std::size_t count) const;
    void BindPorts(const XMLElement& e, const std::vector<PortDecl>& ports, BtNode& node, const Scope& scope,
                   bool longForm);
    PortValue ReadPort(const PortDecl& decl, std::string_view text, const BtNode& node, const Scope& scope);
    std::int32_t Variable(std::string_view name, VariableType type, int line, const Scope& scope);
    [[nodiscard]] std::string Resolve(const std::string& name, const Scope& scope) const;
    void ReadBuiltinParams(BtNode& node);
    void CheckCount(const BtNode& node, const InputPort<int>& count, const char* port, bool againstChildren) const;

    const BtNodeRegistry& _nodes;
    std::shared_ptr<BtTree> _tree;
    std::unordered_map<std::string, const XMLElement*> _trees;
    std::vector<const XMLElement*> _order;  // the trees in file order
    std::unordered_set<std::string> _used;
    std::vector<std::string> _expanding;
    int _expansions = 0;
};

std::shared_ptr<BtTree> BtTreeBuilder::Build(const tinyxml2::XMLDocument& doc) {
    const XMLElement* root = doc.RootElement();
    if (root == nullptr) Fail(1, "no document element");
    if (std::string_view(root->Name()) != "root") {
        Fail(root->GetLineNum(), "the document element must be <root>, not <" + std::string(root->Name()) + ">");
    }
    const XMLElement& main = ReadRoot(*root);
    BuildFrom(main);
    // Trees that the main tree never reaches are still checked, so a mistake cannot wait
    // in the file until someone first uses that tree.
    for (const XMLElement* t : _order) {
        if (_used.contains(t->Attribute("ID"))) continue;
        BtTreeBuilder scratch(_nodes, _tree->_file);
        scratch._trees = _trees;
        scratch.BuildFrom(*t);
    }
    return _tree;
}

void BtTreeBuilder::BuildFrom(const XMLElement& tree) {
    const Scope scope;
    _expanding.assign(1, tree.Attribute("ID"));
    _used.insert(tree.Attribute("ID"));
    BuildTree(tree, scope, 0);
}

const XMLElement& BtTreeBuilder::ReadRoot(const XMLElement& root) {
    for (const XMLAttribute* a = root.FirstAttribute(); a != nullptr; a = a->Next()) {
        const std::string_view n = a->Name();
        if (n == "BTCPP_format") {
            if (std::string_view(a->Value()) != "4") {
                Fail(root.GetLineNum(),
                     "BTCPP_format \"" + std::string(a->Value()) + "\" is not supported (only \"4\")");
            }
        } else if (n != "main_tree_to_execute") {
            Fail(root.GetLineNum(), "<root> has no attribute '" + std::string(n) + "'");
        }
    }
    CheckNoText(root);
    std::vector<const XMLElement*> declarations;
    for (const XMLElement* e = root.FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        const std::string_view n = e->Name();
        if (n == "BehaviorTree") {
            const char* id = e->Attribute("ID");
            if (id == nullptr || *id == '\0') Fail(e->GetLineNum(), "<BehaviorTree> needs an ID");
            if (!_trees.emplace(id, e).second) Fail(e->GetLineNum(), "two trees have the ID '" + std::string(id) + "'");
            _order.push_back(e);
        } else if (n == "Blackboard") {
            declarations.push_back(e);
        } else if (n != "TreeNodesModel") {
            Fail(e->GetLineNum(), "unknown element <" + std::string(n) + "> in <root>");
        }
    }
    for (const XMLElement* d : declarations) ReadDeclarations(*d);
    const char* mainId = root.Attribute("main_tree_to_execute");
    if (mainId != nullptr) {
        auto it = _trees.find(mainId);
        if (it == _trees.end()) Fail(root.GetLineNum(), "main tree '" + std::string(mainId) + "' is not in the file");
        return *it->second;
    }
    if (_order.empty()) Fail(root.GetLineNum(), "the file holds no <BehaviorTree>");
    if (_order.size() > 1) Fail(root.GetLineNum(), "several trees and no main_tree_to_execute to choose one");
    return *_order.front();
}

void BtTreeBuilder::ReadDeclarations(const XMLElement& block) {
    CheckNoText(block);
    for (const XMLElement* e = block.FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        const std::string kind = e->Name();
        const int line = e->GetLineNum();
        VariableType type = VariableType::Float;
        if (!VariableTypeNamed(kind, type)) Fail(line, "unknown variable type <" + kind + "> (Float, Bool or Vector3)");
        for (const XMLAttribute* a = e->FirstAttribute(); a != nullptr; a = a->Next()) {
            const std::string_view n = a->Name();
            if (n != "name" && n != "value") Fail(line, "<" + kind + "> has no attribute '" + std::string(n) + "'");
        }
        if (e->FirstChildElement() != nullptr) Fail(line, "<" + kind + "> takes no children");
        const char* name = e->Attribute("name");
        if (name == nullptr || *name == '\0') Fail(line, "<" + kind + "> needs a name");
        Blackboard& vars = _tree->_defaults;
        if (vars.Find(name).Valid()) Fail(line, "variable '" + std::string(name) + "' is declared twice");
        const BlackboardKey key = vars.Declare(name, type);
        const char* value = e->Attribute("value");
        if (value != nullptr && !SetFromText(vars, key, value)) {
            Fail(line, "bad value '" + std::string(value) + "' for " + kind + " '" + name + "'");
        }
    }
}

void BtTreeBuilder::CheckNoText(const XMLElement& e) const {
    for (const XMLNode* n = e.FirstChild(); n != nullptr; n = n->NextSibling()) {
        if (n->ToText() != nullptr && !TrimText(n->Value()).empty()) {
            Fail(n->GetLineNum(), "unexpected text '" + std::string(TrimText(n->Value())) + "' in <" + e.Name() + ">");
        }
    }
}

std::uint32_t BtTreeBuilder::BuildTree(const XMLElement& tree, const Scope& scope, int depth) {
    const int line = tree.GetLineNum();
    for (const XMLAttribute* a = tree.FirstAttribute(); a != nullptr; a = a->Next()) {
        const std::string_view n = a->Name();
        if (n != "ID" && n.front() != '_') Fail(line, "<BehaviorTree> has no attribute '" + std::string(n) + "'");
    }
    CheckNoText(tree);
    const XMLElement* child = tree.FirstChildElement();
    if (child == nullptr) Fail(line, "tree '" + std::string(tree.Attribute("ID")) + "' is empty");
    if (child->NextSiblingElement() != nullptr) {
        Fail(child->NextSiblingElement()->GetLineNum(),
             "tree '" + std::string(tree.Attribute("ID")) + "' must have a single root node");
    }
    return BuildNode(*child, scope, depth);
}

std::uint32_t BtTreeBuilder::BuildNode(const XMLElement& e, const Scope& scope, int depth) {
    const int line = e.GetLineNum();
    if (depth > kMaxDepth) Fail(line, "the tree is nested more than " + std::to_string(kMaxDepth) + " deep");
    if (_tree->_nodes.size() >= kMaxNodes) Fail(line, "the tree has more than " + std::to_string(kMaxNodes) + " nodes");
    std::string type = e.Name();
    const bool longForm = IsLongForm(type);
    if (longForm) {
        const char* id = e.Attribute("ID");
        if (id == nullptr || *id == '\0') Fail(line, "<" + type + "> needs an ID naming its node type");
        type = id;
    }
    if (type == "SubTree") return ExpandSubTree(e, scope, depth);

    const BtBuiltin* builtin = FindBuiltin(type);
    const BtActionType* action = builtin == nullptr ? _nodes.Find(type) : nullptr;
    if (builtin == nullptr && action == nullptr) Fail(line, "unknown node '" + type + "'");

    const auto index = static_cast<std::uint32_t>(_tree->_nodes.size());
    _tree->_nodes.emplace_back();
    {
        BtNode& node = _tree->_nodes.back();
        node.Kind = builtin != nullptr ? builtin->Kind : BtNodeKind::Action;
        node.Action = action;
        node.TypeName = type;
        node.Line = line;
        BindPorts(e, builtin != nullptr ? builtin->Ports : action->Ports, node, scope, longForm);
    }
    CheckNoText(e);
    std::vector<std::uint32_t> children;
    for (const XMLElement* c = e.FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
        children.push_back(BuildNode(*c, scope, depth + 1));
    }
    CheckChildCount(_tree->_nodes[index], builtin, children.size());
    BtNode& node = _tree->_nodes[index];
    node.FirstChild = static_cast<std::uint32_t>(_tree->_children.size());
    node.ChildCount = static_cast<std::uint32_t>(children.size());
    _tree->_children.insert(_tree->_children.end(), children.begin(), children.end());
    ReadBuiltinParams(node);
    return index;
}

std::uint32_t BtTreeBuilder::ExpandSubTree(const XMLElement& e, const Scope& scope, int depth) {
    const int line = e.GetLineNum();
    const std::string id = e.Attribute("ID") != nullptr ? e.Attribute("ID") : "";
    if (id.empty()) Fail(line, "<SubTree> needs an ID");
    auto it = _trees.find(id);
    if (it == _trees.end()) Fail(line, "unknown SubTree '" + id + "'");
    for (const std::string& open : _expanding) {
        if (open == id) Fail(line, "SubTree '" + id + "' includes itself");
    }
    if (e.FirstChildElement() != nullptr) Fail(line, "<SubTree> takes no children");

    Scope inner;
    inner.Parent = &scope;
    inner.Prefix = id + "#" + std::to_string(++_expansions) + "/";
    std::vector<std::pair<std::string, std::string>> literals;
    for (const XMLAttribute* a = e.FirstAttribute(); a != nullptr; a = a->Next()) {
        const std::string n = a->Name();
        if (n == "ID" || n == "name") continue;
        if (n == "_autoremap") {
            if (!ParseLiteral(a->Value(), inner.AutoRemap)) Fail(line, "_autoremap takes true or false");
            continue;
        }
        if (n.front() == '_') Fail(line, "SubTree attribute '" + n + "' is not supported");
        const std::string_view ref = ReferenceName(a->Value());
        if (!ref.empty()) {
            inner.Names[n] = Resolve(std::string(ref), scope);
        } else {
            inner.Names[n] = inner.Prefix + n;
            literals.emplace_back(n, a->Value());
        }
    }
    _expanding.emplace_back(id);
    _used.insert(id);
    const std::uint32_t root = BuildTree(*it->second, inner, depth + 1);
    _expanding.pop_back();

    for (const auto& [name, text] : literals) SetSubTreeLiteral(id, inner.Names[name], name, text, line);
    return root;
}

void BtTreeBuilder::SetSubTreeLiteral(const std::string& id, const std::string& variable, const std::string& port,
                                      const std::string& text, int line) {
    Blackboard& vars = _tree->_defaults;
    const BlackboardKey key = vars.Find(variable);
    if (!key.Valid()) Fail(line, "SubTree '" + id + "' uses no variable '" + port + "'");
    if (!SetFromText(vars, key, text)) {
        Fail(line,
             "bad value '" + text + "' for '" + port + "' of SubTree '" + id + "': expected a " + ToString(key.Type));
    }
}

void BtTreeBuilder::CheckChildCount(const BtNode& node, const BtBuiltin* builtin, std::size_t count) const {
    const int min = builtin != nullptr ? builtin->MinChildren : 0;
    const int max = builtin != nullptr ? builtin->MaxChildren : 0;
    const auto n = static_cast<int>(count);
    if (n >= min && (max < 0 || n <= max)) return;
    const std::string wanted = max < 0      ? "at least " + std::to_string(min)
                               : min == max ? std::to_string(min)
                                            : std::to_string(min) + " or " + std::to_string(max);
    const bool one = max == 1 || (max < 0 && min == 1);
    Fail(node.Line, node.TypeName + " takes " + wanted + (one ? " child" : " children") + ", not " + std::to_string(n));
}

void BtTreeBuilder::BindPorts(const XMLElement& e, const std::vector<PortDecl>& ports, BtNode& node, const Scope& scope,
                              bool longForm) {
    std::vector<bool> given(ports.size(), false);
    for (const XMLAttribute* a = e.FirstAttribute(); a != nullptr; a = a->Next()) {
        const std::string_view n = a->Name();
        if (n == "name") {
            node.Label = a->Value();
            continue;
        }
        if (longForm && n == "ID") continue;
        std::size_t k = 0;
        while (k < ports.size() && ports[k].Name != n) ++k;
        if (k == ports.size()) {
            if (n.front() == '_')
                Fail(node.Line, node.TypeName + ": attribute '" + std::string(n) + "' is not supported");
            Fail(node.Line, node.TypeName + " has no port '" + std::string(n) + "'");
        }
        given[k] = true;
        node.Ports.push_back({&ports[k], ReadPort(ports[k], a->Value(), node, scope)});
    }
    for (std::size_t k = 0; k < ports.size(); ++k) {
        if (given[k]) continue;
        const PortDecl& p = ports[k];
        if (p.Required) Fail(node.Line, node.TypeName + " needs port '" + p.Name + "'");
        node.Ports.push_back({&p, p.Kind == PortKind::Input ? ReadPort(p, p.Default, node, scope) : PortValue{}});
    }
}

PortValue BtTreeBuilder::ReadPort(const PortDecl& decl, std::string_view text, const BtNode& node, const Scope& scope) {
    PortValue v;
    const std::string where = "port '" + decl.Name + "' of " + node.TypeName;
    std::string_view ref = ReferenceName(text);
    if (decl.Kind == PortKind::Variable) {
        if (ref.empty()) ref = TrimText(text);
        if (ref.empty() || ref.front() == '{') Fail(node.Line, where + " needs a variable name");
        v.Slot = Variable(ref, *VariableTypeFor(decl.Type), node.Line, scope);
        return v;
    }
    if (!ref.empty()) {
        const auto type = VariableTypeFor(decl.Type);
        if (!type) Fail(node.Line, where + " takes literal text, not a variable");
        v.Slot = Variable(ref, *type, node.Line, scope);
        return v;
    }
    bool ok = true;
    switch (decl.Type) {
        case PortType::Float:
            ok = ParseLiteral(text, v.F);
            break;
        case PortType::Int:
            ok = ParseLiteral(text, v.I);
            break;
        case PortType::Bool:
            ok = ParseLiteral(text, v.B);
            break;
        case PortType::Vector3:
            ok = ParseLiteral(text, v.V);
            break;
        case PortType::String:
            v.S = text;
            break;
    }
    if (!ok)
        Fail(node.Line, "bad value '" + std::string(text) + "' for " + where + ": expected " + Expected(decl.Type));
    return v;
}

std::int32_t BtTreeBuilder::Variable(std::string_view name, VariableType type, int line, const Scope& scope) {
    const std::string full = Resolve(std::string(name), scope);
    Blackboard& vars = _tree->_defaults;
    const BlackboardKey found = vars.Find(full);
    if (found.Valid() && found.Type != type) {
        Fail(line, "variable '" + std::string(name) + "' is used as a " + ToString(type) + " here but is a " +
                       ToString(found.Type) + " elsewhere in the tree");
    }
    return vars.Declare(full, type).Slot;
}

std::string BtTreeBuilder::Resolve(const std::string& name, const Scope& scope) const {
    if (scope.Parent == nullptr) return name;
    auto it = scope.Names.find(name);
    if (it != scope.Names.end()) return it->second;
    return scope.AutoRemap ? Resolve(name, *scope.Parent) : scope.Prefix + name;
}

void BtTreeBuilder::ReadBuiltinParams(BtNode& node) {
    const BtPortReader r(node.Ports, node.TypeName, _tree->Where(node));
    switch (node.Kind) {
        case BtNodeKind::Parallel:
            node.Count = r.Int("success_count");
            node.Count2 = r.Int("failure_count");
            CheckCount(node, node.Count, "success_count", true);
            CheckCount(node, node.Count2, "failure_count", true);
            break;
        case BtNodeKind::Repeat:
            node.Count = r.Int("num_cycles");
            CheckCount(node, node.Count, "num_cycles", false);
            break;
        case BtNodeKind::RetryUntilSuccessful:
            node.Count = r.Int("num_attempts");
            CheckCount(node, node.Count, "num_attempts", false);
            break;
        case BtNodeKind::Timeout:
        case BtNodeKind::Sleep:
        case BtNodeKind::Delay:
            node.Millis = r.Float(node.Kind == BtNodeKind::Delay ? "delay_msec" : "msec");
            if (!node.Millis.IsVariable() && node.Millis.Literal() < 0.0F) {
                Fail(node.Line, node.TypeName + ": a time cannot be negative");
            }
            break;
        case BtNodeKind::CheckBool:
        case BtNodeKind::SetBool:
            node.Key = r.BoolVariable("key").Slot();
            node.BoolValue = r.Bool("value");
            break;
        case BtNodeKind::SetFloat:
            node.Key = r.FloatVariable("key").Slot();
            node.FloatValue = r.Float("value");
            break;
        case BtNodeKind::CompareFloat:
            node.Key = r.FloatVariable("key").Slot();
            node.FloatValue = r.Float("value");
            if (!ParseCompareOp(TrimText(r.String("op")), node.Op)) {
                Fail(node.Line,
                     "CompareFloat: unknown op '" + r.String("op") + "' (< <= > >= == != or lt le gt ge eq ne)");
            }
            break;
        default:
            break;
    }
}

void BtTreeBuilder::CheckCount(const BtNode& node, const InputPort<int>& count, const char* port,
                               bool againstChildren) const {
    if (count.IsVariable()) return;
    const int n = count.Literal();
    if (!againstChildren) {
        if (n < -1) Fail(node.Line, node.TypeName + ": " + port + " must be -1 (forever) or more");
        return;
    }
    const int children = static_cast<int>(node.ChildCount);
    const int resolved = n < 0 ? children + n + 1 : n;
    if (resolved < 1 || resolved > children) {
        Fail(node.Line, node.TypeName + ": " + port + " " + std::to_string(n) + " does not fit its " +
                            std::to_string(children) + (children == 1 ? " child" : " children"));
    }
}

std::shared_ptr<const BtTree> BtTreeParser::ParseText(std::string_view xml, const std::string& file) const {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        // tinyxml2's own text repeats the line and adds internal detail; its error name is enough.
        throw AssetError(file + ":" + std::to_string(doc.ErrorLineNum()) + ": malformed XML (" + doc.ErrorName() + ")");
    }
    return BtTreeBuilder(_nodes, file).Build(doc);
}

std::shared_ptr<const BtTree> BtTreeParser::ParseFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return ParseText(text.str(), path);
}

}  // namespace Engine
