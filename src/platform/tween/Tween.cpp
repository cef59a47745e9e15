#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/tween/TweenSystem.h"

namespace Engine {

detail::TweenData* Tween::Data() const { return _system != nullptr ? _system->Find(_index, _generation) : nullptr; }

Tween& Tween::SetEase(Ease ease) {
    if (auto* d = Data()) d->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    auto* d = Data();
    if (d != nullptr && !d->nested) {
        d->loops = loops < 0 ? -1 : std::max(1, loops);
        d->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    auto* d = Data();
    if (d != nullptr && !d->started && !d->nested) d->delay = std::max(0.0F, seconds);
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (auto* d = Data()) d->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    auto* d = Data();
    if (d != nullptr && !d->started) d->relative = relative;
    return *this;
}

Tween& Tween::SetLink(const GameObject& object) {
    if (auto* d = Data()) {
        d->link = object.Handle();
        d->hasLink = true;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* d = Data()) d->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
    if (auto* d = Data()) d->onKill = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto* d = Data()) _system->KillNow(*d, complete);
}

float Tween::Elapsed() const {
    const auto* d = Data();
    return d != nullptr ? static_cast<float>(d->elapsed) : 0.0F;
}

float Tween::Duration() const {
    const auto* d = Data();
    return d != nullptr ? static_cast<float>(TweenSystem::LoopLength(*d)) : 0.0F;
}

Sequence& Sequence::Append(Tween tween) {
    if (auto* d = Data()) _system->Place(*d, tween, d->sequenceLength);
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (auto* d = Data()) _system->Place(*d, tween, d->lastAppendStart);
    return *this;
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
    if (auto* d = Data()) _system->Place(*d, tween, seconds);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    auto* d = Data();
    if (d != nullptr && !d->started) d->sequenceLength += std::max(0.0F, seconds);
    return *this;
}

}  // namespace Engine
