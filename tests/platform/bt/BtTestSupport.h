#pragma once
// A scripted leaf for behaviour-tree tests: <Leaf id="a" answers="RRS"/> answers its calls
// with the listed results in turn (the last one repeats) and writes "a>" (start), "a."
// (resumed tick) and "a!" (halt) to a shared journal.

#include <memory>
#include <string>
#include <string_view>

#include "platform/bt/BtNodeRegistry.h"
#include "platform/bt/BtTreeInstance.h"
#include "platform/bt/BtTreeParser.h"

namespace BtTest {

class Journal {
public:
    void Note(const std::string& id, char what) {
        if (!_text.empty()) _text += ' ';
        _text += id;
        _text += what;
    }
    [[nodiscard]] const std::string& Text() const { return _text; }
    void Clear() { _text.clear(); }

private:
    std::string _text;
};

class Leaf : public Engine::BtAction {
public:
    explicit Leaf(Journal* journal) : _journal(journal) {}
    static std::vector<Engine::PortDecl> Ports() {
        return {Engine::PortDecl::In("id", Engine::PortType::String),
                Engine::PortDecl::In("answers", Engine::PortType::String, "S")};
    }
    void Setup(const Engine::BtPortReader& ports, const Engine::BtContext&) override {
        _id = ports.String("id");
        _answers = ports.String("answers");
    }
    Engine::NodeStatus Start(Engine::BtContext&) override { return Answer('>'); }
    Engine::NodeStatus Tick(Engine::BtContext&) override { return Answer('.'); }
    void Halt(Engine::BtContext&) override {
        if (_journal != nullptr) _journal->Note(_id, '!');
        ++Halts;
    }

    int Halts = 0;

private:
    Engine::NodeStatus Answer(char how) {
        if (_journal != nullptr) _journal->Note(_id, how);
        const char c = _answers[_calls < _answers.size() ? _calls : _answers.size() - 1];
        ++_calls;
        return c == 'R' ? Engine::NodeStatus::Running
                        : (c == 'S' ? Engine::NodeStatus::Success : Engine::NodeStatus::Failure);
    }
    Journal* _journal;
    std::string _id;
    std::string _answers;
    std::size_t _calls = 0;
};

// Registers Leaf writing to `journal` (null: no journal).
inline void RegisterLeaf(Engine::BtNodeRegistry& registry, Journal* journal) {
    registry.Register("Leaf", Leaf::Ports(), [journal] { return std::make_unique<Leaf>(journal); });
}

// Wraps one node (or a whole tree body) in a file with a single main tree.
inline std::string TreeFile(std::string_view body) {
    return std::string("<root BTCPP_format=\"4\">\n<BehaviorTree ID=\"Main\">\n") + std::string(body) +
           "\n</BehaviorTree>\n</root>\n";
}

inline char Letter(Engine::NodeStatus s) {
    switch (s) {
        case Engine::NodeStatus::Running:
            return 'R';
        case Engine::NodeStatus::Success:
            return 'S';
        case Engine::NodeStatus::Failure:
            return 'F';
        case Engine::NodeStatus::Skipped:
            return 'K';
        case Engine::NodeStatus::Idle:
            break;
    }
    return 'I';
}

}  // namespace BtTest
