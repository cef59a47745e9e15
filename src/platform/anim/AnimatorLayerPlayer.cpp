/*
 * Steps one layer through its states and computes its pose. Advance moves the playing state, and
 * during a crossfade the next one too, hands the events passed to the sink and only then looks for
 * a transition; Evaluate changes nothing in the player and turns the current times into a pose.
 * Both derive the mix of clips from the parameters through MotionWeights, so the same values
 * should be passed to both within a frame. The layer's weight and bone mask are not applied here.
 */
#include "platform/anim/AnimatorLayerPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"

namespace Engine {

namespace {

// A frame that jumps over more passes of a looping clip than this delivers only the last ones.
constexpr double kMaxPassesPerStep = 64.0;

}  // namespace

// Gives all five buffers the same number of bones and resets every entry to a default BonePose.
void LayerScratch::Resize(std::size_t bones) {
    for (Pose* p : {&ClipA, &ClipB, &Current, &Next, &Out}) p->assign(bones, BonePose{});
}

// Keeps a pointer to the layer, which must stay alive and in place as long as the player.
AnimatorLayerPlayer::AnimatorLayerPlayer(const AnimatorLayer& layer) : _layer(&layer) { Reset(); }

void AnimatorLayerPlayer::Reset() {
    _current = Enter(_layer->DefaultState);
    _fading = false;
    _fadeElapsed = 0.0F;
    _fadeDuration = 0.0F;
}

const AnimatorState& AnimatorLayerPlayer::StateAt(int index) const {
    return _layer->States[static_cast<std::size_t>(index)];
}

bool AnimatorLayerPlayer::Advance(float dt, std::span<const float> parameters, IAnimatorEventSink& sink) {
    // Once the sink answers false, every level returns without touching a member again, because
    // the handler may have replaced the controller this player belongs to. Time has already moved
    // by then, but the fade and the transitions are left alone.
    if (!Play(_current, dt, parameters, sink)) return false;
    if (_fading) {
        if (!Play(_next, dt, parameters, sink)) return false;
        _fadeElapsed += dt;
        if (_fadeElapsed >= _fadeDuration) {
            // The next state is taken over with the time it has played during the fade, so it
            // carries on rather than restarting.
            _current = _next;
            _fading = false;
        }
    }
    TakeTransitions(parameters);
    return true;
}

void AnimatorLayerPlayer::Play(int state, float duration) {
    if (_fading) _current = _next;  // an interrupted crossfade lands on its destination first
    if (duration <= 0.0F) {
        // A jump discards whatever was playing, a running crossfade included.
        _current = Enter(state);
        _fading = false;
        return;
    }
    _next = Enter(state);
    _fading = true;
    _fadeElapsed = 0.0F;
    _fadeDuration = duration;
}

// Picks the two motions around the parameter's value and the share of the second. With thresholds
// 0, 1 and 3 and a value of 2, the walk stops at index 1 and the result is motions 1 and 2 at (2 -
// 1) / (3 - 1) = 0.5. Values outside the range hold the first or last motion alone.
AnimatorLayerPlayer::Weights AnimatorLayerPlayer::MotionWeights(const AnimatorState& s,
                                                                std::span<const float> parameters) const {
    const std::vector<AnimatorMotion>& m = s.Motions;
    if (m.empty()) return {};
    if (m.size() == 1 || s.BlendParameter < 0) return {0, 0, 0.0F};
    const float v = parameters[static_cast<std::size_t>(s.BlendParameter)];
    // The negated test also sends NaN to the first motion.
    if (!(v > m.front().Threshold)) return {0, 0, 0.0F};
    const int last = static_cast<int>(m.size()) - 1;
    if (v >= m.back().Threshold) return {last, last, 0.0F};
    // Needs no bounds check: the value is below the last threshold here, so the walk stops before
    // the end.
    int i = 0;
    while (v >= m[static_cast<std::size_t>(i) + 1].Threshold) ++i;
    const float lo = m[static_cast<std::size_t>(i)].Threshold;
    const float hi = m[static_cast<std::size_t>(i) + 1].Threshold;
    return {i, i + 1, (v - lo) / (hi - lo)};
}

// Seconds that one pass takes, mixed like the poses: clips of 1 s and 2 s at 0.5 give 1.5 s.
double AnimatorLayerPlayer::StateLength(const AnimatorState& s, const Weights& w) const {
    if (w.A < 0) return 1.0;  // an empty state counts its time in seconds
    const double la = s.Motions[static_cast<std::size_t>(w.A)].Clip->Length();
    const double lb = s.Motions[static_cast<std::size_t>(w.B)].Clip->Length();
    return la * (1.0 - w.T) + lb * w.T;
}

bool AnimatorLayerPlayer::Play(Playback& p, float dt, std::span<const float> parameters,
                               IAnimatorEventSink& sink) const {
    const AnimatorState& s = StateAt(p.State);
    const Weights w = MotionWeights(s, parameters);
    const double from = p.Time;
    // Converts seconds into passes. With a length of 1.5 s and speed 1, a step of 0.3 s adds 0.2,
    // which moves a 1 s clip by 0.2 s and a 2 s clip by 0.4 s.
    p.Time += static_cast<double>(dt) * s.Speed / StateLength(s, w);
    const double to = p.Time;
    const bool inclusive = p.Fresh;
    p.Fresh = false;
    // An empty state has no events, but its time still had to move for exit times to work.
    if (w.A < 0) return true;
    const AnimationClip& a = *s.Motions[static_cast<std::size_t>(w.A)].Clip;
    // Each clip with a share in the blend delivers its events, however small that share is.
    if (w.T < 1.0F && !FireEvents(a, from * a.Length(), to * a.Length(), inclusive, sink)) return false;
    if (w.B == w.A || w.T <= 0.0F) return true;
    const AnimationClip& b = *s.Motions[static_cast<std::size_t>(w.B)].Clip;
    return FireEvents(b, from * b.Length(), to * b.Length(), inclusive, sink);
}

bool AnimatorLayerPlayer::FireEvents(const AnimationClip& clip, double from, double to, bool inclusive,
                                     IAnimatorEventSink& sink) {
    const std::vector<AnimationEvent>& events = clip.Events();
    if (events.empty()) return true;
    // The start of the step is left out and its end included, so an event right on the border of
    // two steps is delivered once. Only a state's first step includes its start, for events at
    // time 0.
    const auto due = [&](double t) { return (t > from || (inclusive && t >= from)) && t <= to; };
    const double length = clip.Length();
    // A clip that does not loop is compared with the unwrapped time directly, so nothing more
    // comes due after its end.
    if (!clip.Loop()) {
        for (const AnimationEvent& e : events) {
            if (due(e.Time) && !sink.Deliver(e, clip)) return false;
        }
        return true;
    }
    // One pass before the first is looked at too: an event at the very end of a pass may
    // round to the start of the next. There is no pass before the clip's start.
    const double last = std::floor(to / length);
    // For a 1 s clip stepping from 2.9 to 3.2, last is 3 and first is 1; an event at 0.95 is due
    // in pass 2, at 2.95, and one at 0.1 in pass 3, at 3.1.
    const double first = std::max({std::floor(from / length) - 1.0, last - kMaxPassesPerStep, 0.0});
    for (double pass = first; pass <= last; pass += 1.0) {
        for (const AnimationEvent& e : events) {
            if (due(pass * length + e.Time) && !sink.Deliver(e, clip)) return false;
        }
    }
    return true;
}

void AnimatorLayerPlayer::TakeTransitions(std::span<const float> parameters) {
    // A running crossfade blocks transitions until it ends; only a direct call of Play interrupts
    // it.
    if (_fading) return;
    // Transitions from any state come first, then those of the current state, each in file order.
    for (const bool any : {true, false}) {
        for (const AnimatorTransition& t : _layer->Transitions) {
            if ((t.From == AnimatorTransition::kAnyState) != any) continue;
            if (!any && t.From != _current.State) continue;
            if (!Holds(t, parameters)) continue;
            Play(t.To, t.Duration);
            return;
        }
    }
}

bool AnimatorLayerPlayer::Holds(const AnimatorTransition& t, std::span<const float> parameters) const {
    // Without this, a condition that stays true would restart the state over and over. A
    // transition that names its own state as source may still re-enter it.
    if (t.From == AnimatorTransition::kAnyState && t.To == _current.State) return false;
    // Time is not wrapped, so an exit time of 2 waits for two full passes of a looping state.
    if (t.ExitTime >= 0.0F && _current.Time < t.ExitTime) return false;
    // All conditions must hold; with an empty list the exit time alone decides.
    for (const AnimatorCondition& c : t.Conditions) {
        const float v = parameters[static_cast<std::size_t>(c.Parameter)];
        bool ok = false;
        switch (c.Mode) {
            case AnimatorConditionMode::If:
                ok = v != 0.0F;
                break;
            case AnimatorConditionMode::IfNot:
                ok = v == 0.0F;
                break;
            case AnimatorConditionMode::Greater:
                ok = v > c.Threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v < c.Threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Uses ClipA and ClipB as working space when two clips are mixed, so out must be neither of them.
void AnimatorLayerPlayer::EvaluateState(const Playback& p, std::span<const float> parameters, LayerScratch& scratch,
                                        Pose& out) const {
    const AnimatorState& s = StateAt(p.State);
    const Weights w = MotionWeights(s, parameters);
    if (w.A < 0) {
        PoseOps::Clear(out);
        return;
    }
    const AnimatorMotion& ma = s.Motions[static_cast<std::size_t>(w.A)];
    const float ta = ma.Clip->LocalTime(p.Time * ma.Clip->Length());
    if (w.B == w.A || w.T <= 0.0F) {
        PoseOps::Sample(ma, ta, out);
        return;
    }
    const AnimatorMotion& mb = s.Motions[static_cast<std::size_t>(w.B)];
    PoseOps::Sample(ma, ta, scratch.ClipA);
    // Both clips are sampled at the same fraction of their own length, which keeps their phases
    // aligned.
    PoseOps::Sample(mb, mb.Clip->LocalTime(p.Time * mb.Clip->Length()), scratch.ClipB);
    PoseOps::Blend(scratch.ClipA, scratch.ClipB, w.T, out);
}

void AnimatorLayerPlayer::Evaluate(std::span<const float> parameters, LayerScratch& scratch) const {
    if (!_fading) {
        EvaluateState(_current, parameters, scratch, scratch.Out);
        return;
    }
    // The two states go into buffers of their own, since each call may overwrite ClipA and ClipB.
    EvaluateState(_current, parameters, scratch, scratch.Current);
    EvaluateState(_next, parameters, scratch, scratch.Next);
    // The fade is linear: 0.05 s into a 0.2 s crossfade the next state has a share of 0.25.
    const float t = _fadeDuration > 0.0F ? std::clamp(_fadeElapsed / _fadeDuration, 0.0F, 1.0F) : 1.0F;
    PoseOps::Blend(scratch.Current, scratch.Next, t, scratch.Out);
}

}  // namespace Engine
