#pragma once
// One pending delayed call.

#include <any>
#include <vector>

#include "core/Delegate.h"

namespace Core {

using ObjectArray = std::vector<std::any>;
using Callback = Delegate<void()>;
using ParamCallback = Delegate<void(const ObjectArray&)>;

struct DelayedCallback {
    float Delay = 0.0F;  // the due time on the entry's clock, not a duration
    Core::Callback Callback;
    Core::ParamCallback ObjDelCallback;
    ObjectArray ParamObj;
    bool useRealTime = true;
    int Index = 0;
    bool HasParamObj = false;

    DelayedCallback(float delay, int index, Core::Callback callback, bool realTime)
        : Delay(delay), Callback(std::move(callback)), useRealTime(realTime), Index(index) {}
    DelayedCallback(float delay, int index, Core::ParamCallback callback, ObjectArray param, bool realTime)
        : Delay(delay),
          ObjDelCallback(std::move(callback)),
          ParamObj(std::move(param)),
          useRealTime(realTime),
          Index(index),
          HasParamObj(true) {}
};

}  // namespace Core
