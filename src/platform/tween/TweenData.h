#pragma once
// The state of one tween as the tween system keeps it (pooled and reused). Game code works
// with Tween and Sequence handles instead.

#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/scene/Handle.h"
#include "platform/tween/Ease.h"

namespace Engine {

enum class LoopType {
    Restart,      // each loop starts again from the start value
    Yoyo,         // every second loop plays backwards
    Incremental,  // each loop carries on from where the last one ended
};

enum class RotateMode {
    Fast,           // the shortest way to the end rotation
    FastBeyond360,  // Euler angles are interpolated as given, so turns of 360 and more happen
};

namespace detail {

enum class TweenKind : std::uint8_t {
    Value,  // through a getter and a setter, 1 to 4 floats
    Move,
    LocalMove,
    Scale,
    Rotate,
    LocalRotate,
    ShakeRotation,
    Sequence,
};

inline constexpr std::uint8_t kAllAxes = 0b111;

// One tween placed in a sequence: where it starts and how long it takes there.
struct SequenceItem {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    double start = 0.0;
    double span = 0.0;
    double lastLocal = -1.0;  // the child-local time last applied; -1 before it is reached
    bool completedThisLoop = false;
};

struct ShakeState {
    Vector3 strength;
    int vibrato = 10;
    float randomness = 90.0F;
    bool fadeOut = true;
    std::vector<Vector3> points;  // Euler offsets, first and last zero
};

// A value tween's getter and setter, kept as the caller gave them (moved, never wrapped
// again, so making the tween allocates no more than the caller's own functions do).
template <class V>
struct ValueAccess {
    std::function<V()> get;
    std::function<void(V)> set;
};
using ValueAccessors =
    std::variant<std::monostate, ValueAccess<float>, ValueAccess<Vector2>, ValueAccess<Vector3>, ValueAccess<Color>>;

struct TweenData {
    std::uint32_t index = 0;  // own place in the pool
    std::uint32_t generation = 1;
    bool alive = false;
    bool started = false;  // start values captured
    bool nested = false;   // driven by a sequence, not by the frame
    bool unscaled = false;
    bool relative = false;
    bool hasTarget = false;  // drives `target`'s transform; ends, silently, when it is gone
    bool hasLink = false;    // ends, silently, when `link` is gone
    TweenKind kind = TweenKind::Value;
    std::uint8_t axes = kAllAxes;
    std::uint8_t dims = 1;
    Ease ease = kDefaultEase;
    RotateMode rotateMode = RotateMode::Fast;
    LoopType loopType = LoopType::Restart;
    int loops = 1;  // -1: endless
    float duration = 0.0F;
    float delay = 0.0F;
    double delayElapsed = 0.0;
    double elapsed = 0.0;  // time played after the delay, across loops
    std::int64_t createdFrame = 0;
    float start[4] = {};
    float end[4] = {};
    float change[4] = {};
    Quaternion startRotation;
    Quaternion endRotation;
    ObjectHandle target;
    ObjectHandle link;
    ValueAccessors access;
    std::function<void()> onComplete;
    std::function<void()> onKill;
    ShakeState shake;
    std::vector<SequenceItem> items;
    double sequenceLength = 0.0;
    double lastAppendStart = 0.0;
    double lastPosition = 0.0;  // sequence time last applied
    std::int64_t lastLoop = 0;
};

}  // namespace detail
}  // namespace Engine
