#pragma once
// The component that runs a behaviour tree for its object. Its blackboard holds the named
// variables that the game sets and the tree reads; the tree ticks once per frame on game
// time in the component's Update and stands still while the time scale is 0.
//
// Template fields:
//   "tree": file in the bots folder (required)
//   "floats": {"Name": 0.5, ...}, "bools": {"Name": true, ...}, "vectors": {"Name": [x, y, z]},
//   "strings": {"Name": "text"}
//             starting values for this object; each must be a variable of that type in the
//             tree (so that bots sharing one file can differ in temperament). Variables
//             given no starting value hold none until the game or the tree writes them.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bt/BtTreeInstance.h"
#include "platform/scene/Component.h"

namespace Engine {

class FieldReader;
class Time;

class BehaviourTree : public Component {
public:
    struct Def {
        std::string Tree;
        std::vector<std::pair<std::string, float>> Floats;
        std::vector<std::pair<std::string, bool>> Bools;
        std::vector<std::pair<std::string, Vector3>> Vectors;
        std::vector<std::pair<std::string, std::string>> Strings;
        std::string File;  // where the fields were read, for messages
        std::string Path;
        void Read(const FieldReader& r);
    };

    void Configure(const Def& def);
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // Runs the tree in `file` of the world's BehaviourTreeLibrary, or an already loaded tree.
    // Variables set before carry over (an error when the new tree gives one another type);
    // keys made before are not valid afterwards. Not allowed from inside the tree's own tick.
    void UseTree(const std::string& file);
    void UseTree(std::shared_ptr<const BtTree> tree);
    [[nodiscard]] bool HasTree() const { return _instance != nullptr; }

    // By name: for events, not for every frame. A name the tree does not use becomes a new
    // variable; a name of another type throws ArgumentError.
    void SetVariable(std::string_view name, float value);
    void SetVariable(std::string_view name, double value) { SetVariable(name, static_cast<float>(value)); }
    void SetVariable(std::string_view name, bool value);
    void SetVariable(std::string_view name, Vector3 value);
    void SetVariable(std::string_view name, std::string_view value);
    void SetVariable(std::string_view name, const char* value) { SetVariable(name, std::string_view(value)); }
    // Reading a variable that does not exist throws ArgumentError; one without a value
    // reads as zero, false or empty.
    [[nodiscard]] float GetFloat(std::string_view name) const;
    [[nodiscard]] bool GetBool(std::string_view name) const;
    [[nodiscard]] Vector3 GetVector3(std::string_view name) const;
    [[nodiscard]] std::string GetString(std::string_view name) const;

    // Resolves a name once for the setters below (declaring it as for SetVariable).
    [[nodiscard]] BlackboardKey Key(std::string_view name, VariableType type);
    void SetVariable(BlackboardKey key, float value) { Variables().Set(key, value); }
    void SetVariable(BlackboardKey key, bool value) { Variables().Set(key, value); }
    void SetVariable(BlackboardKey key, Vector3 value) { Variables().Set(key, value); }

    [[nodiscard]] Blackboard& Variables() { return _instance ? _instance->Variables() : _loose; }
    [[nodiscard]] const Blackboard& Variables() const { return _instance ? _instance->Variables() : _loose; }
    // The root's answer to the last tick (Idle before the first).
    [[nodiscard]] NodeStatus LastStatus() const { return _instance ? _instance->Status() : NodeStatus::Idle; }
    [[nodiscard]] BtTreeInstance* Instance() { return _instance.get(); }

private:
    [[nodiscard]] BlackboardKey Existing(std::string_view name, VariableType type) const;
    void ApplyOverrides(const Def& def);

    std::unique_ptr<BtTreeInstance> _instance;
    Blackboard _loose;  // variables set before any tree was chosen
    const Time* _time = nullptr;
};

}  // namespace Engine
