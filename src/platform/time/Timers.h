#pragma once
// One-shot timers and repeating intervals on either clock, and the per-frame streams.
// Entries are checked once per frame, in the order they were made; a due one-shot delivers
// 0 and completes, an interval delivers its count each time a period has passed. Entries
// live in a pool that keeps its slots: After, the plain one-shot form, allocates nothing
// once the pool has room.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/reactive/Observable.h"
#include "platform/time/Time.h"

namespace Engine {

class Timers {
public:
    explicit Timers(const Time& time) : _time(time), _pool(std::make_shared<Pool>()) { Grow(kFirstRoom); }
    Timers(const Timers&) = delete;
    Timers& operator=(const Timers&) = delete;

    [[nodiscard]] Observable<std::int64_t> Timer(double seconds, TimeKind kind = TimeKind::Game);
    [[nodiscard]] Observable<std::int64_t> Interval(double period, TimeKind kind = TimeKind::Game);
    // Calls `callback` once, `seconds` from now, unless the returned subscription is disposed
    // first; the subscription reads as disposed once the callback has run.
    [[nodiscard]] Disposable After(double seconds, std::function<void()> callback, TimeKind kind = TimeKind::Game);
    // Every frame, during the update step / after every update step.
    [[nodiscard]] Observable<Unit> EveryUpdate() { return _everyUpdate.AsObservable(); }
    [[nodiscard]] Observable<Unit> EveryLateUpdate() { return _everyLateUpdate.AsObservable(); }

    // Frame loop hooks.
    void Tick();
    void FireUpdate() { _everyUpdate.OnNext(Unit{}); }
    void FireLateUpdate() { _everyLateUpdate.OnNext(Unit{}); }

    [[nodiscard]] std::size_t PendingCount() const { return _due.size(); }

private:
    struct Entry {
        std::uint32_t index = 0;  // own place in the pool
        std::uint32_t generation = 0;
        double due = 0.0;
        double period = 0.0;  // 0 for one-shot
        TimeKind kind = TimeKind::Game;
        std::int64_t count = 0;
        bool alive = false;
        Observer<std::int64_t> observer;
        std::function<void()> once;  // After's callback
    };
    // The slots stay put (a deque), so an entry being delivered survives the pool growing.
    struct Pool final : DisposeTarget {
        std::deque<Entry> slots;
        std::vector<std::uint32_t> free;
        void DisposeEntry(std::uint32_t index, std::uint32_t generation) override;
        [[nodiscard]] bool EntryDisposed(std::uint32_t index, std::uint32_t generation) const override;
    };
    // The pool starts with room for this many entries and doubles when they are all in use.
    static constexpr std::size_t kFirstRoom = 128;
    void Grow(std::size_t entries);
    Entry& Start(double first, double period, TimeKind kind);
    Observable<std::int64_t> Make(double first, double period, TimeKind kind);

    const Time& _time;
    std::shared_ptr<Pool> _pool;
    std::vector<Entry*> _due;  // live entries in the order they were made
    Subject<Unit> _everyUpdate;
    Subject<Unit> _everyLateUpdate;
};

}  // namespace Engine
