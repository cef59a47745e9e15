#pragma once
// Tweens: values driven from where they are towards an end value over a time, eased, on
// scaled game time (standing still at time scale 0) or on real time. The system advances
// them once a frame in the animation phase; a tween made during a frame starts counting on
// the next one and takes its start values on its first frame after its delay. Tweens of a
// transform end, silently, when its object is destroyed. Steady frames allocate nothing.

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenData.h"

namespace Engine {

class GameObject;
class ModuleHost;
class Time;
class Transform;

class TweenSystem {
public:
    explicit TweenSystem(const Time& time) : _time(time) { Grow(kFirstRoom); }
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // Values through a getter and a setter (tie them to an object with SetLink).
    Tween To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
    Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration);
    Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration);
    Tween To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);
    // An opacity, a layout rectangle's anchored position or size, through the owner's accessors;
    // the tween ends with `owner`.
    Tween Fade(const GameObject& owner, std::function<float()> get, std::function<void(float)> set, float end,
               float duration);
    Tween AnchorMove(const GameObject& owner, std::function<Vector2()> get, std::function<void(Vector2)> set,
                     Vector2 end, float duration);
    Tween SizeTo(const GameObject& owner, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end,
                 float duration);

    // Transforms. The single-axis forms leave the other axes to whatever else moves them.
    Tween Move(Transform& t, Vector3 end, float duration);
    Tween MoveX(Transform& t, float end, float duration) { return Axis(Move(t, {end, 0, 0}, duration), 0); }
    Tween MoveY(Transform& t, float end, float duration) { return Axis(Move(t, {0, end, 0}, duration), 1); }
    Tween MoveZ(Transform& t, float end, float duration) { return Axis(Move(t, {0, 0, end}, duration), 2); }
    Tween LocalMove(Transform& t, Vector3 end, float duration);
    Tween LocalMoveX(Transform& t, float end, float duration) { return Axis(LocalMove(t, {end, 0, 0}, duration), 0); }
    Tween LocalMoveY(Transform& t, float end, float duration) { return Axis(LocalMove(t, {0, end, 0}, duration), 1); }
    Tween LocalMoveZ(Transform& t, float end, float duration) { return Axis(LocalMove(t, {0, 0, end}, duration), 2); }
    // Local scale.
    Tween Scale(Transform& t, Vector3 end, float duration);
    Tween Scale(Transform& t, float end, float duration) { return Scale(t, Vector3{end, end, end}, duration); }
    Tween ScaleX(Transform& t, float end, float duration) { return Axis(Scale(t, {end, 0, 0}, duration), 0); }
    Tween ScaleY(Transform& t, float end, float duration) { return Axis(Scale(t, {0, end, 0}, duration), 1); }
    Tween ScaleZ(Transform& t, float end, float duration) { return Axis(Scale(t, {0, 0, end}, duration), 2); }
    // World or local rotation to Euler angles (degrees). With FastBeyond360, relative and
    // incremental endless loops, this is a steady spin: Rotate(t, {0, 180, 0}, 1,
    // FastBeyond360).SetRelative().SetEase(Linear).SetLoops(-1, Incremental).
    Tween Rotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    Tween LocalRotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    // Shakes the local rotation around where it is and returns there: about `vibrato`
    // swings per second of up to `strength` degrees per axis, each swing's direction
    // varying by up to `randomness` degrees, shrinking towards the end when `fadeOut`.
    // Linear unless an ease is set.
    Tween ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato = 10, float randomness = 90.0F,
                        bool fadeOut = true);
    Tween ShakeRotation(Transform& t, float duration, float strength, int vibrato = 10, float randomness = 90.0F,
                        bool fadeOut = true) {
        return ShakeRotation(t, duration, Vector3{strength, strength, strength}, vibrato, randomness, fadeOut);
    }

    Sequence CreateSequence();

    // Kills every tween that drives or is tied to `object`.
    void KillTweensOf(const GameObject& object, bool complete = false);
    // Tweens alive, those inside sequences included.
    [[nodiscard]] std::size_t ActiveCount() const { return _liveCount; }

    // Advances every tween by this frame's time (the animation phase calls it).
    void Update();

private:
    friend class Tween;
    friend class Sequence;
    using Data = detail::TweenData;

    struct ActiveEntry {
        std::uint32_t index;
        std::uint32_t generation;
    };

    // The pool starts with room for this many tweens and doubles when they are all in use, so
    // a match's busiest moments (every dying enemy fading all its parts) find slots ready.
    static constexpr std::size_t kFirstRoom = 256;
    static constexpr std::size_t kSequenceRoom = 4;
    // And a shake of up to this many points (a one-second shake at the usual vibrato of 10 has 11).
    static constexpr std::size_t kShakeRoom = 16;
    void Grow(std::size_t slots);
    Tween Make(detail::TweenKind kind, float duration, const GameObject* target);
    Tween MakeTransform(detail::TweenKind kind, Transform& t, Vector3 end, float duration);
    template <class V>
    Tween MakeValue(std::function<V()> get, std::function<void(V)> set, V end, float duration);
    static Tween Axis(Tween tween, int axis);
    [[nodiscard]] Data* Find(std::uint32_t index, std::uint32_t generation);

    void Advance(Data& t, double dt);
    void Startup(Data& t);
    void StartupShake(Data& t, Transform& tr);
    // Puts `t` at `elapsed` played seconds; true when that is its end.
    bool Goto(Data& t, double elapsed);
    void Apply(Data& t, std::int64_t loop, float progress);
    void ApplyTransform(Data& t, Transform& tr, const float* value);
    void ApplyShake(Data& t, Transform& tr, float progress);
    void CompleteNow(Data& t);
    void Place(Data& seq, const Tween& child, double at);
    bool GotoSequence(Data& seq, double elapsed);
    void PlaySequenceAt(Data& seq, double position);
    bool PlayItem(Data& seq, std::size_t item, double position, bool forward);
    [[nodiscard]] bool TargetLost(const Data& t) const;
    [[nodiscard]] bool SequenceOrphaned(const Data& seq);
    [[nodiscard]] static double TotalLength(const Data& t);
    [[nodiscard]] static double LoopLength(const Data& t);

    void KillNow(Data& t, bool complete);
    // Ends the tween: frees it (and everything in it) and then runs its callbacks.
    void Finish(Data& t, bool completed, bool callbacks);
    void Release(Data& t, std::vector<std::function<void()>>* kills);

    const Time& _time;
    std::deque<Data> _slots;
    std::vector<std::uint32_t> _free;
    std::vector<ActiveEntry> _active;
    std::vector<std::function<void()>> _pendingKills;
    std::size_t _liveCount = 0;
};

// Makes the runtime's tween system: bound in the application scope, advanced in the
// animation phase of every frame.
TweenSystem& InstallTweens(ModuleHost& host);

}  // namespace Engine
