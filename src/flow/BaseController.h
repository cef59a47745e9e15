#pragma once
// Common base of the state controllers: the signal bus and a bag for subscriptions and
// timers that ends when the controller is disposed.

#include <memory>

#include "platform/di/SignalBus.h"
#include "platform/reactive/Disposable.h"

namespace Flow {

class BaseController {
public:
    virtual ~BaseController() = default;
    void Construct(Engine::SignalBus& signalBus) { _signalBus = &signalBus; }

    // Every override calls the base first.
    virtual void Dispose() {
        if (Disposables) Disposables->Dispose();
    }
    // Every override calls the base first.
    virtual void Initialization() { Disposables = std::make_unique<Engine::CompositeDisposable>(); }
    virtual void Tick() {}

protected:
    Engine::SignalBus* _signalBus = nullptr;
    std::unique_ptr<Engine::CompositeDisposable> Disposables;
};

}  // namespace Flow
