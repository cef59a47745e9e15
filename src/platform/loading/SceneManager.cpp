#include "platform/loading/SceneManager.h"

#include <algorithm>
#include <filesystem>

#include "platform/base/Log.h"

namespace Engine {

SceneManager::SceneManager(World& world, TemplateLibrary& templates, const InstallerRegistry& installers,
                           Container& rootScope)
    : _world(world), _templates(templates), _installers(installers), _root(rootScope) {}

SceneManager::~SceneManager() { UnloadAll(); }

SceneManager::SceneFile SceneManager::ParseScene(const JsonDocument& doc, const std::string& file) const {
    const FieldReader r = doc.Reader(file);
    SceneFile f;
    r.Read("installers", f.installers);
    for (const std::string& name : f.installers) {
        if (_installers.Find(name) == nullptr) r.Fail("installers", "unknown installer '" + name + "'");
    }
    for (const FieldReader& o : r.ObjectArray("objects")) f.objects.push_back(_templates.ParseNode(o));
    r.Finish();
    return f;
}

void SceneManager::LoadBuildList(const std::string& sceneFolder) {
    const std::string listFile = sceneFolder + "/scenes.json";
    const JsonDocument list = ParseJsonFile(listFile);
    const FieldReader r = list.Reader(listFile);
    std::vector<std::string> names;
    r.Required("scenes", names);
    r.Finish();
    if (names.empty()) r.Fail("scenes", "the build's scene list is empty");
    for (const std::string& name : names) {
        const std::string file = sceneFolder + "/" + name + ".json";
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) r.Fail("scenes", "no scene file " + file);
        SceneFile scene = ParseScene(ParseJsonFile(file), file);
        for (const TemplateNode& o : scene.objects) _templates.CheckInstantiable(o);
        _files[name] = std::move(scene);
        _buildList.push_back(name);
    }
}

void SceneManager::AddSceneFromText(const std::string& name, const std::string& json) {
    const std::string file = name + ".json";
    _files[name] = ParseScene(ParseJsonText(json, file), file);
    if (std::find(_buildList.begin(), _buildList.end(), name) == _buildList.end()) _buildList.push_back(name);
}

int SceneManager::BuildIndexOf(const std::string& name) const {
    auto it = std::find(_buildList.begin(), _buildList.end(), name);
    return it == _buildList.end() ? -1 : static_cast<int>(it - _buildList.begin());
}

void SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode,
                                  std::function<void(Container&)> extraBindings, Container* parentScope) {
    _pending.push_back({name, mode, std::move(extraBindings), parentScope});
}

void SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_buildList.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build's scene list");
        return;
    }
    LoadSceneAsync(_buildList[static_cast<std::size_t>(buildIndex)], mode);
}

void SceneManager::ProcessPending() {
    if (_pending.empty()) return;
    std::vector<Pending> batch;
    batch.swap(_pending);
    for (const Pending& p : batch) Complete(p);
}

void SceneManager::Unload(Loaded& l) {
    // Objects first: their OnDestroy may still talk to the scope's services and bus.
    _world.UnloadScene(*l.scene);
    l.scope.reset();
}

void SceneManager::UnloadAll() {
    while (!_loadedScenes.empty()) {
        Unload(_loadedScenes.back());
        _loadedScenes.pop_back();
    }
}

void SceneManager::Complete(const Pending& p) {
    auto file = _files.find(p.name);
    if (file == _files.end()) {
        Log::Error("Scene '" + p.name + "' couldn't be loaded because it is not in the build's scene list");
        return;
    }
    if (p.mode == LoadSceneMode::Single) UnloadAll();

    Container* parent = p.parent != nullptr ? p.parent : &_root;
    auto scope = std::make_unique<Container>("scene " + p.name, parent);
    SignalBus* parentBus = parent->TryResolve<SignalBus>();
    scope->BindInstance(std::make_shared<SignalBus>(parentBus));
    for (const std::string& name : file->second.installers) (*_installers.Find(name))(*scope);
    if (p.extra) p.extra(*scope);

    SceneInfo& scene = _world.CreateScene(p.name, BuildIndexOf(p.name));
    _loadedScenes.push_back({&scene, std::move(scope)});
    Container& c = *_loadedScenes.back().scope;
    _world.SetActiveScene(&scene);
    c.Start();
    for (const TemplateNode& node : file->second.objects) {
        _templates.InstantiateNode(node, InstantiateOptions{.scene = &scene, .injector = &c, .name = node.name});
    }
    _loaded.OnNext(p.name);
}

std::vector<SceneInfo*> SceneManager::LoadedScenes() const {
    std::vector<SceneInfo*> out;
    for (const Loaded& l : _loadedScenes) out.push_back(l.scene);
    return out;
}

Container* SceneManager::ScopeOf(const SceneInfo& scene) const {
    for (const Loaded& l : _loadedScenes) {
        if (l.scene == &scene) return l.scope.get();
    }
    return nullptr;
}

}  // namespace Engine
