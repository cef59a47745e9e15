#pragma once
// Scene files and the build's scene list. A scene file names the installers that fill its
// scope and lists its objects in the template node format:
//   { "installers": ["Name", ...], "objects": [ nodes ] }
// The build's list is `scenes.json` in the scene folder: { "scenes": ["Startup", ...] }.
// Loads complete in a later frame, in the order they were asked for. Loading a scene
// builds a new scope (a child container with its own signal bus), runs its installers,
// starts the scope and then builds the scene's objects with their dependencies supplied
// from it. Unloading destroys the scene's objects, then its scope.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/di/Container.h"
#include "platform/di/SignalBus.h"
#include "platform/reactive/Observable.h"
#include "platform/templates/TemplateLibrary.h"

namespace Engine {

enum class LoadSceneMode { Single, Additive };

// Names the functions that fill a scene's scope; the game registers its installers here.
class InstallerRegistry {
public:
    using Installer = std::function<void(Container&)>;
    void Register(const std::string& name, Installer installer) { _installers[name] = std::move(installer); }
    [[nodiscard]] const Installer* Find(const std::string& name) const {
        auto it = _installers.find(name);
        return it == _installers.end() ? nullptr : &it->second;
    }

private:
    std::unordered_map<std::string, Installer> _installers;
};

class SceneManager {
public:
    SceneManager(World& world, TemplateLibrary& templates, const InstallerRegistry& installers, Container& rootScope);
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    ~SceneManager();

    // Reads the build's list and every scene file in it; errors name the file and field.
    void LoadBuildList(const std::string& sceneFolder);
    // Registers a scene from text (tests) at the end of the build's list.
    void AddSceneFromText(const std::string& name, const std::string& json);

    // Begins a load; it completes during the next ProcessPending. `parentScope` is the
    // container the new scope hangs under (the root scope when null).
    void LoadSceneAsync(const std::string& name, LoadSceneMode mode, std::function<void(Container&)> extraBindings = {},
                        Container* parentScope = nullptr);
    void LoadSceneAsync(int buildIndex, LoadSceneMode mode);
    // Completes the loads asked for before this call (frame loop hook).
    void ProcessPending();
    void UnloadAll();

    [[nodiscard]] const std::vector<std::string>& BuildList() const { return _buildList; }
    [[nodiscard]] int BuildIndexOf(const std::string& name) const;
    [[nodiscard]] std::vector<SceneInfo*> LoadedScenes() const;
    [[nodiscard]] Container* ScopeOf(const SceneInfo& scene) const;
    [[nodiscard]] Container& RootScope() const { return _root; }
    // Delivers the name of each scene when its load has completed.
    [[nodiscard]] Observable<std::string> SceneLoaded() { return _loaded.AsObservable(); }
    [[nodiscard]] bool HasPending() const { return !_pending.empty(); }

private:
    struct SceneFile {
        std::vector<std::string> installers;
        std::vector<TemplateNode> objects;
    };
    struct Pending {
        std::string name;
        LoadSceneMode mode;
        std::function<void(Container&)> extra;
        Container* parent;
    };
    struct Loaded {
        SceneInfo* scene;
        std::unique_ptr<Container> scope;
    };
    SceneFile ParseScene(const JsonDocument& doc, const std::string& file) const;
    void Complete(const Pending& p);
    void Unload(Loaded& l);

    World& _world;
    TemplateLibrary& _templates;
    const InstallerRegistry& _installers;
    Container& _root;
    std::vector<std::string> _buildList;
    std::unordered_map<std::string, SceneFile> _files;
    std::vector<Pending> _pending;
    std::vector<Loaded> _loadedScenes;
    Subject<std::string> _loaded;
};

}  // namespace Engine
