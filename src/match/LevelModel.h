#pragma once
// The shared level number (created with the application; nothing reads or sets it yet).

#include "platform/reactive/Observable.h"

namespace Match {

class LevelModel {
public:
    [[nodiscard]] Engine::ReactiveProperty<int>& LevelNumber() { return _levelNumber; }
    void Wrap(int loadNumber) { _levelNumber.SetValue(loadNumber); }

    int MaxLevels = 0;

private:
    Engine::ReactiveProperty<int> _levelNumber{0};
};

}  // namespace Match
