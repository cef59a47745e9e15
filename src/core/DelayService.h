#pragma once
// Keeps pending delayed calls and runs the due ones once per frame, in the order in which
// they were scheduled.

#include <vector>

#include "core/IDelayService.h"
#include "platform/di/Lifecycle.h"
#include "platform/time/Time.h"

namespace Core {

class DelayService : public IDelayService, public Engine::ITickable {
public:
    void Construct(Engine::Time& time) { _time = &time; }

    int DelayedCall(float delay, Callback callback, bool useRealTime) override;
    int DelayedCall(float delay, ObjectArray param, ParamCallback callback, bool useRealTime) override;
    void RemoveDelayedCallsTo(const Callback& callback) override;
    void RemoveDelayedCallsTo(const ParamCallback& callback) override;
    void RemoveAtIndex(int index) override;
    void RemoveAll() override;
    void Tick() override;
    [[nodiscard]] virtual float GetTime(bool useRealTime) const;

    [[nodiscard]] int DelayedCallsCount() const { return static_cast<int>(_delayedCalls.size()); }

private:
    const Engine::Time* _time = nullptr;
    std::vector<DelayedCallback> _delayedCalls;
    std::vector<DelayedCallback> _scratch;  // reused by Tick, so a steady frame allocates nothing
    int _delayIndex = 0;
};

}  // namespace Core
