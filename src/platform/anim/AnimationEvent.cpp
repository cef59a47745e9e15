#include "platform/anim/AnimationEvent.h"

namespace Engine {

bool AnimationEventTable::Answers(const AnimationEventName& name) const {
    for (const Entry& e : _entries) {
        if (e.Name.Matches(name)) return true;
    }
    return false;
}

bool AnimationEventTable::Dispatch(const AnimationEvent& e) const {
    bool any = false;
    for (const Entry& entry : _entries) {
        if (!entry.Name.Matches(e.Name)) continue;
        entry.Call(e);
        any = true;
    }
    return any;
}

}  // namespace Engine
