#include "arena/ObjRoatate.h"

#include "platform/scene/World.h"
#include "platform/tween/TweenSystem.h"

namespace Arena {

void ObjRoatate::Start() {
    if (_tweens == nullptr) return;
    _tweens->Rotate(transform(), {0.0F, kDegreesPerSecond, 0.0F}, 1.0F, Engine::RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Engine::Ease::Linear)
        .SetLoops(-1, Engine::LoopType::Incremental);
}

}  // namespace Arena
