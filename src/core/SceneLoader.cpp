#include "core/SceneLoader.h"

#include "core/StaticConfig.h"
#include "platform/base/Errors.h"

namespace Core {

Engine::Container* SceneLoader::ParentScope(SceneRelationship /*relationship*/) const {
    // This loader belongs to no scene: its own scope, its parent-of-siblings and "none"
    // are all the application scope.
    return &_scenes->RootScope();
}

void SceneLoader::Load(const std::string& sceneId, Engine::LoadSceneMode mode,
                       std::function<void(Engine::Container&)> extraBindings, SceneRelationship relationship) {
    if (sceneId.empty()) throw Engine::ArgumentError("SceneLoader.Load: sceneId is missing");
    _scenes->LoadSceneAsync(std::string(StaticConfig::SCENE_PRELOADER_NAME), Engine::LoadSceneMode::Additive, {},
                            ParentScope(SceneRelationship::Child));
    _scenes->LoadSceneAsync(sceneId, mode, std::move(extraBindings), ParentScope(relationship));
}

}  // namespace Core
