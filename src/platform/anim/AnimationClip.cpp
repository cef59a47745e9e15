#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/templates/FieldReader.h"

namespace Engine {

namespace {

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

AnimationClip AnimationClip::Read(const FieldReader& r, std::string name) {
    AnimationClip clip;
    clip._name = std::move(name);
    r.Read("loop", clip._loop);
    for (const FieldReader& t : r.ObjectArray("tracks")) clip._tracks.push_back(ReadTrack(t));
    for (const FieldReader& e : r.ObjectArray("events")) clip._events.push_back(ReadEvent(e));

    float lastKey = 0.0F;
    for (const BoneTrack& t : clip._tracks) lastKey = std::max(lastKey, t.Keys.back().Time);
    clip._length = lastKey;
    r.Read("length", clip._length);
    if (!Finite(clip._length) || clip._length <= 0.0F) r.Fail("length", "must be a positive number of seconds");
    if (lastKey > clip._length) r.Fail("length", "is shorter than the clip's last key");
    for (std::size_t i = 0; i < clip._events.size(); ++i) {
        if (clip._events[i].Time > clip._length) {
            r.Fail("events", "event " + std::to_string(i) + " lies after the clip's end");
        }
    }
    std::stable_sort(clip._events.begin(), clip._events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.Time < b.Time; });
    r.Finish();
    return clip;
}

BoneTrack AnimationClip::ReadTrack(const FieldReader& r) {
    BoneTrack t;
    r.Required("bone", t.BonePath);
    const std::vector<FieldReader> keys = r.ObjectArray("keys");
    if (keys.empty()) r.Fail("keys", "needs at least one key");
    for (const FieldReader& k : keys) {
        RotationKey key = ReadKey(k);
        if (!t.Keys.empty() && key.Time <= t.Keys.back().Time) k.Fail("time", "keys must be in increasing time order");
        t.Keys.push_back(key);
    }
    r.Finish();
    return t;
}

RotationKey AnimationClip::ReadKey(const FieldReader& r) {
    RotationKey k;
    r.Required("time", k.Time);
    if (!Finite(k.Time) || k.Time < 0.0F) r.Fail("time", "must be a time of 0 seconds or more");
    const bool euler = r.Has("euler");
    if (euler == r.Has("rotation"))
        r.Fail("euler", "give exactly one of \"euler\" (degrees) and \"rotation\" (x, y, z, w)");
    if (euler) {
        Vector3 deg;
        r.Read("euler", deg);
        if (!Finite(deg.x) || !Finite(deg.y) || !Finite(deg.z)) r.Fail("euler", "must be finite angles");
        k.Rotation = Quaternion::Euler(deg);
    } else {
        std::vector<float> q;
        r.Read("rotation", q);
        if (q.size() != 4) r.Fail("rotation", "expected an array of 4 numbers (x, y, z, w)");
        const float norm = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
        if (!Finite(norm) || norm < 1e-6F) r.Fail("rotation", "must be a non-zero quaternion");
        k.Rotation = Quaternion(q[0], q[1], q[2], q[3]).Normalized();
    }
    r.Finish();
    return k;
}

AnimationEvent AnimationClip::ReadEvent(const FieldReader& r) {
    AnimationEvent e;
    std::string name;
    r.Required("name", name);
    if (name.empty()) r.Fail("name", "must not be empty");
    e.Name = AnimationEventName(name);
    r.Required("time", e.Time);
    if (!Finite(e.Time) || e.Time < 0.0F) r.Fail("time", "must be a time of 0 seconds or more");
    r.Read("int", e.IntParameter);
    r.Read("float", e.FloatParameter);
    r.Read("string", e.StringParameter);
    r.Finish();
    return e;
}

float AnimationClip::LocalTime(double elapsed) const {
    if (elapsed <= 0.0) return 0.0F;
    if (!_loop) return elapsed >= _length ? _length : static_cast<float>(elapsed);
    const double wrapped = std::fmod(elapsed, static_cast<double>(_length));
    return static_cast<float>(wrapped);
}

Quaternion AnimationClip::Sample(const BoneTrack& track, float time) {
    const std::vector<RotationKey>& keys = track.Keys;
    if (time <= keys.front().Time) return keys.front().Rotation;
    if (time >= keys.back().Time) return keys.back().Rotation;
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const RotationKey& k) { return t < k.Time; });
    const RotationKey& b = *next;
    const RotationKey& a = *(next - 1);
    return Quaternion::Slerp(a.Rotation, b.Rotation, (time - a.Time) / (b.Time - a.Time));
}

}  // namespace Engine
