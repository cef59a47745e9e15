#include "arena/ParticleAutoDestroy.h"

#include <algorithm>

#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/FieldReader.h"
#include "platform/time/Timers.h"

namespace Arena {

void ParticleAutoDestroy::Def::Read(const Engine::FieldReader& r) { r.Read("OnlyDeactivate", OnlyDeactivate); }

void ParticleAutoDestroy::OnEnable() {
    if (gameObject().GetComponent<Engine::ParticleSystem>() == nullptr) return;
    Wait();
}

void ParticleAutoDestroy::OnDisable() { _wait.Dispose(); }

void ParticleAutoDestroy::Wait() {
    const auto* effect = gameObject().GetComponent<Engine::ParticleSystem>();
    if (effect == nullptr || _timers == nullptr) return;
    _wait.Dispose();
    _wait = _timers->After(effect->Duration() + effect->StartLifetime(), [this] { Check(); });
}

void ParticleAutoDestroy::Check() {
    const auto* effect = gameObject().GetComponent<Engine::ParticleSystem>();
    if (effect == nullptr) return;
    if (effect->IsAlive(false)) {
        Wait();
        return;
    }
    if (OnlyDeactivate) {
        gameObject().SetActive(false);
        Complete();
    } else {
        Complete();
        GetWorld().Destroy(gameObject());
    }
}

void ParticleAutoDestroy::RemoveOnComplete(const Listener& listener) {
    std::erase_if(_onComplete, [&](const Listener& l) { return l.SameAs(listener); });
}

void ParticleAutoDestroy::Complete() {
    if (_onComplete.empty()) return;
    const std::vector<Listener> listeners = std::move(_onComplete);
    _onComplete.clear();
    for (const Listener& l : listeners) l(gameObject());
}

}  // namespace Arena
