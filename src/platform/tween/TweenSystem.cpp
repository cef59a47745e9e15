#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/di/Container.h"
#include "platform/host/ModuleHost.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/templates/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace Engine {
namespace {
using detail::TweenKind;

// Durations are floats and frame times sums of binary fractions: ten microseconds of
// slack keep "after 1.1 s" from slipping a frame.
constexpr double kSlack = 1e-5;

Vector3 ToVector(const float* v) { return {v[0], v[1], v[2]}; }

void FromVector(Vector3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// `value` on the tween's axes, `current` on the others.
Vector3 Merge(Vector3 current, const float* value, std::uint8_t axes) {
    if ((axes & 1U) != 0) current.x = value[0];
    if ((axes & 2U) != 0) current.y = value[1];
    if ((axes & 4U) != 0) current.z = value[2];
    return current;
}

// Values of a getter/setter tween as up to four floats.
void Pack(float v, float* out) { out[0] = v; }
void Pack(Vector2 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
}
void Pack(Vector3 v, float* out) { FromVector(v, out); }
void Pack(Color v, float* out) {
    out[0] = v.r;
    out[1] = v.g;
    out[2] = v.b;
    out[3] = v.a;
}
template <class V>
V Unpack(const float* in);
template <>
float Unpack<float>(const float* in) {
    return in[0];
}
template <>
Vector2 Unpack<Vector2>(const float* in) {
    return {in[0], in[1]};
}
template <>
Vector3 Unpack<Vector3>(const float* in) {
    return ToVector(in);
}
template <>
Color Unpack<Color>(const float* in) {
    return {in[0], in[1], in[2], in[3]};
}

bool IsRotation(TweenKind k) { return k == TweenKind::Rotate || k == TweenKind::LocalRotate; }
}  // namespace

void TweenSystem::Grow(std::size_t slots) {
    const std::size_t from = _slots.size();
    _slots.resize(from + slots);
    // Every slot can hold a short sequence (a pop-up's few steps) and a short shake without
    // growing.
    for (std::size_t i = from; i < _slots.size(); ++i) {
        _slots[i].items.reserve(kSequenceRoom);
        _slots[i].shake.points.reserve(kShakeRoom);
    }
    _free.reserve(_slots.size());
    _active.reserve(_slots.size());
    // Handed out lowest first, as a pool that grows one slot at a time would.
    for (std::size_t i = _slots.size(); i > from; --i) _free.push_back(static_cast<std::uint32_t>(i - 1));
}

Tween TweenSystem::Make(TweenKind kind, float duration, const GameObject* target) {
    if (_free.empty()) Grow(_slots.size());
    const std::uint32_t index = _free.back();
    _free.pop_back();
    Data& t = _slots[index];
    const std::uint32_t generation = t.generation;
    std::vector<Vector3> points = std::move(t.shake.points);
    std::vector<detail::SequenceItem> items = std::move(t.items);
    t = Data{};  // the pool keeps the two buffers' capacity
    points.clear();
    items.clear();
    t.shake.points = std::move(points);
    t.items = std::move(items);
    t.index = index;
    t.generation = generation;
    t.alive = true;
    t.kind = kind;
    t.duration = std::max(0.0F, duration);
    t.createdFrame = _time.FrameCount();
    if (target != nullptr) {
        t.target = target->Handle();
        t.hasTarget = true;
    }
    _active.push_back({index, generation});
    ++_liveCount;
    return {this, index, generation};
}

template <class V>
Tween TweenSystem::MakeValue(std::function<V()> get, std::function<void(V)> set, V end, float duration) {
    Tween tween = Make(TweenKind::Value, duration, nullptr);
    Data& t = _slots[tween._index];
    constexpr std::size_t dims = sizeof(V) / sizeof(float);
    static_assert(dims >= 1 && dims <= 4);
    t.dims = dims;
    Pack(end, t.end);
    t.access = detail::ValueAccess<V>{std::move(get), std::move(set)};
    return tween;
}

Tween TweenSystem::To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return MakeValue<float>(std::move(get), std::move(set), end, duration);
}
Tween TweenSystem::To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration) {
    return MakeValue<Vector2>(std::move(get), std::move(set), end, duration);
}
Tween TweenSystem::To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration) {
    return MakeValue<Vector3>(std::move(get), std::move(set), end, duration);
}
Tween TweenSystem::To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    return MakeValue<Color>(std::move(get), std::move(set), end, duration);
}

Tween TweenSystem::Fade(const GameObject& owner, std::function<float()> get, std::function<void(float)> set, float end,
                        float duration) {
    Tween t = To(std::move(get), std::move(set), end, duration);
    t.SetLink(owner);
    return t;
}

Tween TweenSystem::AnchorMove(const GameObject& owner, std::function<Vector2()> get, std::function<void(Vector2)> set,
                              Vector2 end, float duration) {
    Tween t = To(std::move(get), std::move(set), end, duration);
    t.SetLink(owner);
    return t;
}

Tween TweenSystem::SizeTo(const GameObject& owner, std::function<Vector2()> get, std::function<void(Vector2)> set,
                          Vector2 end, float duration) {
    return AnchorMove(owner, std::move(get), std::move(set), end, duration);
}

Tween TweenSystem::MakeTransform(TweenKind kind, Transform& tr, Vector3 end, float duration) {
    Tween tween = Make(kind, duration, &tr.Owner());
    Data& t = _slots[tween._index];
    t.dims = 3;
    FromVector(end, t.end);
    return tween;
}

Tween TweenSystem::Move(Transform& t, Vector3 end, float duration) {
    return MakeTransform(TweenKind::Move, t, end, duration);
}
Tween TweenSystem::LocalMove(Transform& t, Vector3 end, float duration) {
    return MakeTransform(TweenKind::LocalMove, t, end, duration);
}
Tween TweenSystem::Scale(Transform& t, Vector3 end, float duration) {
    return MakeTransform(TweenKind::Scale, t, end, duration);
}

Tween TweenSystem::Rotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode) {
    Tween tween = MakeTransform(TweenKind::Rotate, t, endEuler, duration);
    _slots[tween._index].rotateMode = mode;
    return tween;
}

Tween TweenSystem::LocalRotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode) {
    Tween tween = MakeTransform(TweenKind::LocalRotate, t, endEuler, duration);
    _slots[tween._index].rotateMode = mode;
    return tween;
}

Tween TweenSystem::ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato, float randomness,
                                 bool fadeOut) {
    Tween tween = MakeTransform(TweenKind::ShakeRotation, t, Vector3::Zero(), duration);
    Data& d = _slots[tween._index];
    d.ease = Ease::Linear;
    d.shake.strength = strength;
    d.shake.vibrato = std::max(1, vibrato);
    d.shake.randomness = std::clamp(randomness, 0.0F, 180.0F);
    d.shake.fadeOut = fadeOut;
    return tween;
}

Sequence TweenSystem::CreateSequence() {
    Tween t = Make(TweenKind::Sequence, 0.0F, nullptr);
    return {this, t._index, t._generation};
}

Tween TweenSystem::Axis(Tween tween, int axis) {
    if (Data* d = tween.Data()) d->axes = static_cast<std::uint8_t>(1U << static_cast<unsigned>(axis));
    return tween;
}

TweenSystem::Data* TweenSystem::Find(std::uint32_t index, std::uint32_t generation) {
    if (index >= _slots.size()) return nullptr;
    Data& d = _slots[index];
    return d.alive && d.generation == generation ? &d : nullptr;
}

bool TweenSystem::TargetLost(const Data& t) const {
    return (t.hasTarget && t.target.Get() == nullptr) || (t.hasLink && t.link.Get() == nullptr);
}

double TweenSystem::LoopLength(const Data& t) {
    return t.kind == TweenKind::Sequence ? t.sequenceLength : static_cast<double>(t.duration);
}

double TweenSystem::TotalLength(const Data& t) { return LoopLength(t) * (t.loops > 0 ? t.loops : 1); }

void TweenSystem::Update() {
    const double scaled = _time.Delta(TimeKind::Game);
    const double real = _time.Delta(TimeKind::Real);
    const std::int64_t frame = _time.FrameCount();
    const std::size_t n = _active.size();
    for (std::size_t i = 0; i < n; ++i) {
        const ActiveEntry e = _active[i];
        Data* t = Find(e.index, e.generation);
        if (t == nullptr || t->nested || t->createdFrame == frame) continue;
        if (TargetLost(*t) || (t->kind == TweenKind::Sequence && SequenceOrphaned(*t))) {
            Finish(*t, false, false);
            continue;
        }
        Advance(*t, t->unscaled ? real : scaled);
    }
    std::erase_if(_active, [this](const ActiveEntry& e) {
        const Data* t = Find(e.index, e.generation);
        return t == nullptr || t->nested;
    });
}

void TweenSystem::Advance(Data& t, double dt) {
    if (t.delayElapsed < t.delay) {
        t.delayElapsed += dt;
        if (t.delayElapsed + kSlack < t.delay) return;
        dt = std::max(0.0, t.delayElapsed - t.delay);
        t.delayElapsed = t.delay;
    }
    if (!t.started) Startup(t);
    t.elapsed += dt;
    const std::uint32_t generation = t.generation;
    const bool done = Goto(t, t.elapsed);
    if (done && t.alive && t.generation == generation) Finish(t, true, true);
}

void TweenSystem::Startup(Data& t) {
    t.started = true;
    if (t.kind == TweenKind::Sequence) return;
    if (t.kind == TweenKind::Value) {
        std::visit(
            [&t]<class A>(A& access) {
                if constexpr (!std::is_same_v<A, std::monostate>) Pack(access.get(), t.start);
            },
            t.access);
    } else {
        Transform& tr = t.target.Get()->Transform();
        switch (t.kind) {
            case TweenKind::Move:
                FromVector(tr.Position(), t.start);
                break;
            case TweenKind::LocalMove:
                FromVector(tr.LocalPosition(), t.start);
                break;
            case TweenKind::Scale:
                FromVector(tr.LocalScale(), t.start);
                break;
            case TweenKind::Rotate:
                t.startRotation = tr.Rotation();
                break;
            case TweenKind::LocalRotate:
                t.startRotation = tr.LocalRotation();
                break;
            case TweenKind::ShakeRotation:
                StartupShake(t, tr);
                return;
            default:
                break;
        }
        if (IsRotation(t.kind)) FromVector(t.startRotation.EulerAngles(), t.start);
    }
    for (int i = 0; i < t.dims; ++i) {
        if (t.relative) t.end[i] += t.start[i];
        t.change[i] = t.end[i] - t.start[i];
    }
    if (IsRotation(t.kind)) t.endRotation = Quaternion::Euler(ToVector(t.end));
}

bool TweenSystem::Goto(Data& t, double elapsed) {
    if (t.kind == TweenKind::Sequence) return GotoSequence(t, elapsed);
    const double length = t.duration;
    if (length <= 0.0) {
        Apply(t, t.loops > 0 ? t.loops - 1 : 0, 1.0F);
        return true;
    }
    if (t.loops > 0 && elapsed + kSlack >= length * t.loops) {
        Apply(t, t.loops - 1, 1.0F);
        return true;
    }
    const auto loop = static_cast<std::int64_t>(std::floor(elapsed / length));
    Apply(t, loop, static_cast<float>((elapsed - static_cast<double>(loop) * length) / length));
    return false;
}

void TweenSystem::Apply(Data& t, std::int64_t loop, float progress) {
    const bool backward = t.loopType == LoopType::Yoyo && loop % 2 == 1;
    const float eased = Evaluate(t.ease, backward ? 1.0F - progress : progress);
    const double carried = t.loopType == LoopType::Incremental ? static_cast<double>(loop) : 0.0;
    float value[4] = {};
    for (int i = 0; i < t.dims; ++i) {
        double extra = static_cast<double>(t.change[i]) * carried;
        if (IsRotation(t.kind)) extra = std::fmod(extra, 360.0);  // endless spins stay precise
        value[i] = t.start[i] + static_cast<float>(extra) + t.change[i] * eased;
    }
    if (t.kind == TweenKind::Value) {
        std::visit(
            [&value]<class A>(A& access) {
                if constexpr (!std::is_same_v<A, std::monostate>) {
                    access.set(Unpack<std::decay_t<decltype(access.get())>>(value));
                }
            },
            t.access);
        return;
    }
    GameObject* owner = t.target.Get();
    if (owner == nullptr) return;
    if (t.kind == TweenKind::ShakeRotation) {
        ApplyShake(t, owner->Transform(), eased);
        return;
    }
    if (IsRotation(t.kind) && t.rotateMode == RotateMode::Fast) {
        const Quaternion q = Quaternion::SlerpUnclamped(t.startRotation, t.endRotation, eased);
        Transform& tr = owner->Transform();
        if (t.kind == TweenKind::Rotate) {
            tr.SetRotation(q);
        } else {
            tr.SetLocalRotation(q);
        }
        return;
    }
    ApplyTransform(t, owner->Transform(), value);
}

void TweenSystem::ApplyTransform(Data& t, Transform& tr, const float* value) {
    switch (t.kind) {
        case TweenKind::Move:
            tr.SetPosition(Merge(tr.Position(), value, t.axes));
            break;
        case TweenKind::LocalMove:
            tr.SetLocalPosition(Merge(tr.LocalPosition(), value, t.axes));
            break;
        case TweenKind::Scale:
            tr.SetLocalScale(Merge(tr.LocalScale(), value, t.axes));
            break;
        case TweenKind::Rotate:
            tr.SetRotation(Quaternion::Euler(ToVector(value)));
            break;
        case TweenKind::LocalRotate:
            tr.SetLocalRotation(Quaternion::Euler(ToVector(value)));
            break;
        default:
            break;
    }
}

void TweenSystem::KillTweensOf(const GameObject& object, bool complete) {
    const ObjectHandle handle = object.Handle();
    for (std::size_t i = 0; i < _active.size(); ++i) {
        Data* t = Find(_active[i].index, _active[i].generation);
        if (t == nullptr || t->nested) continue;
        if ((t->hasTarget && t->target == handle) || (t->hasLink && t->link == handle)) KillNow(*t, complete);
    }
}

void TweenSystem::KillNow(Data& t, bool complete) {
    if (!t.alive || t.nested) return;
    if (TargetLost(t)) {
        Finish(t, false, false);
        return;
    }
    if (!complete) {
        Finish(t, false, true);
        return;
    }
    const std::uint32_t generation = t.generation;
    CompleteNow(t);
    if (t.alive && t.generation == generation) Finish(t, true, true);
}

void TweenSystem::CompleteNow(Data& t) {
    if (!t.started) {
        t.delayElapsed = t.delay;
        Startup(t);
    }
    const double loop = LoopLength(t);
    if (t.loops > 0 || loop <= 0.0) {
        t.elapsed = std::max(t.elapsed, TotalLength(t));
        Goto(t, t.elapsed);
        return;
    }
    // An endless tween completes the loop it is in.
    const auto current = static_cast<std::int64_t>(std::floor(t.elapsed / loop));
    if (t.kind == TweenKind::Sequence) {
        const bool backward = t.loopType == LoopType::Yoyo && current % 2 == 1;
        PlaySequenceAt(t, backward ? 0.0 : loop);
    } else {
        Apply(t, current, 1.0F);
    }
}

void TweenSystem::Finish(Data& t, bool completed, bool callbacks) {
    std::function<void()> onComplete;
    if (completed && callbacks) onComplete = std::move(t.onComplete);
    // The kill callbacks wait on a stack shared by nested finishes: each takes its own part.
    const std::size_t from = _pendingKills.size();
    Release(t, callbacks ? &_pendingKills : nullptr);
    const std::size_t to = _pendingKills.size();
    if (onComplete) onComplete();
    for (std::size_t i = from; i < to; ++i) {
        const std::function<void()> kill = std::move(_pendingKills[i]);
        kill();
    }
    _pendingKills.resize(from);
}

void TweenSystem::Release(Data& t, std::vector<std::function<void()>>* kills) {
    if (!t.alive) return;
    t.alive = false;
    ++t.generation;
    --_liveCount;
    for (const detail::SequenceItem& item : t.items) {
        if (Data* child = Find(item.index, item.generation)) Release(*child, kills);
    }
    if (kills != nullptr && t.onKill) kills->push_back(std::move(t.onKill));
    t.onKill = nullptr;
    t.onComplete = nullptr;
    t.access = std::monostate{};
    t.items.clear();
    _free.push_back(t.index);
}

TweenSystem& InstallTweens(ModuleHost& host) {
    auto system = std::make_shared<TweenSystem>(host.Time());
    TweenSystem& ref = *system;
    host.AppScope().BindInstance(std::move(system));
    host.On(FramePhase::Animate, [&ref] { ref.Update(); });
    return ref;
}

}  // namespace Engine
