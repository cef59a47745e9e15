#pragma once
// Watches the wanted scene and goes there through the preloader.

#include <string>

#include "core/IDelayService.h"
#include "core/SceneLoader.h"
#include "core/ScenesModel.h"
#include "platform/scene/Component.h"

namespace Core {

class SceneLoaderController : public Engine::Component {
public:
    void Construct(SceneLoader& loader, ScenesModel& scenes, IDelayService& delay) {
        _sceneLoader = &loader;
        _scenesModel = &scenes;
        _delayService = &delay;
    }
    void Awake() override;
    void EnterLocation(const std::string& locationId);

private:
    SceneLoader* _sceneLoader = nullptr;
    ScenesModel* _scenesModel = nullptr;
    IDelayService* _delayService = nullptr;
};

}  // namespace Core
