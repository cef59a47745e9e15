#pragma once
// Easing curves: each maps the normalised time 0..1 to progress, 0 at the start and 1 at
// the end; the Back curves overshoot (by the classic 1.70158) on the way.

namespace Engine {

enum class Ease {
    OutQuad,  // the default of every tween
    Linear,
    InBack,
    OutBack,
    OutCirc,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress of `curve` at normalised time t (clamped to 0..1).
float Evaluate(Ease curve, float t);

}  // namespace Engine
