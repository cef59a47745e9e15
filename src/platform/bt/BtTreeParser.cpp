#include "platform/bt/BtTreeParser.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "platform/base/Errors.h"

namespace Engine {

using tinyxml2::XMLAttribute;
using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

namespace {

constexpr int kMaxDepth = 64;
constexpr std::size_t kMaxNodes = 10000;  // subtrees can multiply; a hostile file must not
constexpr int kMaxIncludeDepth = 8;
constexpr std::uintmax_t kMaxIncludeBytes = 4U << 20U;  // a tree file, not a device or a dump

constexpr std::array<std::string_view, kBtConditionCount> kConditionNames = {
    "_failureIf", "_successIf", "_skipIf", "_while", "_onSuccess", "_onFailure", "_post", "_onHalted"};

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

// Reads literal text as a value of `type` into `v`; false when it does not parse.
bool ParseAs(VariableType type, std::string_view text, PortValue& v) {
    switch (type) {
        case VariableType::Float:
            return ParseLiteral(text, v.F);
        case VariableType::Bool:
            return ParseLiteral(text, v.B);
        case VariableType::Vector3:
            return ParseLiteral(text, v.V);
        case VariableType::String:
            v.S = text;
            return true;
    }
    return false;
}

// Sets `key` of `vars` from literal text of the variable's type; false when it does not parse.
bool SetFromText(Blackboard& vars, BlackboardKey key, std::string_view text) {
    PortValue v;
    if (!ParseAs(key.Type, text, v)) return false;
    switch (key.Type) {
        case VariableType::Float:
            vars.Set(key, v.F);
            break;
        case VariableType::Bool:
            vars.Set(key, v.B);
            break;
        case VariableType::Vector3:
            vars.Set(key, v.V);
            break;
        case VariableType::String:
            vars.Set(key, std::string_view(v.S));
            break;
    }
    return true;
}

std::string_view TrimText(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

int ConditionIndex(std::string_view name) {
    for (std::size_t k = 0; k < kConditionNames.size(); ++k) {
        if (kConditionNames[k] == name) return static_cast<int>(k);
    }
    return -1;
}

// A reserved attribute written with other capitals ("_skipif"): a mistake, not editor metadata.
const char* MisspeltReserved(std::string_view name) {
    static constexpr std::array<std::string_view, kBtConditionCount + 1> kAll = {
        "_failureIf", "_successIf", "_skipIf",   "_while",    "_onSuccess",
        "_onFailure", "_post",      "_onHalted", "_autoremap"};
    for (std::string_view r : kAll) {
        if (r.size() != name.size() || r == name) continue;
        bool same = true;
        for (std::size_t i = 0; i < r.size() && same; ++i) {
            same = std::tolower(static_cast<unsigned char>(r[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        }
        if (same) return r.data();
    }
    return nullptr;
}

// Whether a TreeNodesModel type name suits a port of ours.
bool ModelTypeFits(PortType type, std::string_view name) {
    if (name.empty()) return true;
    switch (type) {
        case PortType::Float:
            return name == "float" || name == "double";
        case PortType::Int:
            return name == "int" || name == "int32_t" || name == "long" || name == "int64_t" || name == "unsigned";
        case PortType::Bool:
            return name == "bool";
        case PortType::Vector3:
            return name == "Vector3" || name == "Engine::Vector3";
        case PortType::String:
            return name == "std::string" || name == "string";
    }
    return false;
}

std::string Attr(const XMLElement& e, const char* name) {
    const char* v = e.Attribute(name);
    return v != nullptr ? v : "";
}

}  // namespace

// Builds one BtTree from a parsed document and the files it includes.
class BtTreeBuilder {
public:
    BtTreeBuilder(const BtNodeRegistry& nodes, std::string file, std::string includeDir)
        : _nodes(nodes), _tree(std::make_shared<BtTree>()), _includeDir(std::move(includeDir)) {
        _tree->_file = std::move(file);
    }

    std::shared_ptr<BtTree> Build(const XMLDocument& doc);

private:
    // How the variable names inside one tree or subtree expansion map to blackboard names.
    struct Scope {
        const Scope* Parent = nullptr;
        std::string Prefix;  // for the expansion's own variables
        bool AutoRemap = false;
        std::unordered_map<std::string, std::string> Names;
    };
    struct ModelPort {
        std::string Name;
        std::string Direction;  // input_port, output_port, inout_port
        std::string Type;
        bool HasDefault = false;
        std::string Default;
    };
    struct ModelNode {
        std::string Kind;
        std::vector<ModelPort> Ports;
        const XMLElement* At = nullptr;
    };
    // Work left until every variable's type is known: scripts and ports of any type.
    struct Deferred {
        std::uint32_t Node = 0;
        std::function<bool(bool guess, std::string& error, bool& fatal)> Resolve;
        bool Script = false;  // a script's use says more about a type than a bare variable name
    };
    struct SubTreeLiteral {
        const XMLElement* At;  // the SubTree element, for messages
        std::string Id, Variable, Port, Text;
        bool FromModel;
    };

    class Names final : public BtScriptNames {
    public:
        Names(BtTreeBuilder& b, const Scope* scope) : _b(b), _scope(scope) {}
        [[nodiscard]] std::string FullName(std::string_view name) const override {
            return _scope != nullptr ? _b.Resolve(std::string(name), *_scope) : std::string(name);
        }
        bool Enum(std::string_view name, int& value) const override { return _b._nodes.FindEnum(name, value); }
        [[nodiscard]] BlackboardKey Find(const std::string& full) const override {
            return _b._tree->_defaults.Find(full);
        }
        BlackboardKey Declare(const std::string& full, VariableType type) override {
            return _b._tree->_defaults.Declare(full, type);
        }

    private:
        BtTreeBuilder& _b;
        const Scope* _scope;
    };

    [[noreturn]] void Fail(const XMLNode& at, const std::string& what) const {
        throw AssetError(_tree->_files[FileOf(at)] + ":" + std::to_string(at.GetLineNum()) + ": " + what);
    }
    [[noreturn]] void FailNode(const BtNode& n, const std::string& what) const {
        throw AssetError(_tree->Where(n) + ": " + what);
    }
    [[nodiscard]] std::uint16_t FileOf(const XMLNode& at) const;
    void ReadDocument(const XMLDocument& doc, int depth);
    void ReadInclude(const XMLElement& e, int depth);
    void ReadModel(const XMLElement& model);
    void CheckModel() const;
    void CheckModelPorts(const ModelNode& m, const std::string& id, const std::vector<PortDecl>& ports) const;
    [[nodiscard]] const XMLElement& MainTree(const XMLElement& root) const;
    void BuildFrom(const XMLElement& tree);
    void Finish();
    void CheckNoText(const XMLElement& e) const;
    std::uint32_t BuildTree(const XMLElement& tree, const Scope& scope, int depth);
    std::uint32_t BuildNode(const XMLElement& e, const Scope& scope, int depth);
    std::uint32_t NewNode(const XMLElement& e, BtNodeKind kind, const std::string& type);
    void AttachChildren(std::uint32_t index, const std::vector<std::uint32_t>& children);
    std::uint32_t ExpandSubTree(const XMLElement& e, const Scope& scope, int depth);
    void CheckChildCount(const BtNode& node, const BtBuiltin* builtin, std::size_t count) const;
    bool CommonAttribute(const XMLElement& e, const XMLAttribute& a, std::uint32_t index, const Scope& scope,
                         bool longForm);
    std::int32_t AddScript(const XMLElement& e, std::string_view code, std::uint32_t index, const Scope& scope,
                           bool truth, std::string_view what);
    void BindPorts(const XMLElement& e, const std::vector<PortDecl>& ports, std::uint32_t index, const Scope& scope,
                   bool longForm);
    void BindSpecial(const XMLElement& e, const BtBuiltin& builtin, std::uint32_t index, const Scope& scope);
    // The node's Key: the variable `full`, once its type is known (or `fallback` with `guess`).
    bool BindKey(std::uint32_t index, const std::string& full, VariableType fallback, bool guess, std::string& error);
    void DeferAnyVariable(std::uint32_t index, std::string full, VariableType fallback);
    void DeferSetBlackboard(std::uint32_t index, std::string out, std::string source, std::string literal);
    void DeferSwitch(std::uint32_t index, std::string full, std::vector<std::string> cases);
    void ReadLoop(BtNode& node, const BtBuiltin& builtin, const std::string& queue, const std::string& value,
                  const Scope& scope);
    PortValue ReadPort(const PortDecl& decl, std::string_view text, const BtNode& node, const Scope& scope);
    std::int32_t Variable(std::string_view name, VariableType type, const BtNode& node, const Scope& scope);
    // The blackboard name of a variable written in braces in `text` ("{Name}", "{=}" for `self`).
    [[nodiscard]] std::string ReferenceIn(std::string_view text, std::string_view self, const Scope& scope) const;
    [[nodiscard]] std::string Resolve(const std::string& name, const Scope& scope) const;
    void ReadBuiltinParams(BtNode& node);
    void CheckCount(const BtNode& node, const InputPort<int>& count, const char* port, bool againstChildren) const;
    void ResolveDeferred();
    void ApplySubTreeLiterals();
    void CollectReads();
    void CollectUndeclared();

    const BtNodeRegistry& _nodes;
    std::shared_ptr<BtTree> _tree;
    std::string _includeDir;
    std::vector<std::shared_ptr<XMLDocument>> _docs;  // included files
    std::unordered_map<const XMLDocument*, std::uint16_t> _docFiles;
    std::unordered_set<std::string> _including;
    std::unordered_map<std::string, const XMLElement*> _trees;
    std::vector<const XMLElement*> _order;  // the trees in file order
    std::unordered_map<std::string, ModelNode> _model;
    std::unordered_set<std::string> _used;
    std::vector<std::string> _expanding;
    std::vector<Deferred> _deferred;
    std::vector<SubTreeLiteral> _literals;
    int _expansions = 0;
};

std::uint16_t BtTreeBuilder::FileOf(const XMLNode& at) const {
    auto it = _docFiles.find(at.GetDocument());
    return it != _docFiles.end() ? it->second : 0;
}

std::shared_ptr<BtTree> BtTreeBuilder::Build(const XMLDocument& doc) {
    _tree->_files.push_back(_tree->_file);
    _docFiles[&doc] = 0;
    const XMLElement* root = doc.RootElement();
    if (root == nullptr) throw AssetError(_tree->_file + ":1: no document element");
    ReadDocument(doc, 0);
    for (const XMLElement* t : _order) {
        if (_order.size() > 1 && Attr(*t, "ID").empty())
            Fail(*t, "a tree without an ID must be the only tree of its file");
    }
    CheckModel();
    BuildFrom(MainTree(*root));
    Finish();
    CollectUndeclared();
    // Trees that the main tree never reaches are still checked, so a mistake cannot wait
    // in the file until someone first uses that tree.
    for (const XMLElement* t : _order) {
        if (_used.contains(Attr(*t, "ID"))) continue;
        BtTreeBuilder scratch(_nodes, _tree->_file, _includeDir);
        scratch._tree->_files = _tree->_files;
        scratch._docFiles = _docFiles;
        scratch._trees = _trees;
        scratch._model = _model;
        scratch.BuildFrom(*t);
        scratch.Finish();
    }
    return _tree;
}

void BtTreeBuilder::Finish() {
    ResolveDeferred();
    ApplySubTreeLiterals();
    CollectReads();
}

void BtTreeBuilder::ReadDocument(const XMLDocument& doc, int depth) {
    const XMLElement& root = *doc.RootElement();
    if (std::string_view(root.Name()) != "root") {
        Fail(root, "the document element must be <root>, not <" + std::string(root.Name()) + ">");
    }
    const char* format = root.Attribute("BTCPP_format");
    if (format != nullptr && std::string_view(format) != "4") {
        if (std::string_view(format) == "3") {
            Fail(root,
                 "this file is in version 3 of the behaviour-tree format (BTCPP_format=\"3\"); only version 4 is "
                 "read: convert it (the editor converts version-3 files when it opens them)");
        }
        Fail(root, "BTCPP_format \"" + std::string(format) + "\" is not supported (only \"4\")");
    }
    for (const XMLAttribute* a = root.FirstAttribute(); a != nullptr; a = a->Next()) {
        const std::string_view n = a->Name();
        if (n != "BTCPP_format" && n != "main_tree_to_execute" && n.front() != '_') {
            Fail(root, "<root> has no attribute '" + std::string(n) + "'");
        }
    }
    CheckNoText(root);
    for (const XMLElement* e = root.FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        const std::string_view n = e->Name();
        if (n == "BehaviorTree") {
            const std::string id = Attr(*e, "ID");
            if (!_trees.emplace(id, e).second) {
                Fail(*e, id.empty() ? "several trees without an ID" : "two trees have the ID '" + id + "'");
            }
            _order.push_back(e);
        } else if (n == "TreeNodesModel") {
            ReadModel(*e);
        } else if (n == "include") {
            ReadInclude(*e, depth);
        } else if (n == "Blackboard") {
            Fail(*e,
                 "<Blackboard> is not part of the version-4 format (the editors refuse it and drop it on saving): "
                 "give starting values in the object's template (\"floats\", \"bools\", \"vectors\", \"strings\") "
                 "or with a Script or SetBlackboard node");
        } else {
            Fail(*e, "unknown element <" + std::string(n) + "> in <root>");
        }
    }
}

void BtTreeBuilder::ReadInclude(const XMLElement& e, int depth) {
    namespace fs = std::filesystem;
    if (e.Attribute("ros_pkg") != nullptr) Fail(e, "<include ros_pkg> is not supported: give a path");
    const std::string path = Attr(e, "path");
    if (path.empty()) Fail(e, "<include> needs a path");
    if (fs::path(path).is_absolute()) Fail(e, "include paths are relative to the including file, not '" + path + "'");
    if (depth >= kMaxIncludeDepth) Fail(e, "includes nest more than " + std::to_string(kMaxIncludeDepth) + " deep");
    const std::uint16_t from = FileOf(e);
    const fs::path base = from == 0 ? fs::path(_includeDir) : fs::path(_tree->_files[from]).parent_path();
    const std::string full = (base / path).lexically_normal().generic_string();
    if (!_including.insert(full).second) Fail(e, "'" + path + "' is included twice (or includes itself)");
    std::error_code error;
    if (!fs::is_regular_file(full, error)) Fail(e, "cannot read the included file '" + full + "'");
    if (fs::file_size(full, error) > kMaxIncludeBytes) {
        Fail(e, "the included file '" + full + "' is larger than " + std::to_string(kMaxIncludeBytes) + " bytes");
    }
    std::ifstream in(full, std::ios::binary);
    if (!in) Fail(e, "cannot read the included file '" + full + "'");
    std::stringstream text;
    text << in.rdbuf();
    auto doc = std::make_shared<XMLDocument>();
    const std::string xml = text.str();
    if (doc->Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        throw AssetError(full + ":" + std::to_string(doc->ErrorLineNum()) + ": malformed XML (" + doc->ErrorName() +
                         ")");
    }
    if (doc->RootElement() == nullptr) throw AssetError(full + ":1: no document element");
    if (_tree->_files.size() >= 0xFFFF) Fail(e, "too many included files");
    _docFiles[doc.get()] = static_cast<std::uint16_t>(_tree->_files.size());
    _tree->_files.push_back(full);
    _docs.push_back(doc);
    ReadDocument(*doc, depth + 1);
}

void BtTreeBuilder::ReadModel(const XMLElement& model) {
    CheckNoText(model);
    for (const XMLElement* e = model.FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        const std::string kind = e->Name();
        if (!IsLongForm(kind) && kind != "SubTree") Fail(*e, "unknown element <" + kind + "> in <TreeNodesModel>");
        const std::string id = Attr(*e, "ID");
        if (id.empty()) Fail(*e, "<" + kind + "> in <TreeNodesModel> needs an ID");
        ModelNode m;
        m.Kind = kind;
        m.At = e;
        for (const XMLElement* p = e->FirstChildElement(); p != nullptr; p = p->NextSiblingElement()) {
            const std::string dir = p->Name();
            if (dir == "MetadataFields") continue;  // the editor's own notes
            if (dir != "input_port" && dir != "output_port" && dir != "inout_port") {
                Fail(*p, "unknown element <" + dir + "> in the model of " + id);
            }
            ModelPort port{Attr(*p, "name"), dir, Attr(*p, "type"), p->Attribute("default") != nullptr,
                           Attr(*p, "default")};
            if (port.Name.empty()) Fail(*p, "<" + dir + "> of " + id + " needs a name");
            for (const ModelPort& other : m.Ports) {
                if (other.Name == port.Name) Fail(*p, id + " declares port '" + port.Name + "' twice");
            }
            m.Ports.push_back(std::move(port));
        }
        if (!_model.emplace(id, std::move(m)).second) Fail(*e, id + " is declared twice in <TreeNodesModel>");
    }
}

void BtTreeBuilder::CheckModel() const {
    for (const auto& [id, m] : _model) {
        const BtActionType* action = _nodes.Find(id);
        if (action == nullptr) continue;  // built-ins, subtrees and nodes this game does not have
        if (m.Kind != "Action" && m.Kind != "Condition") {
            Fail(*m.At, id + " is a leaf: declare it as an <Action> or <Condition>, not a <" + m.Kind + ">");
        }
        CheckModelPorts(m, id, action->Ports);
    }
}

void BtTreeBuilder::CheckModelPorts(const ModelNode& m, const std::string& id,
                                    const std::vector<PortDecl>& ports) const {
    for (const ModelPort& mp : m.Ports) {
        auto it = std::find_if(ports.begin(), ports.end(), [&](const PortDecl& p) { return p.Name == mp.Name; });
        if (it == ports.end()) Fail(*m.At, "the model declares port '" + mp.Name + "' that " + id + " does not have");
        const bool input = it->Kind == PortKind::Input;
        if (input != (mp.Direction == "input_port")) {
            Fail(*m.At, "port '" + mp.Name + "' of " + id + " is " +
                            (input ? "an input_port" : "an output_port (or inout_port)") + ", not an " + mp.Direction);
        }
        if (!ModelTypeFits(it->Type, mp.Type)) {
            Fail(*m.At, "port '" + mp.Name + "' of " + id + " is a " + ToString(it->Type) + ", not '" + mp.Type + "'");
        }
    }
    for (const PortDecl& p : ports) {
        const bool declared =
            std::any_of(m.Ports.begin(), m.Ports.end(), [&](const ModelPort& mp) { return mp.Name == p.Name; });
        if (!declared) Fail(*m.At, "the model of " + id + " lacks its port '" + p.Name + "'");
    }
}

const XMLElement& BtTreeBuilder::MainTree(const XMLElement& root) const {
    const char* mainId = root.Attribute("main_tree_to_execute");
    if (mainId != nullptr) {
        auto it = _trees.find(mainId);
        if (it == _trees.end()) Fail(root, "main tree '" + std::string(mainId) + "' is not in the file");
        return *it->second;
    }
    if (_order.empty()) Fail(root, "the file holds no <BehaviorTree>");
    if (_order.size() > 1) Fail(root, "several trees and no main_tree_to_execute to choose one");
    return *_order.front();
}

void BtTreeBuilder::BuildFrom(const XMLElement& tree) {
    const Scope scope;
    const std::string id = Attr(tree, "ID");
    _expanding.assign(1, id);
    _used.insert(id);
    BuildTree(tree, scope, 0);
}

void BtTreeBuilder::CheckNoText(const XMLElement& e) const {
    for (const XMLNode* n = e.FirstChild(); n != nullptr; n = n->NextSibling()) {
        if (n->ToText() != nullptr && !TrimText(n->Value()).empty()) {
            Fail(*n, "unexpected text '" + std::string(TrimText(n->Value())) + "' in <" + e.Name() + ">");
        }
    }
}

std::uint32_t BtTreeBuilder::BuildTree(const XMLElement& tree, const Scope& scope, int depth) {
    const std::string id = Attr(tree, "ID");
    for (const XMLAttribute* a = tree.FirstAttribute(); a != nullptr; a = a->Next()) {
        const std::string_view n = a->Name();
        if (n != "ID" && n.front() != '_') Fail(tree, "<BehaviorTree> has no attribute '" + std::string(n) + "'");
    }
    CheckNoText(tree);
    const XMLElement* child = tree.FirstChildElement();
    if (child == nullptr) Fail(tree, "tree '" + id + "' is empty");
    if (child->NextSiblingElement() != nullptr) {
        Fail(*child->NextSiblingElement(), "tree '" + id + "' must have a single root node");
    }
    return BuildNode(*child, scope, depth);
}

std::uint32_t BtTreeBuilder::NewNode(const XMLElement& e, BtNodeKind kind, const std::string& type) {
    if (_tree->_nodes.size() >= kMaxNodes) Fail(e, "the tree has more than " + std::to_string(kMaxNodes) + " nodes");
    const auto index = static_cast<std::uint32_t>(_tree->_nodes.size());
    BtNode& node = _tree->_nodes.emplace_back();
    node.Kind = kind;
    node.TypeName = type;
    node.Line = e.GetLineNum();
    node.File = FileOf(e);
    return index;
}

void BtTreeBuilder::AttachChildren(std::uint32_t index, const std::vector<std::uint32_t>& children) {
    BtNode& node = _tree->_nodes[index];
    node.FirstChild = static_cast<std::uint32_t>(_tree->_children.size());
    node.ChildCount = static_cast<std::uint32_t>(children.size());
    _tree->_children.insert(_tree->_children.end(), children.begin(), children.end());
}

std::uint32_t BtTreeBuilder::BuildNode(const XMLElement& e, const Scope& scope, int depth) {
    if (depth > kMaxDepth) Fail(e, "the tree is nested more than " + std::to_string(kMaxDepth) + " deep");
    if (_tree->_nodes.size() >= kMaxNodes) Fail(e, "the tree has more than " + std::to_string(kMaxNodes) + " nodes");
    std::string type = e.Name();
    const bool longForm = IsLongForm(type);
    if (longForm) {
        type = Attr(e, "ID");
        if (type.empty()) Fail(e, "<" + std::string(e.Name()) + "> needs an ID naming its node type");
    }
    if (type == "SubTree") return ExpandSubTree(e, scope, depth);

    const BtBuiltin* builtin = FindBuiltin(type);
    const BtActionType* action = builtin == nullptr ? _nodes.Find(type) : nullptr;
    if (builtin == nullptr && action == nullptr) {
        if (const char* now = Version3Replacement(type)) {
            Fail(e, "'" + type + "' is a node of version 3 of the format; version 4 has " + now);
        }
        Fail(e, "unknown node '" + type + "'");
    }
    const std::uint32_t index = NewNode(e, builtin != nullptr ? builtin->Kind : BtNodeKind::Action, type);
    _tree->_nodes[index].Action = action;
    if (builtin != nullptr && builtin->Special) {
        BindSpecial(e, *builtin, index, scope);
    } else {
        BindPorts(e, builtin != nullptr ? builtin->Ports : action->Ports, index, scope, longForm);
    }
    CheckNoText(e);
    std::vector<std::uint32_t> children;
    for (const XMLElement* c = e.FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
        children.push_back(BuildNode(*c, scope, depth + 1));
    }
    CheckChildCount(_tree->_nodes[index], builtin, children.size());
    AttachChildren(index, children);
    ReadBuiltinParams(_tree->_nodes[index]);
    return index;
}

std::uint32_t BtTreeBuilder::ExpandSubTree(const XMLElement& e, const Scope& scope, int depth) {
    const std::string id = Attr(e, "ID");
    if (id.empty()) Fail(e, "<SubTree> needs an ID");
    auto it = _trees.find(id);
    if (it == _trees.end()) Fail(e, "unknown SubTree '" + id + "'");
    for (const std::string& open : _expanding) {
        if (open == id) Fail(e, "SubTree '" + id + "' includes itself");
    }
    if (e.FirstChildElement() != nullptr) Fail(e, "<SubTree> takes no children");

    // Conditions written on the SubTree element belong to a node of the outer tree.
    bool conditions = false;
    for (const XMLAttribute* a = e.FirstAttribute(); a != nullptr; a = a->Next()) {
        conditions = conditions || ConditionIndex(a->Name()) >= 0;
    }
    std::uint32_t wrapper = 0;
    if (conditions) {
        wrapper = NewNode(e, BtNodeKind::PassThrough, "SubTree");
        for (const XMLAttribute* a = e.FirstAttribute(); a != nullptr; a = a->Next()) {
            if (ConditionIndex(a->Name()) >= 0) CommonAttribute(e, *a, wrapper, scope, false);
        }
    }

    Scope inner;
    inner.Parent = &scope;
    inner.Prefix = id + "#" + std::to_string(++_expansions) + "/";
    std::vector<std::pair<std::string, std::string>> given;
    for (const XMLAttribute* a = e.FirstAttribute(); a != nullptr; a = a->Next()) {
        const std::string n = a->Name();
        if (n == "ID" || n == "name" || ConditionIndex(n) >= 0) continue;
        if (n == "_autoremap") {
            if (!ParseLiteral(a->Value(), inner.AutoRemap)) Fail(e, "_autoremap takes true or false");
            continue;
        }
        if (n.front() == '_') {
            if (const char* meant = MisspeltReserved(n))
                Fail(e, "unknown attribute '" + n + "' (did you mean '" + meant + "'?)");
            continue;  // editor metadata
        }
        given.emplace_back(n, a->Value());
    }
    auto model = _model.find(id);
    std::vector<bool> fromModel(given.size(), false);
    if (model != _model.end()) {
        for (const ModelPort& p : model->second.Ports) {
            const bool written =
                std::any_of(given.begin(), given.end(), [&](const auto& g) { return g.first == p.Name; });
            if (written || !p.HasDefault) continue;
            given.emplace_back(p.Name, p.Default);
            fromModel.push_back(true);
        }
    }
    for (std::size_t k = 0; k < given.size(); ++k) {
        const auto& [n, text] = given[k];
        if (!ReferenceName(text).empty()) {
            inner.Names[n] = ReferenceIn(text, n, scope);
        } else {
            inner.Names[n] = inner.Prefix + n;
            _literals.push_back({&e, id, inner.Prefix + n, n, text, fromModel[k]});
        }
    }
    _expanding.emplace_back(id);
    _used.insert(id);
    const std::uint32_t root = BuildTree(*it->second, inner, depth + 1);
    _expanding.pop_back();
    if (!conditions) return root;
    AttachChildren(wrapper, {root});
    return wrapper;
}

void BtTreeBuilder::ApplySubTreeLiterals() {
    Blackboard& vars = _tree->_defaults;
    for (const SubTreeLiteral& l : _literals) {
        const BlackboardKey key = vars.Find(l.Variable);
        if (!key.Valid()) {
            if (l.FromModel) continue;
            Fail(*l.At, "SubTree '" + l.Id + "' uses no variable '" + l.Port + "'");
        }
        if (!SetFromText(vars, key, l.Text)) {
            Fail(*l.At, "bad value '" + l.Text + "' for '" + l.Port + "' of SubTree '" + l.Id + "': expected a " +
                            ToString(key.Type));
        }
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
    const bool one = max == 1 || (max < 0 && min == 1) || (min == max && min == 1);
    FailNode(node, node.TypeName + " takes " + wanted + (one ? " child" : " children") + ", not " + std::to_string(n));
}

bool BtTreeBuilder::CommonAttribute(const XMLElement& e, const XMLAttribute& a, std::uint32_t index, const Scope& scope,
                                    bool longForm) {
    const std::string_view n = a.Name();
    if (n == "name") {
        _tree->_nodes[index].Label = a.Value();
        return true;
    }
    if (longForm && n == "ID") return true;
    const int condition = ConditionIndex(n);
    if (condition >= 0) {
        const auto k = static_cast<std::size_t>(condition);
        const std::int32_t script = AddScript(e, a.Value(), index, scope, k < 4, n);
        BtNode& node = _tree->_nodes[index];
        node.Conditions[k] = script;
        node.HasConditions = true;
        (k < 4 ? node.HasPre : node.HasPost) = true;
        return true;
    }
    if (n.front() != '_') return false;
    if (const char* meant = MisspeltReserved(n)) {
        Fail(e, "unknown attribute '" + std::string(n) + "' (did you mean '" + meant + "'?)");
    }
    return true;  // editor metadata such as _uid, _fullpath
}

std::int32_t BtTreeBuilder::AddScript(const XMLElement& e, std::string_view code, std::uint32_t index,
                                      const Scope& scope, bool truth, std::string_view what) {
    BtScript script;
    std::string error;
    const std::string label = _tree->_nodes[index].TypeName + " " + std::string(what) + " '" + std::string(code) + "'";
    if (!script.Parse(code, Names(*this, &scope), error)) Fail(e, label + ": " + error);
    const auto slot = static_cast<std::int32_t>(_tree->_scripts.size());
    _tree->_scripts.push_back(std::move(script));
    _deferred.push_back({index,
                         [this, slot, truth, label](bool guess, std::string& err, bool& fatal) {
                             Names names(*this, nullptr);
                             const bool ok =
                                 _tree->_scripts[static_cast<std::size_t>(slot)].Bind(names, guess, truth, err, fatal);
                             if (!ok) err = label + ": " + err;
                             return ok;
                         },
                         true});
    return slot;
}

void BtTreeBuilder::BindPorts(const XMLElement& e, const std::vector<PortDecl>& ports, std::uint32_t index,
                              const Scope& scope, bool longForm) {
    std::vector<bool> given(ports.size(), false);
    for (const XMLAttribute* a = e.FirstAttribute(); a != nullptr; a = a->Next()) {
        if (CommonAttribute(e, *a, index, scope, longForm)) continue;
        const std::string_view n = a->Name();
        std::size_t k = 0;
        while (k < ports.size() && ports[k].Name != n) ++k;
        BtNode& node = _tree->_nodes[index];
        if (k == ports.size()) Fail(e, node.TypeName + " has no port '" + std::string(n) + "'");
        if (given[k]) Fail(e, node.TypeName + ": port '" + std::string(n) + "' given twice");
        given[k] = true;
        PortValue v = ReadPort(ports[k], a->Value(), node, scope);
        _tree->_nodes[index].Ports.push_back({&ports[k], std::move(v)});
    }
    for (std::size_t k = 0; k < ports.size(); ++k) {
        if (given[k]) continue;
        const PortDecl& p = ports[k];
        BtNode& node = _tree->_nodes[index];
        if (p.Required) Fail(e, node.TypeName + " needs port '" + p.Name + "'");
        PortValue v = p.Kind == PortKind::Input ? ReadPort(p, p.Default, node, scope) : PortValue{};
        _tree->_nodes[index].Ports.push_back({&p, std::move(v)});
    }
}

void BtTreeBuilder::BindSpecial(const XMLElement& e, const BtBuiltin& builtin, std::uint32_t index,
                                const Scope& scope) {
    std::unordered_map<std::string, std::string> raw;
    for (const XMLAttribute* a = e.FirstAttribute(); a != nullptr; a = a->Next()) {
        if (CommonAttribute(e, *a, index, scope, IsLongForm(e.Name()))) continue;
        const std::string n = a->Name();
        const bool known =
            std::any_of(builtin.Ports.begin(), builtin.Ports.end(), [&](const PortDecl& p) { return p.Name == n; });
        if (!known) Fail(e, std::string(builtin.Name) + " has no port '" + n + "'");
        raw[n] = a->Value();
    }
    for (const PortDecl& p : builtin.Ports) {
        if (raw.contains(p.Name)) continue;
        if (p.Required) Fail(e, std::string(builtin.Name) + " needs port '" + p.Name + "'");
        if (p.Kind == PortKind::Input) raw[p.Name] = p.Default;
    }
    const auto variableName = [&](const std::string& port) {
        const std::string& text = raw[port];
        if (ReferenceName(text).empty()) {
            // The standard set accepts a bare name where a node names a variable to write.
            const std::string_view bare = TrimText(text);
            if (bare.empty() || bare.find_first_of("{}") != std::string_view::npos) {
                Fail(e, "port '" + port + "' of " + std::string(builtin.Name) + " needs a variable");
            }
            return Resolve(std::string(bare), scope);
        }
        return ReferenceIn(text, port, scope);
    };
    const auto status = [&](const std::string& port) {
        NodeStatus s = NodeStatus::Failure;
        if (!ParseStatus(TrimText(raw[port]), s) || s == NodeStatus::Idle || s == NodeStatus::Running) {
            Fail(e, "port '" + port + "' of " + std::string(builtin.Name) +
                        " takes SUCCESS, FAILURE or SKIPPED, not '" + raw[port] + "'");
        }
        return s;
    };
    BtNode& node = _tree->_nodes[index];
    switch (builtin.Kind) {
        case BtNodeKind::Script:
        case BtNodeKind::ScriptCondition: {
            const std::int32_t s =
                AddScript(e, raw["code"], index, scope, builtin.Kind == BtNodeKind::ScriptCondition, "code");
            _tree->_nodes[index].Script = s;
            break;
        }
        case BtNodeKind::Precondition: {
            node.Else = status("else");
            const std::int32_t s = AddScript(e, raw["if"], index, scope, true, "if");
            _tree->_nodes[index].Script = s;
            break;
        }
        case BtNodeKind::SetBlackboard: {
            const std::string& value = raw["value"];
            const std::string source = ReferenceName(value).empty() ? "" : ReferenceIn(value, "value", scope);
            DeferSetBlackboard(index, variableName("output_key"), source, source.empty() ? value : "");
            break;
        }
        case BtNodeKind::UnsetBlackboard:
            DeferAnyVariable(index, variableName("key"), VariableType::String);
            break;
        case BtNodeKind::WasEntryUpdated:
        case BtNodeKind::SkipUnlessUpdated:
        case BtNodeKind::WaitValueUpdate:
            DeferAnyVariable(index, variableName("entry"), VariableType::String);
            break;
        case BtNodeKind::Switch: {
            if (ReferenceName(raw["variable"]).empty()) {
                Fail(e, std::string(builtin.Name) + ": port 'variable' names a variable, as {name}");
            }
            std::vector<std::string> cases;
            for (int k = 1; k <= builtin.Cases; ++k) cases.push_back(raw["case_" + std::to_string(k)]);
            DeferSwitch(index, ReferenceIn(raw["variable"], "variable", scope), std::move(cases));
            break;
        }
        case BtNodeKind::Loop:
            node.Else = status("if_empty");
            ReadLoop(node, builtin, raw["queue"], raw.contains("value") ? raw["value"] : "", scope);
            break;
        default:
            break;
    }
}

void BtTreeBuilder::ReadLoop(BtNode& node, const BtBuiltin& builtin, const std::string& queue, const std::string& value,
                             const Scope& scope) {
    if (!value.empty()) {
        if (ReferenceName(value).empty()) {
            FailNode(node,
                     "port 'value' of " + node.TypeName + " names a variable: write it in braces, as {" + value + "}");
        }
        node.Key2 = Variable(ReferenceName(value) == "=" ? "value" : ReferenceName(value), builtin.Item, node, scope);
    }
    node.KeyType = builtin.Item;
    if (!ReferenceName(queue).empty()) {
        // A queue in a variable is its text, "a;b;c", from which the loop takes items off the front.
        node.Key =
            Variable(ReferenceName(queue) == "=" ? "queue" : ReferenceName(queue), VariableType::String, node, scope);
        return;
    }
    node.FirstLiteral = static_cast<std::uint32_t>(_tree->_literals.size());
    std::string_view rest = queue;
    while (!TrimText(rest).empty()) {
        const std::size_t cut = rest.find(';');
        const std::string_view item = TrimText(rest.substr(0, cut));
        PortValue v;
        if (!ParseAs(builtin.Item, item, v)) {
            FailNode(node,
                     node.TypeName + ": queue item '" + std::string(item) + "' is not a " + ToString(builtin.Item));
        }
        _tree->_literals.push_back(std::move(v));
        rest = cut == std::string_view::npos ? std::string_view{} : rest.substr(cut + 1);
    }
    node.LiteralCount = static_cast<std::uint32_t>(_tree->_literals.size()) - node.FirstLiteral;
}

bool BtTreeBuilder::BindKey(std::uint32_t index, const std::string& full, VariableType fallback, bool guess,
                            std::string& error) {
    BlackboardKey key = _tree->_defaults.Find(full);
    if (!key.Valid() && guess) key = _tree->_defaults.Declare(full, fallback);
    if (!key.Valid()) {
        error = "cannot tell the type of '" + full + "'";
        return false;
    }
    BtNode& node = _tree->_nodes[index];
    node.Key = key.Slot;
    node.KeyType = key.Type;
    return true;
}

void BtTreeBuilder::DeferAnyVariable(std::uint32_t index, std::string full, VariableType fallback) {
    _deferred.push_back({index, [this, index, full, fallback](bool guess, std::string& err, bool&) {
                             return BindKey(index, full, fallback, guess, err);
                         }});
}

void BtTreeBuilder::DeferSetBlackboard(std::uint32_t index, std::string out, std::string source, std::string literal) {
    _deferred.push_back({index, [this, index, out, source, literal](bool guess, std::string& err, bool& fatal) {
                             Blackboard& vars = _tree->_defaults;
                             BlackboardKey to = vars.Find(out);
                             BlackboardKey from = source.empty() ? BlackboardKey{} : vars.Find(source);
                             if (!to.Valid() && (from.Valid() || (guess && source.empty()))) {
                                 to = vars.Declare(out, from.Valid() ? from.Type : VariableType::String);
                             }
                             if (!source.empty() && !from.Valid() && to.Valid()) from = vars.Declare(source, to.Type);
                             if (!to.Valid() || (!source.empty() && !from.Valid())) {
                                 err = "SetBlackboard: cannot tell the type of '" + out + "'";
                                 return false;
                             }
                             BtNode& node = _tree->_nodes[index];
                             node.Key = to.Slot;
                             node.KeyType = to.Type;
                             if (!source.empty()) {
                                 if (from.Type != to.Type) {
                                     fatal = true;
                                     err = std::string("SetBlackboard copies a ") + ToString(from.Type) + " into the " +
                                           ToString(to.Type) + " '" + out + "'";
                                     return false;
                                 }
                                 node.Key2 = from.Slot;
                             } else if (!ParseAs(to.Type, literal, node.Value)) {
                                 fatal = true;
                                 err = "SetBlackboard: '" + literal + "' is not a " + ToString(to.Type) + " like '" +
                                       out + "'";
                                 return false;
                             }
                             return true;
                         }});
}

void BtTreeBuilder::DeferSwitch(std::uint32_t index, std::string full, std::vector<std::string> cases) {
    _deferred.push_back({index, [this, index, full, cases](bool guess, std::string& err, bool& fatal) {
                             if (!BindKey(index, full, VariableType::String, guess, err)) return false;
                             BtNode& node = _tree->_nodes[index];
                             const BlackboardKey key{node.Key, node.KeyType};
                             node.FirstLiteral = static_cast<std::uint32_t>(_tree->_literals.size());
                             node.LiteralCount = static_cast<std::uint32_t>(cases.size());
                             for (std::size_t k = 0; k < cases.size(); ++k) {
                                 PortValue v;
                                 int e = 0;
                                 const std::string_view text = TrimText(cases[k]);
                                 bool ok = ParseAs(key.Type, text, v);
                                 if (!ok && key.Type == VariableType::Float && _nodes.FindEnum(text, e)) {
                                     v.F = static_cast<float>(e);
                                     ok = true;
                                 }
                                 if (!ok || key.Type == VariableType::Vector3) {
                                     fatal = true;
                                     err = node.TypeName + ": case_" + std::to_string(k + 1) + " '" + cases[k] +
                                           "' is not a " + ToString(key.Type) + " like '" + full + "'";
                                     return false;
                                 }
                                 _tree->_literals.push_back(std::move(v));
                             }
                             return true;
                         }});
}

PortValue BtTreeBuilder::ReadPort(const PortDecl& decl, std::string_view text, const BtNode& node, const Scope& scope) {
    PortValue v;
    const std::string where = "port '" + decl.Name + "' of " + node.TypeName;
    std::string_view ref = ReferenceName(text);
    if (ref == "=") ref = decl.Name;
    if (decl.Kind == PortKind::Variable) {
        if (ref.empty()) {
            FailNode(node, where + " names a variable: write it in braces, as {" + std::string(TrimText(text)) + "}");
        }
        v.Slot = Variable(ref, VariableTypeFor(decl.Type), node, scope);
        return v;
    }
    if (!ref.empty()) {
        v.Slot = Variable(ref, VariableTypeFor(decl.Type), node, scope);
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
    if (!ok) FailNode(node, "bad value '" + std::string(text) + "' for " + where + ": expected " + Expected(decl.Type));
    return v;
}

std::int32_t BtTreeBuilder::Variable(std::string_view name, VariableType type, const BtNode& node, const Scope& scope) {
    const std::string full = Resolve(std::string(name), scope);
    Blackboard& vars = _tree->_defaults;
    const BlackboardKey found = vars.Find(full);
    if (found.Valid() && found.Type != type) {
        FailNode(node, "variable '" + std::string(name) + "' is used as a " + ToString(type) + " here but is a " +
                           ToString(found.Type) + " elsewhere in the tree");
    }
    return vars.Declare(full, type).Slot;
}

std::string BtTreeBuilder::ReferenceIn(std::string_view text, std::string_view self, const Scope& scope) const {
    const std::string_view ref = ReferenceName(text);
    return Resolve(std::string(ref == "=" ? self : ref), scope);
}

std::string BtTreeBuilder::Resolve(const std::string& name, const Scope& scope) const {
    if (!name.empty() && name.front() == '@') return name.substr(1);  // the outermost tree's variable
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
        case BtNodeKind::ParallelAll:
            node.Count = r.Int("max_failures");
            CheckCount(node, node.Count, "max_failures", true);
            break;
        case BtNodeKind::Repeat:
            node.Count = r.Int("num_cycles");
            CheckCount(node, node.Count, "num_cycles", false);
            break;
        case BtNodeKind::RetryUntilSuccessful:
            node.Count = r.Int("num_attempts");
            CheckCount(node, node.Count, "num_attempts", false);
            break;
        case BtNodeKind::RunOnce:
            node.Flag = r.Bool("then_skip");
            break;
        case BtNodeKind::TryCatch:
            node.Flag = r.Bool("catch_on_halt");
            break;
        case BtNodeKind::Timeout:
        case BtNodeKind::Sleep:
        case BtNodeKind::Delay:
            node.Millis = r.Float(node.Kind == BtNodeKind::Delay ? "delay_msec" : "msec");
            if (!node.Millis.IsVariable() && node.Millis.Literal() < 0.0F) {
                FailNode(node, node.TypeName + ": a time cannot be negative");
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
                FailNode(node,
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
        if (n < -1) FailNode(node, node.TypeName + ": " + port + " must be -1 (forever) or more");
        return;
    }
    const int children = static_cast<int>(node.ChildCount);
    const int resolved = n < 0 ? children + n + 1 : n;
    if (resolved < 1 || resolved > children) {
        FailNode(node, node.TypeName + ": " + port + " " + std::to_string(n) + " does not fit its " +
                           std::to_string(children) + (children == 1 ? " child" : " children"));
    }
}

void BtTreeBuilder::ResolveDeferred() {
    std::vector<bool> done(_deferred.size(), false);
    std::size_t left = _deferred.size();
    const auto attempt = [&](std::size_t k, bool guess, std::string& error) {
        bool fatal = false;
        error.clear();
        if (_deferred[k].Resolve(guess, error, fatal)) {
            done[k] = true;
            --left;
            return true;
        }
        if (fatal) FailNode(_tree->_nodes[_deferred[k].Node], error);
        return false;
    };
    // Types flow from ports to scripts and between scripts; only when nothing more can be
    // told does one variable take the type its use suggests, and the rest try again.
    while (left > 0) {
        bool progress = false;
        std::string error;
        for (std::size_t k = 0; k < _deferred.size(); ++k) {
            if (!done[k] && attempt(k, false, error)) progress = true;
        }
        if (progress) continue;
        std::size_t first = _deferred.size();
        std::string firstError;
        for (int pass = 0; pass < 2 && !progress; ++pass) {
            for (std::size_t k = 0; k < _deferred.size() && !progress; ++k) {
                if (done[k] || _deferred[k].Script != (pass == 0)) continue;
                progress = attempt(k, true, error);
                if (!progress && first == _deferred.size()) {
                    first = k;
                    firstError = error;
                }
            }
        }
        if (!progress) FailNode(_tree->_nodes[_deferred[first].Node], firstError);
    }
    _deferred.clear();
}

void BtTreeBuilder::CollectReads() {
    for (BtNode& node : _tree->_nodes) {
        node.FirstRead = static_cast<std::uint32_t>(_tree->_reads.size());
        for (const BoundPort& p : node.Ports) {
            if (p.Decl->Kind == PortKind::Input && p.Value.Slot >= 0) _tree->_reads.push_back(p.Value.Slot);
        }
        if ((node.Kind == BtNodeKind::CheckBool || node.Kind == BtNodeKind::CompareFloat) && node.Key >= 0) {
            _tree->_reads.push_back(node.Key);
        }
        if (node.Kind == BtNodeKind::SetBlackboard && node.Key2 >= 0) _tree->_reads.push_back(node.Key2);
        node.ReadCount = static_cast<std::uint32_t>(_tree->_reads.size()) - node.FirstRead;
        node.Guard = node.HasConditions ? Blackboard::kAlwaysBit : 0;
        for (std::int32_t slot : _tree->Reads(node)) node.Guard |= Blackboard::BitOf(slot);
    }
}

void BtTreeBuilder::CollectUndeclared() {
    for (const BtNode& node : _tree->_nodes) {
        const BtBuiltin* builtin = node.Kind == BtNodeKind::Action ? nullptr : FindBuiltin(node.TypeName);
        const bool ours = node.Kind == BtNodeKind::Action || (builtin != nullptr && builtin->Helper);
        if (!ours || _model.contains(node.TypeName)) continue;
        std::vector<std::string>& list = _tree->_undeclared;
        if (std::find(list.begin(), list.end(), node.TypeName) == list.end()) list.push_back(node.TypeName);
    }
}

std::shared_ptr<const BtTree> BtTreeParser::ParseText(std::string_view xml, const std::string& file,
                                                      const std::string& includeDir) const {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        // tinyxml2's own text repeats the line and adds internal detail; its error name is enough.
        throw AssetError(file + ":" + std::to_string(doc.ErrorLineNum()) + ": malformed XML (" + doc.ErrorName() + ")");
    }
    return BtTreeBuilder(_nodes, file, includeDir).Build(doc);
}

std::shared_ptr<const BtTree> BtTreeParser::ParseText(std::string_view xml, const std::string& file) const {
    return ParseText(xml, file, std::filesystem::path(file).parent_path().generic_string());
}

std::shared_ptr<const BtTree> BtTreeParser::ParseFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return ParseText(text.str(), path);
}

}  // namespace Engine
