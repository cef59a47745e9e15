#include "player/YellowManAnimationHandler.h"

#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/ComponentRegistry.h"
#include "platform/templates/FieldReader.h"

namespace Player {

void YellowManAnimationHandler::Def::Read(const Engine::FieldReader& r) {
    r.Read("mainController", MainController);
    r.Read("animType", AnimType);
    if (AnimType != "Enemy" && AnimType != "Player") r.Fail("animType", "must be \"Enemy\" or \"Player\"");
}

void YellowManAnimationHandler::Configure(const Def& d, Engine::TemplateContext& ctx) {
    Engine::GameObject* main = d.MainController.empty() ? &ctx.Root() : ctx.Find(d.MainController);
    if (main != nullptr) _maincontroller = main->Handle();
    _animType = d.AnimType == "Player" ? YellowHandlerType::Player : YellowHandlerType::Enemy;
}

void YellowManAnimationHandler::Awake() {
    _events.On("HitEnd", [this] { HitEnd(); });
}

void YellowManAnimationHandler::Start() {
    _anim = gameObject().GetComponent<Engine::Animator>();
    if (_anim != nullptr) _hitFlag = _anim->ParameterId("HitFlag");
}

void YellowManAnimationHandler::HitEnd() {
    if (_animType == YellowHandlerType::Enemy) {
        Engine::GameObject* main = _maincontroller.Get();
        if (auto* enemy = main != nullptr ? main->GetComponent<IHitEventHandler>() : nullptr) enemy->HandleHitEvent();
    }
    if (_anim != nullptr) _anim->SetBool(_hitFlag, false);
}

}  // namespace Player
