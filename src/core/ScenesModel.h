#pragma once
// The scene the application wants, as an observable name.

#include <string>

#include "platform/reactive/Observable.h"

namespace Core {

class ScenesModel {
public:
    Engine::ReactiveProperty<std::string> Scene;
    std::string CurrentScene;

    // Asks for a scene; false when it is already the scene last asked for.
    bool GoScene(const std::string& name);
};

}  // namespace Core
