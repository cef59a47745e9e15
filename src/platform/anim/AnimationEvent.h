#pragma once
// Animation events: a clip names a method at a time, and the animator calls it on a
// component of its own object or, failing that, of the nearest parent that answers it.
// C++ cannot call a method by its name, so a receiving component binds names to its
// methods once in an AnimationEventTable; names are hashed when bound and when a clip
// loads, so delivering an event compares numbers, not text.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// An event or handler name with its hash, made once.
class AnimationEventName {
public:
    AnimationEventName() = default;
    explicit AnimationEventName(std::string_view text) : _text(text), _hash(Hash(text)) {}

    [[nodiscard]] const std::string& Text() const { return _text; }
    [[nodiscard]] std::uint64_t HashValue() const { return _hash; }
    [[nodiscard]] bool Matches(const AnimationEventName& o) const { return _hash == o._hash && _text == o._text; }

    static constexpr std::uint64_t Hash(std::string_view text) {
        std::uint64_t h = 14695981039346656037ULL;  // 64-bit FNV-1a
        for (const char c : text) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511627211ULL;
        }
        return h;
    }

private:
    std::string _text;
    std::uint64_t _hash = Hash("");
};

// What a clip passes with an event, besides its name (each optional in the clip file).
struct AnimationEvent {
    AnimationEventName Name;
    float Time = 0.0F;  // seconds into the clip
    int IntParameter = 0;
    float FloatParameter = 0.0F;
    std::string StringParameter;
};

// The animation events a component answers, name by name; filled at set-up, not from
// inside a handler.
class AnimationEventTable {
public:
    using Handler = std::function<void(const AnimationEvent&)>;

    void On(std::string_view name, Handler handler) {
        _entries.push_back({AnimationEventName(name), std::move(handler)});
    }
    void On(std::string_view name, std::function<void()> handler) {
        On(name, [h = std::move(handler)](const AnimationEvent&) { h(); });
    }
    [[nodiscard]] bool Answers(const AnimationEventName& name) const;
    // Calls every handler bound to the event's name; false when there is none.
    bool Dispatch(const AnimationEvent& e) const;

private:
    struct Entry {
        AnimationEventName Name;
        Handler Call;
    };
    std::vector<Entry> _entries;
};

// Implemented by components that take animation events.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    [[nodiscard]] virtual const AnimationEventTable& AnimationEvents() const = 0;
};

}  // namespace Engine
