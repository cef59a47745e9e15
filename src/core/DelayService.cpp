#include "core/DelayService.h"

#include <algorithm>

namespace Core {

float DelayService::GetTime(bool useRealTime) const {
    if (_time == nullptr) return 0.0F;
    return static_cast<float>(useRealTime ? _time->RealTime() : _time->GameTime());
}

int DelayService::DelayedCall(float delay, Callback callback, bool useRealTime) {
    const int index = _delayIndex++;
    _delayedCalls.emplace_back(GetTime(useRealTime) + delay, index, std::move(callback), useRealTime);
    return index;
}

int DelayService::DelayedCall(float delay, ObjectArray param, ParamCallback callback, bool useRealTime) {
    const int index = _delayIndex++;
    _delayedCalls.emplace_back(GetTime(useRealTime) + delay, index, std::move(callback), std::move(param), useRealTime);
    return index;
}

void DelayService::Tick() {
    if (_delayedCalls.empty()) return;
    // The walk runs over a moved-out list, so callbacks may schedule new calls: those are
    // appended to the live list and kept after the walk.
    _scratch.clear();
    _scratch.swap(_delayedCalls);
    const float real = GetTime(true);
    const float game = GetTime(false);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _scratch.size(); ++i) {
        DelayedCallback& e = _scratch[i];
        if (e.Delay > (e.useRealTime ? real : game)) {
            if (kept != i) _scratch[kept] = std::move(e);
            ++kept;
            continue;
        }
        Callback cb = std::move(e.Callback);
        ParamCallback pcb = std::move(e.ObjDelCallback);
        ObjectArray param = std::move(e.ParamObj);
        e.Callback.Reset();
        e.ObjDelCallback.Reset();
        if (cb) cb();
        if (pcb) pcb(param);
    }
    _scratch.erase(_scratch.begin() + static_cast<std::ptrdiff_t>(kept), _scratch.end());
    // Entries kept from the walk come before those scheduled during it.
    for (DelayedCallback& e : _delayedCalls) _scratch.push_back(std::move(e));
    _delayedCalls.swap(_scratch);
    _scratch.clear();
}

void DelayService::RemoveDelayedCallsTo(const Callback& callback) {
    std::erase_if(_delayedCalls, [&](const DelayedCallback& e) { return e.Callback.SameAs(callback); });
}

void DelayService::RemoveDelayedCallsTo(const ParamCallback& callback) {
    std::erase_if(_delayedCalls, [&](const DelayedCallback& e) { return e.ObjDelCallback.SameAs(callback); });
}

void DelayService::RemoveAtIndex(int index) {
    std::erase_if(_delayedCalls, [&](const DelayedCallback& e) { return e.Index == index; });
}

void DelayService::RemoveAll() { _delayedCalls.clear(); }

}  // namespace Core
