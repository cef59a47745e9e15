#pragma once
// The runtime's behaviour trees: the node registry and every tree file read so far, parsed
// and checked once and shared by the components that run them. Bound in the application
// scope; the BehaviourTree components find it as the world's BehaviourTreeLibrary system.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/bt/BtNodeRegistry.h"
#include "platform/bt/BtTree.h"

namespace Engine {

class ModuleHost;

class BehaviourTreeLibrary {
public:
    // `folder` holds the tree files (the asset folder's "bots").
    explicit BehaviourTreeLibrary(std::string folder) : _folder(std::move(folder)) {}

    [[nodiscard]] BtNodeRegistry& Nodes() { return _nodes; }
    [[nodiscard]] const std::string& Folder() const { return _folder; }

    // The tree in `file` (relative to the folder), read the first time it is asked for.
    // A tree that fails to load is not kept, so it can load once its actions are registered.
    std::shared_ptr<const BtTree> Load(const std::string& file);
    // Parses `xml` and keeps it under `name` as if it were a file of the folder.
    std::shared_ptr<const BtTree> AddFromText(const std::string& name, std::string_view xml);
    // Loads every .xml file of the folder (and below): call once the game's actions are
    // registered, so that a bad tree stops the start-up rather than a match.
    void LoadAll();
    [[nodiscard]] bool IsLoaded(const std::string& file) const { return _trees.contains(file); }

private:
    std::string _folder;
    BtNodeRegistry _nodes;
    std::unordered_map<std::string, std::shared_ptr<const BtTree>> _trees;
};

// Makes the runtime's behaviour-tree library on the asset folder's "bots", binds it in the
// application scope and as the world's BehaviourTreeLibrary (for its components), and
// registers the "BehaviourTree" component. Call before the assets load.
BehaviourTreeLibrary& InstallBehaviourTrees(ModuleHost& host);

}  // namespace Engine
