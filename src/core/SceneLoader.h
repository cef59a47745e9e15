#pragma once
// The container's scene loader on its own application-lifetime object.

#include <functional>
#include <string>

#include "platform/di/Container.h"
#include "platform/loading/SceneManager.h"
#include "platform/scene/Component.h"

namespace Core {

// Which scope becomes the parent of the new scene's scope.
enum class SceneRelationship { None, Child, Sibling };

class SceneLoader : public Engine::Component {
public:
    void Construct(Engine::SceneManager& scenes) { _scenes = &scenes; }

    // Shows "Preloader" on top while `sceneId` loads; both loads complete in a later frame.
    void Load(const std::string& sceneId, Engine::LoadSceneMode mode,
              std::function<void(Engine::Container&)> extraBindings, SceneRelationship relationship);

private:
    Engine::Container* ParentScope(SceneRelationship relationship) const;
    Engine::SceneManager* _scenes = nullptr;
};

}  // namespace Core
