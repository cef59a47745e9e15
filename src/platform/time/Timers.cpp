#include "platform/time/Timers.h"

#include <algorithm>

namespace Engine {
namespace {
// Frame times are sums of binary fractions; a hair of slack keeps "after 1 s" from
// slipping a frame.
constexpr double kSlack = 1e-9;
}  // namespace

Observable<std::int64_t> Timers::Timer(double seconds, TimeKind kind) { return Make(seconds, 0.0, kind); }

Observable<std::int64_t> Timers::Interval(double period, TimeKind kind) {
    return Make(period, period > 0.0 ? period : Time::kFixedStep, kind);
}

Observable<std::int64_t> Timers::Make(double first, double period, TimeKind kind) {
    return Observable<std::int64_t>([this, first, period, kind](Observer<std::int64_t> o) {
        auto e = std::make_shared<Entry>();
        e->due = _time.Now(kind) + first;
        e->period = period;
        e->kind = kind;
        e->observer = std::move(o);
        _entries.push_back(e);
        std::weak_ptr<Entry> weak = e;
        return Disposable::Create([weak] {
            if (auto p = weak.lock()) p->alive = false;
        });
    });
}

void Timers::Tick() {
    bool holes = false;
    const std::size_t n = _entries.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry* e = _entries[i].get();  // boxed: stays put if the observer adds timers
        if (!e->alive) {
            holes = true;
            continue;
        }
        if (_time.Now(e->kind) + kSlack < e->due) continue;
        const std::int64_t value = e->count++;
        if (e->period <= 0.0) {
            e->alive = false;
            holes = true;
            if (e->observer.OnNext) e->observer.OnNext(value);
            if (e->observer.OnCompleted) e->observer.OnCompleted();
        } else {
            e->due += e->period;
            if (e->observer.OnNext) e->observer.OnNext(value);
        }
    }
    if (holes) std::erase_if(_entries, [](const auto& e) { return !e->alive; });
}

}  // namespace Engine
