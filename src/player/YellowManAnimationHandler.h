#pragma once
// Relays the end of a strike animation: path-walking enemies learn that their hit is over,
// and the strike flag is lowered in every case.

#include <string>

#include "platform/anim/AnimationEvent.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace Engine {
class Animator;
class FieldReader;
class TemplateContext;
}  // namespace Engine

namespace Player {

enum class YellowHandlerType : int { Enemy = 0, Player = 1 };

// What a path-walking enemy offers the relay.
class IHitEventHandler {
public:
    virtual ~IHitEventHandler() = default;
    virtual void HandleHitEvent() = 0;
};

class YellowManAnimationHandler : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    struct Def {
        std::string MainController;  // node path from the template's root; empty: the root
        std::string AnimType = "Enemy";
        void Read(const Engine::FieldReader& r);
    };
    void Configure(const Def& d, Engine::TemplateContext& ctx);
    void Awake() override;
    void Start() override;
    void HitEnd();
    [[nodiscard]] const Engine::AnimationEventTable& AnimationEvents() const override { return _events; }
    [[nodiscard]] YellowHandlerType AnimType() const { return _animType; }

private:
    Engine::ObjectHandle _maincontroller;
    YellowHandlerType _animType = YellowHandlerType::Enemy;
    Engine::Animator* _anim = nullptr;
    int _hitFlag = -1;
    Engine::AnimationEventTable _events;
};

}  // namespace Player
