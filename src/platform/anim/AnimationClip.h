#pragma once
// A clip: keyframed local rotations of bones, named by their path below the animated
// object, and the events it raises at given times. Clips are read and checked once from
// JSON:
//   { "length": 1.0, "loop": true,
//     "tracks": [ { "bone": "Hips/UpperLegL",
//                   "keys": [ { "time": 0, "euler": [20, 0, 0] },
//                             { "time": 0.5, "rotation": [x, y, z, w] } ] } ],
//     "events": [ { "time": 0.5, "name": "HitEnd", "int": 0, "float": 0, "string": "" } ] }
// "length" defaults to the last key's time; between keys rotations are interpolated along
// the shorter arc; before the first key and after the last the nearest key holds.

#include <string>
#include <vector>

#include "platform/anim/AnimationEvent.h"
#include "platform/math/Quaternion.h"

namespace Engine {

class FieldReader;

struct RotationKey {
    float Time = 0.0F;
    Quaternion Rotation;
};

struct BoneTrack {
    std::string BonePath;  // "" animates the animated object itself
    std::vector<RotationKey> Keys;
};

class AnimationClip {
public:
    // Throws AssetError naming the file, the object and the field for anything malformed.
    static AnimationClip Read(const FieldReader& r, std::string name);

    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] float Length() const { return _length; }
    [[nodiscard]] bool Loop() const { return _loop; }
    [[nodiscard]] const std::vector<BoneTrack>& Tracks() const { return _tracks; }
    // Sorted by time.
    [[nodiscard]] const std::vector<AnimationEvent>& Events() const { return _events; }

    // The clip-local time reached after `elapsed` seconds of playing: wrapped when looping,
    // held at the end otherwise.
    [[nodiscard]] float LocalTime(double elapsed) const;
    [[nodiscard]] static Quaternion Sample(const BoneTrack& track, float time);

private:
    static BoneTrack ReadTrack(const FieldReader& r);
    static RotationKey ReadKey(const FieldReader& r);
    static AnimationEvent ReadEvent(const FieldReader& r);

    std::string _name;
    float _length = 0.0F;
    bool _loop = false;
    std::vector<BoneTrack> _tracks;
    std::vector<AnimationEvent> _events;
};

}  // namespace Engine
