#include "core/ScenesModel.h"

namespace Core {

bool ScenesModel::GoScene(const std::string& name) {
    if (CurrentScene == name) return false;
    // Subscribers run now, while CurrentScene still holds the previous name.
    Scene.SetValue(name);
    CurrentScene = name;
    return true;
}

}  // namespace Core
