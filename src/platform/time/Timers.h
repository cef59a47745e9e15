#pragma once
// One-shot timers and repeating intervals on either clock, and the per-frame streams.
// Entries are checked once per frame; a due one-shot delivers 0 and completes, an
// interval delivers its count each time a period has passed.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/reactive/Observable.h"
#include "platform/time/Time.h"

namespace Engine {

class Timers {
public:
    explicit Timers(const Time& time) : _time(time) {}
    Timers(const Timers&) = delete;
    Timers& operator=(const Timers&) = delete;

    [[nodiscard]] Observable<std::int64_t> Timer(double seconds, TimeKind kind = TimeKind::Game);
    [[nodiscard]] Observable<std::int64_t> Interval(double period, TimeKind kind = TimeKind::Game);
    // Every frame, during the update step / after every update step.
    [[nodiscard]] Observable<Unit> EveryUpdate() { return _everyUpdate.AsObservable(); }
    [[nodiscard]] Observable<Unit> EveryLateUpdate() { return _everyLateUpdate.AsObservable(); }

    // Frame loop hooks.
    void Tick();
    void FireUpdate() { _everyUpdate.OnNext(Unit{}); }
    void FireLateUpdate() { _everyLateUpdate.OnNext(Unit{}); }

    [[nodiscard]] std::size_t PendingCount() const { return _entries.size(); }

private:
    struct Entry {
        double due = 0.0;
        double period = 0.0;  // 0 for one-shot
        TimeKind kind = TimeKind::Game;
        std::int64_t count = 0;
        bool alive = true;
        Observer<std::int64_t> observer;
    };
    Observable<std::int64_t> Make(double first, double period, TimeKind kind);

    const Time& _time;
    std::vector<std::shared_ptr<Entry>> _entries;
    Subject<Unit> _everyUpdate;
    Subject<Unit> _everyLateUpdate;
};

}  // namespace Engine
