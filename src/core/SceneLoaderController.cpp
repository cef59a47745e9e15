#include "core/SceneLoaderController.h"

#include "core/GDebug.h"
#include "core/LogCategory.h"
#include "core/StaticConfig.h"

namespace Core {

void SceneLoaderController::Awake() {
    BindToLifetime(_scenesModel->Scene.AsObservable()
                       .Where([](const std::string& s) { return !s.empty(); })
                       .Subscribe([this](const std::string& id) {
                           if (id != _scenesModel->CurrentScene) EnterLocation(id);
                       }));
}

void SceneLoaderController::EnterLocation(const std::string& locationId) {
    GDebug::Log("Loading...", this, LogCategory::SCENE_LOADER);
    _sceneLoader->Load(std::string(StaticConfig::SCENE_PRELOADER_NAME), Engine::LoadSceneMode::Single, {},
                       SceneRelationship::None);
    _delayService->DelayedCall(0.5F, Callback([this, locationId] {
                                   GDebug::Log("Enter location : " + locationId, this, LogCategory::SCENE_LOADER);
                                   _sceneLoader->Load(locationId, Engine::LoadSceneMode::Single, {},
                                                      SceneRelationship::None);
                               }),
                               true);
}

}  // namespace Core
