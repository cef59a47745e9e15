#pragma once
// The loading screen's network check: one request to a well-known address; any answer
// means online, a failure or the time-out offline.

#include <functional>

#include "platform/reactive/Disposable.h"

namespace Screens {

class IReachabilityProbe {
public:
    virtual ~IReachabilityProbe() = default;
    // Starts one probe; `done` runs on the main thread in a later frame, true when any answer
    // came. Disposing the result drops the probe and `done` is never called.
    virtual Engine::Disposable Probe(std::function<void(bool)> done) = 0;
};

}  // namespace Screens
