#pragma once
// Handles to running tweens. A handle is small and copyable; once its tween has finished or
// been killed every call on it does nothing and IsActive() reads false. Settings made after
// the tween has started (its first frame after the delay) apply only where they still can:
// the ease and the callbacks do, the start values and the delay are already fixed.

#include <cstdint>
#include <functional>

#include "platform/tween/TweenData.h"

namespace Engine {

class GameObject;
class TweenSystem;

class Tween {
public:
    Tween() = default;
    Tween(TweenSystem* system, std::uint32_t index, std::uint32_t generation)
        : _system(system), _index(index), _generation(generation) {}

    Tween& SetEase(Ease ease);
    // `loops` times in all (-1 for endless), each as `type` says.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // Runs on real time, unaffected by the time scale (and so also while it is 0).
    Tween& SetUnscaled(bool unscaled = true);
    // The end value is taken as an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Ties the tween to an object: once the object is destroyed the tween ends without
    // calling its callbacks. Tweens of a transform are tied to its object already.
    Tween& SetLink(const GameObject& object);
    // Called once when the tween reaches its end.
    Tween& OnComplete(std::function<void()> callback);
    // Called when the tween is over: after completing, or when killed (not when its
    // linked object went away).
    Tween& OnKill(std::function<void()> callback);

    // Stops the tween where it stands, or first jumps it to its end and completes it.
    // A tween placed in a sequence is controlled through the sequence and ignores this.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    [[nodiscard]] bool IsActive() const { return Data() != nullptr; }
    explicit operator bool() const { return IsActive(); }
    // Seconds played since the delay ended, over all loops.
    [[nodiscard]] float Elapsed() const;
    // Seconds of one loop (a sequence: all it holds).
    [[nodiscard]] float Duration() const;

protected:
    [[nodiscard]] detail::TweenData* Data() const;
    friend class TweenSystem;

    TweenSystem* _system = nullptr;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
};

// A timeline of tweens. Tweens placed in it leave the frame's own list and play when the
// sequence reaches them; each takes its start values when it is reached. Place tweens
// before the sequence's first frame; later additions are ignored. Incremental loops of a
// sequence play as Restart loops.
class Sequence : public Tween {
public:
    using Tween::Tween;
    // After everything placed so far.
    Sequence& Append(Tween tween);
    // At the same moment as the tween appended last.
    Sequence& Join(Tween tween);
    // At `seconds` from the sequence's start.
    Sequence& Insert(float seconds, Tween tween);
    // A pause after everything placed so far.
    Sequence& AppendInterval(float seconds);
};

}  // namespace Engine
