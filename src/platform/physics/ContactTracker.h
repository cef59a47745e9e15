#pragma once
// Turns the set of overlapping or touching collider pairs found after each physics step
// into enter, stay and exit events by diffing it against the previous step's set. Pairs are
// keyed by the two colliders' ids (slot and generation), so a collider that is destroyed
// and replaced never inherits the old one's pairs.

#include <cstdint>
#include <vector>

namespace Engine {

enum class ContactEventKind : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

struct ContactEvent {
    ContactEventKind Kind;
    std::uint32_t A;
    std::uint32_t B;
    int Contact;  // index of the contact data recorded with the pair, -1 for none
};

class ContactTracker {
public:
    // Room from the start for the pairs of a busy arena, so a step does not grow the lists.
    static constexpr std::size_t kPairRoom = 1024;
    ContactTracker() {
        _current.reserve(kPairRoom);
        _previous.reserve(kPairRoom);
        _stays.reserve(kPairRoom);
        _exits.reserve(kPairRoom);
    }
    void BeginStep() { _current.clear(); }
    // Records one pair of this step; `contact` indexes the caller's contact data.
    void Add(std::uint32_t a, std::uint32_t b, bool trigger, int contact);
    // Diffs this step's pairs against the previous step's and appends the events in the
    // order enters (trigger and collision), stays, exits; each group in pair order. A
    // trigger pair stays on every step it overlaps, its first step included.
    void Finish(std::vector<ContactEvent>& events);
    [[nodiscard]] std::size_t PairCount() const { return _previous.size(); }

private:
    struct Pair {
        std::uint64_t key;
        int contact;
        bool trigger;
    };
    static bool Less(const Pair& x, const Pair& y) {
        return x.key != y.key ? x.key < y.key : static_cast<int>(x.trigger) < static_cast<int>(y.trigger);
    }
    static bool Same(const Pair& x, const Pair& y) { return x.key == y.key && x.trigger == y.trigger; }
    static ContactEvent Event(ContactEventKind kind, const Pair& p, int contact);

    std::vector<Pair> _current;
    std::vector<Pair> _previous;
    std::vector<ContactEvent> _stays;
    std::vector<ContactEvent> _exits;
};

}  // namespace Engine
