#include "platform/time/Timers.h"

#include <algorithm>

namespace Engine {
namespace {
// Frame times are sums of binary fractions; a hair of slack keeps "after 1 s" from
// slipping a frame.
constexpr double kSlack = 1e-9;
}  // namespace

void Timers::Pool::DisposeEntry(std::uint32_t index, std::uint32_t generation) {
    Entry& e = slots[index];
    if (e.generation == generation) e.alive = false;
}

bool Timers::Pool::EntryDisposed(std::uint32_t index, std::uint32_t generation) const {
    const Entry& e = slots[index];
    return e.generation != generation || !e.alive;
}

Observable<std::int64_t> Timers::Timer(double seconds, TimeKind kind) { return Make(seconds, 0.0, kind); }

Observable<std::int64_t> Timers::Interval(double period, TimeKind kind) {
    return Make(period, period > 0.0 ? period : Time::kFixedStep, kind);
}

void Timers::Grow(std::size_t entries) {
    Pool& pool = *_pool;
    const std::size_t from = pool.slots.size();
    pool.slots.resize(from + entries);
    pool.free.reserve(pool.slots.size());
    _due.reserve(pool.slots.size());
    for (std::size_t i = pool.slots.size(); i > from; --i) {
        pool.slots[i - 1].index = static_cast<std::uint32_t>(i - 1);
        pool.free.push_back(static_cast<std::uint32_t>(i - 1));
    }
}

Timers::Entry& Timers::Start(double first, double period, TimeKind kind) {
    Pool& pool = *_pool;
    if (pool.free.empty()) Grow(pool.slots.size());
    const std::uint32_t index = pool.free.back();
    pool.free.pop_back();
    Entry& e = pool.slots[index];
    e.due = _time.Now(kind) + first;
    e.period = period;
    e.kind = kind;
    e.count = 0;
    e.alive = true;
    _due.push_back(&e);
    return e;
}

Observable<std::int64_t> Timers::Make(double first, double period, TimeKind kind) {
    return Observable<std::int64_t>([this, first, period, kind](Observer<std::int64_t> o) {
        Entry& e = Start(first, period, kind);
        e.observer = std::move(o);
        return Disposable::Create([pool = std::weak_ptr<Pool>(_pool), index = e.index, generation = e.generation] {
            if (auto p = pool.lock()) p->DisposeEntry(index, generation);
        });
    });
}

Disposable Timers::After(double seconds, std::function<void()> callback, TimeKind kind) {
    Entry& e = Start(seconds, 0.0, kind);
    e.once = std::move(callback);
    return Disposable::ForEntry(_pool, e.index, e.generation);
}

void Timers::Tick() {
    bool holes = false;
    const std::size_t n = _due.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry* e = _due[i];  // pooled in a deque: stays put if the callback adds timers
        if (!e->alive) {
            holes = true;
            continue;
        }
        if (_time.Now(e->kind) + kSlack < e->due) continue;
        const std::int64_t value = e->count++;
        if (e->period <= 0.0) {
            e->alive = false;
            holes = true;
            if (e->once) e->once();
            if (e->observer.OnNext) e->observer.OnNext(value);
            if (e->observer.OnCompleted) e->observer.OnCompleted();
        } else {
            e->due += e->period;
            if (e->observer.OnNext) e->observer.OnNext(value);
        }
    }
    if (!holes) return;
    std::erase_if(_due, [this](Entry* e) {
        if (e->alive) return false;
        // Back to the pool: a new generation, so the old subscriptions no longer reach it.
        ++e->generation;
        e->observer = {};
        e->once = nullptr;
        _pool->free.push_back(e->index);
        return true;
    });
}

}  // namespace Engine
