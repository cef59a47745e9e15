#pragma once

#include "app/StateType.h"
#include "platform/reactive/Observable.h"

namespace App {

class IStateManager {
public:
    virtual ~IStateManager() = default;
    virtual Engine::ReactiveProperty<StateType>& NextState() = 0;
    virtual Engine::ReactiveProperty<StateType>& CurrentState() = 0;
    virtual Engine::ReactiveProperty<StateType>& PreviusState() = 0;
    virtual void ChangeState(StateType state) = 0;
};

}  // namespace App
