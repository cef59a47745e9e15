#pragma once

#include <memory>

#include "app/BaseState.h"
#include "app/EnterAppState.h"
#include "app/GameState.h"
#include "app/StateType.h"
#include "platform/di/Factory.h"

namespace App {

class StateFactory : public Engine::IFactory<StateType, BaseState> {
public:
    void Construct(EnterAppState::Factory enterFactory, GameState::Factory gameFactory) {
        _enterFactory = std::make_unique<EnterAppState::Factory>(enterFactory);
        _gameFactory = std::make_unique<GameState::Factory>(gameFactory);
    }
    // Throws an assertion error for a value other than EnterApp or Game.
    std::unique_ptr<BaseState> Create(StateType state) override;

private:
    std::unique_ptr<EnterAppState::Factory> _enterFactory;
    std::unique_ptr<GameState::Factory> _gameFactory;
};

}  // namespace App
