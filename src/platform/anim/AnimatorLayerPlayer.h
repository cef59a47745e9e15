#pragma once
// Plays one layer of a controller: the current state, a crossfade into the next one, the
// events the clips pass and the transitions the parameters call for. Time is counted in
// passes through a state (normalised time: 1 = one whole play of it), so the clips of a
// blend stay in step whatever their lengths.

#include <span>

#include "platform/anim/AnimatorPose.h"

namespace Engine {

class AnimationClip;
struct AnimationEvent;
struct AnimatorLayer;
struct AnimatorState;
struct AnimatorTransition;

// Takes the events that a layer passes; returning false stops the layer's step there (the
// animator was switched off or replaced by the handler).
class IAnimatorEventSink {
public:
    virtual ~IAnimatorEventSink() = default;
    virtual bool Deliver(const AnimationEvent& e, const AnimationClip& clip) = 0;
};

// Buffers one layer's evaluation needs; shared by every layer of an animator.
struct LayerScratch {
    Pose ClipA;
    Pose ClipB;
    Pose Current;
    Pose Next;
    Pose Out;
    void Resize(std::size_t bones);
};

class AnimatorLayerPlayer {
public:
    explicit AnimatorLayerPlayer(const AnimatorLayer& layer);

    // Back to the layer's default state at its start.
    void Reset();
    // Plays `dt` seconds (already scaled by the animator's speed), delivering the events
    // passed; then starts the first transition whose conditions hold.
    bool Advance(float dt, std::span<const float> parameters, IAnimatorEventSink& sink);
    // The layer's pose into scratch.Out.
    void Evaluate(std::span<const float> parameters, LayerScratch& scratch) const;

    // Jumps to `state` or crossfades into it over `duration` seconds.
    void Play(int state, float duration);

    [[nodiscard]] int CurrentState() const { return _current.State; }
    [[nodiscard]] int NextState() const { return _fading ? _next.State : -1; }
    [[nodiscard]] double NormalizedTime() const { return _current.Time; }
    [[nodiscard]] bool InTransition() const { return _fading; }
    [[nodiscard]] const AnimatorLayer& Layer() const { return *_layer; }

private:
    struct Playback {
        int State = 0;
        double Time = 0.0;  // passes through the state so far, not wrapped
        bool Fresh = true;  // nothing played yet: events at time 0 are still due
    };
    struct Weights {
        int A = -1;  // motions mixed: A by 1 - T and B by T; -1 for an empty state
        int B = -1;
        float T = 0.0F;
    };

    static Playback Enter(int state) { return Playback{state, 0.0, true}; }
    [[nodiscard]] const AnimatorState& StateAt(int index) const;
    [[nodiscard]] Weights MotionWeights(const AnimatorState& s, std::span<const float> parameters) const;
    [[nodiscard]] double StateLength(const AnimatorState& s, const Weights& w) const;
    bool Play(Playback& p, float dt, std::span<const float> parameters, IAnimatorEventSink& sink) const;
    static bool FireEvents(const AnimationClip& clip, double from, double to, bool inclusive, IAnimatorEventSink& sink);
    void TakeTransitions(std::span<const float> parameters);
    [[nodiscard]] bool Holds(const AnimatorTransition& t, std::span<const float> parameters) const;
    void EvaluateState(const Playback& p, std::span<const float> parameters, LayerScratch& scratch, Pose& out) const;

    const AnimatorLayer* _layer;
    Playback _current;
    Playback _next;
    bool _fading = false;
    float _fadeElapsed = 0.0F;
    float _fadeDuration = 0.0F;
};

}  // namespace Engine
