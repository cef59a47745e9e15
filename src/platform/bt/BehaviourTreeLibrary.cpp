#include "platform/bt/BehaviourTreeLibrary.h"

#include <algorithm>
#include <filesystem>

#include "platform/bt/BehaviourTree.h"
#include "platform/bt/BtTreeParser.h"
#include "platform/di/Container.h"
#include "platform/host/ModuleHost.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/templates/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace Engine {

std::shared_ptr<const BtTree> BehaviourTreeLibrary::Load(const std::string& file) {
    auto it = _trees.find(file);
    if (it != _trees.end()) return it->second;
    auto tree = BtTreeParser(_nodes).ParseFile(_folder + "/" + file);
    _trees.emplace(file, tree);
    return tree;
}

std::shared_ptr<const BtTree> BehaviourTreeLibrary::AddFromText(const std::string& name, std::string_view xml) {
    auto tree = BtTreeParser(_nodes).ParseText(xml, name);
    _trees[name] = tree;
    return tree;
}

void BehaviourTreeLibrary::LoadAll() {
    namespace fs = std::filesystem;
    if (!fs::is_directory(_folder)) return;
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(_folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".xml") {
            files.push_back(fs::relative(entry.path(), _folder).generic_string());
        }
    }
    std::sort(files.begin(), files.end());  // the same first error on every machine
    for (const std::string& f : files) (void)Load(f);
}

BehaviourTreeLibrary& InstallBehaviourTrees(ModuleHost& host) {
    auto library = std::make_shared<BehaviourTreeLibrary>(host.Options().assetsDir + "/bots");
    BehaviourTreeLibrary& ref = *library;
    host.AppScope().BindInstance(std::move(library));
    host.GetWorld().SetSystem<BehaviourTreeLibrary>(&ref);
    host.Components().Register<BehaviourTree>("BehaviourTree");
    return ref;
}

}  // namespace Engine
