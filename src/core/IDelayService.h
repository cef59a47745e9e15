#pragma once
// Calls made later, on the real-time clock or on the scaled game clock.

#include "core/DelayedCallback.h"

namespace Core {

class IDelayService {
public:
    virtual ~IDelayService() = default;
    // Returns the entry's handle; `delay` is in seconds from now.
    virtual int DelayedCall(float delay, Callback callback, bool useRealTime) = 0;
    virtual int DelayedCall(float delay, ObjectArray param, ParamCallback callback, bool useRealTime) = 0;
    virtual void RemoveDelayedCallsTo(const Callback& callback) = 0;
    virtual void RemoveDelayedCallsTo(const ParamCallback& callback) = 0;
    virtual void RemoveAtIndex(int index) = 0;
    virtual void RemoveAll() = 0;
};

}  // namespace Core
