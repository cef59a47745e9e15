#pragma once
// A state that makes its controller on entry and disposes it on exit. The menu and match
// states differ only in the controller class.

#include <memory>

#include "app/BaseState.h"
#include "core/GDebug.h"
#include "core/LogCategory.h"
#include "platform/di/Factory.h"

namespace App {

template <class Self, class Controller>
class ControllerState : public BaseState {
public:
    using Factory = Engine::Factory<Self>;

    void Construct(typename Controller::Factory factory) {
        _factory = std::make_unique<typename Controller::Factory>(factory);
    }

    void Handle() override {
        Core::GDebug::Log("EnterTypeStatus Start", static_cast<const Self*>(this), Core::LogCategory::STATE_MACHINE);
        _controller = _factory->Create();
        _controller->Initialization();
    }
    void Tick() override {
        if (_controller) _controller->Tick();
    }
    void Dispose() override {
        if (_controller) {
            _controller->Dispose();
            _controller.reset();
        }
    }
    void Initialize() override {
        Core::GDebug::Log("EnterTypeStatus initialize", static_cast<const Self*>(this),
                          Core::LogCategory::STATE_MACHINE);
    }

    [[nodiscard]] Controller* CurrentController() const { return _controller.get(); }

protected:
    std::unique_ptr<typename Controller::Factory> _factory;
    std::unique_ptr<Controller> _controller;
};

}  // namespace App
