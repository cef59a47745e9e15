#pragma once
// Turntable: spins its object about the vertical axis, 180 degrees a second, for as long as
// the object lives.

#include "platform/scene/Component.h"

namespace Engine {
class TweenSystem;
}  // namespace Engine

namespace Arena {

class ObjRoatate : public Engine::Component {
public:
    static constexpr float kDegreesPerSecond = 180.0F;
    void Construct(Engine::TweenSystem* tweens) { _tweens = tweens; }
    void Start() override;

private:
    Engine::TweenSystem* _tweens = nullptr;
};

}  // namespace Arena
