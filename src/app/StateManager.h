#pragma once
// Holds the current state; each change disposes the old state object and makes a new one.

#include <memory>

#include "app/BaseState.h"
#include "app/IStateManager.h"
#include "app/StateFactory.h"
#include "platform/di/Lifecycle.h"

namespace App {

class StateManager : public IStateManager, public Engine::ITickable {
public:
    void Construct(StateFactory& factory) { _godStateFactory = &factory; }

    Engine::ReactiveProperty<StateType>& NextState() override { return _nextStateValue; }
    Engine::ReactiveProperty<StateType>& CurrentState() override { return _currentStateValue; }
    Engine::ReactiveProperty<StateType>& PreviusState() override { return _previousStateValue; }
    void ChangeState(StateType state) override;
    void Tick() override;

    [[nodiscard]] BaseState* CurrentStateObject() const { return _currentStateObject.get(); }

private:
    StateFactory* _godStateFactory = nullptr;
    StateType _nextState = StateType::Default;
    StateType _previousState = StateType::Default;
    StateType _currentState = StateType::Default;
    std::unique_ptr<BaseState> _currentStateObject;
    Engine::ReactiveProperty<StateType> _nextStateValue{StateType::Default};
    Engine::ReactiveProperty<StateType> _currentStateValue{StateType::Default};
    Engine::ReactiveProperty<StateType> _previousStateValue{StateType::Default};
};

}  // namespace App
