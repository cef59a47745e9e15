#include "platform/physics/ContactTracker.h"

#include <algorithm>

namespace Engine {

void ContactTracker::Add(std::uint32_t a, std::uint32_t b, bool trigger, int contact) {
    if (a > b) std::swap(a, b);
    _current.push_back({(static_cast<std::uint64_t>(a) << 32U) | b, contact, trigger});
}

ContactEvent ContactTracker::Event(ContactEventKind kind, const Pair& p, int contact) {
    return {kind, static_cast<std::uint32_t>(p.key >> 32U), static_cast<std::uint32_t>(p.key & 0xFFFFFFFFU), contact};
}

void ContactTracker::Finish(std::vector<ContactEvent>& events) {
    std::sort(_current.begin(), _current.end(), Less);
    // A compound pair can report the same two colliders through more than one manifold.
    _current.erase(std::unique(_current.begin(), _current.end(), Same), _current.end());

    _stays.clear();
    _exits.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < _current.size() || j < _previous.size()) {
        if (j == _previous.size() || (i < _current.size() && Less(_current[i], _previous[j]))) {
            const Pair& p = _current[i++];
            events.push_back(
                Event(p.trigger ? ContactEventKind::TriggerEnter : ContactEventKind::CollisionEnter, p, p.contact));
            if (p.trigger) _stays.push_back(Event(ContactEventKind::TriggerStay, p, p.contact));
        } else if (i == _current.size() || Less(_previous[j], _current[i])) {
            const Pair& p = _previous[j++];
            if (p.trigger) _exits.push_back(Event(ContactEventKind::TriggerExit, p, -1));
        } else {
            const Pair& p = _current[i++];
            ++j;
            if (p.trigger) _stays.push_back(Event(ContactEventKind::TriggerStay, p, p.contact));
        }
    }
    events.insert(events.end(), _stays.begin(), _stays.end());
    events.insert(events.end(), _exits.begin(), _exits.end());
    _previous.swap(_current);
}

}  // namespace Engine
