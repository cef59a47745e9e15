#include "app/StateManager.h"

#include <string>

#include "core/GDebug.h"
#include "core/LogCategory.h"
#include "platform/base/Errors.h"

namespace App {

std::unique_ptr<BaseState> StateFactory::Create(StateType state) {
    switch (state) {
        case StateType::Game:
            return _gameFactory->Create();
        case StateType::EnterApp:
            return _enterFactory->Create();
        default:
            break;
    }
    const std::string_view name = ToString(state);
    throw Engine::AssertionError("Unknown state: " +
                                 (name == "Unknown" ? std::to_string(static_cast<int>(state)) : std::string(name)));
}

void StateManager::ChangeState(StateType state) {
    _nextState = state;
    _nextStateValue.SetValue(state);
    if (_currentStateObject) {
        _currentStateObject->Dispose();
        _currentStateObject.reset();
    }
    _previousState = _currentState;
    _currentState = state;
    _currentStateValue.SetValue(state);
    _previousStateValue.SetValue(_previousState);
    _currentStateObject = _godStateFactory->Create(state);
    _currentStateObject->Handle();
    Core::GDebug::Log("AnterApp state to " + std::string(ToString(state)), this, Core::LogCategory::STATE_MACHINE);
}

void StateManager::Tick() {
    if (_currentStateObject) _currentStateObject->Tick();
}

}  // namespace App
