#pragma once
// The base every screen of this folder derives from, and the types of its creation
// arguments.

#include <any>
#include <functional>
#include <vector>

#include "platform/base/TypeName.h"
#include "platform/di/SignalBus.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace Screens {

using ScreenParams = std::vector<std::any>;
using ScreenActions = std::vector<std::function<void()>>;
class ScreenTransition;

class ScreenBase : public Engine::Component {
public:
    virtual void Initialize(const ScreenParams& /*param*/, const ScreenActions& /*actions*/,
                            ScreenTransition* /*transParam*/) {}
    virtual void Destroy(bool /*onHideComplete*/) {}

protected:
    // Screen objects carry their presenter's class name, whatever template made them, so that
    // scripts and tests reach "HomeScreenPanel/PlayButton".
    template <class T>
    void NameAfter() {
        gameObject().SetName(std::string(Engine::ShortTypeName<T>()));
    }

    Engine::SignalBus* _signalBus = nullptr;
};

}  // namespace Screens
