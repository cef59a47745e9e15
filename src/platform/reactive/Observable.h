#pragma once
// Push streams in the style of reactive extensions: subjects, observables with Where,
// Select, First and Skip, and observable values. Delivery is synchronous on the caller's
// thread; a subscriber may subscribe, unsubscribe or fire again while being called.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/reactive/Disposable.h"

namespace Engine {

struct Unit {
    constexpr bool operator==(const Unit&) const = default;
};

template <class T>
struct Observer {
    std::function<void(const T&)> OnNext;
    std::function<void()> OnCompleted;
};

namespace detail {
// Observer list that tolerates changes during delivery: removals leave a hole that is
// compacted once the outermost delivery returns; additions wait for the next delivery.
template <class T>
class ObserverList {
public:
    std::size_t Add(Observer<T> o) {
        const std::size_t id = ++_nextId;
        _entries.push_back(std::make_unique<Entry>(Entry{id, std::move(o)}));
        return id;
    }
    void Remove(std::size_t id) {
        for (auto& e : _entries) {
            if (e->id == id) {
                e->id = 0;
                _holes = true;
            }
        }
        Compact();
    }
    void Next(const T& value) {
        ++_depth;
        const std::size_t n = _entries.size();
        for (std::size_t i = 0; i < n && i < _entries.size(); ++i) {
            // Entries are boxed, so one added by the callee cannot move the one being called.
            Entry& e = *_entries[i];
            if (e.id != 0 && e.observer.OnNext) e.observer.OnNext(value);
        }
        --_depth;
        Compact();
    }
    void Complete() {
        ++_depth;
        const std::size_t n = _entries.size();
        for (std::size_t i = 0; i < n && i < _entries.size(); ++i) {
            Entry& e = *_entries[i];
            if (e.id == 0) continue;
            e.id = 0;
            _holes = true;
            if (e.observer.OnCompleted) e.observer.OnCompleted();
        }
        --_depth;
        Compact();
    }
    [[nodiscard]] bool Empty() const { return Count() == 0; }
    [[nodiscard]] std::size_t Count() const {
        std::size_t c = 0;
        for (const auto& e : _entries) c += e->id != 0 ? 1 : 0;
        return c;
    }

private:
    struct Entry {
        std::size_t id;
        Observer<T> observer;
    };
    void Compact() {
        if (_depth != 0 || !_holes) return;
        std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return e->id == 0; });
        _holes = false;
    }
    std::vector<std::unique_ptr<Entry>> _entries;
    std::size_t _nextId = 0;
    int _depth = 0;
    bool _holes = false;
};
}  // namespace detail

template <class T>
class Observable {
public:
    using SubscribeFn = std::function<Disposable(Observer<T>)>;

    Observable() = default;
    explicit Observable(SubscribeFn fn) : _subscribe(std::move(fn)) {}

    Disposable Subscribe(Observer<T> observer) const {
        return _subscribe ? _subscribe(std::move(observer)) : Disposable{};
    }
    Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) const {
        return Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
    }

    [[nodiscard]] Observable<T> Where(std::function<bool(const T&)> pred) const {
        auto src = *this;
        return Observable<T>([src, pred](Observer<T> o) {
            auto next = o.OnNext;
            return src.Subscribe(Observer<T>{[next, pred](const T& v) {
                                                 if (pred(v)) next(v);
                                             },
                                             o.OnCompleted});
        });
    }

    template <class F>
    [[nodiscard]] auto Select(F f) const {
        using R = std::decay_t<decltype(f(std::declval<const T&>()))>;
        auto src = *this;
        return Observable<R>([src, f](Observer<R> o) {
            auto next = o.OnNext;
            return src.Subscribe(Observer<T>{[next, f](const T& v) { next(f(v)); }, o.OnCompleted});
        });
    }

    // Skips the first `count` values.
    [[nodiscard]] Observable<T> Skip(int count) const {
        auto src = *this;
        return Observable<T>([src, count](Observer<T> o) {
            auto left = std::make_shared<int>(count);
            auto next = o.OnNext;
            return src.Subscribe(Observer<T>{[next, left](const T& v) {
                                                 if (*left > 0) {
                                                     --*left;
                                                     return;
                                                 }
                                                 next(v);
                                             },
                                             o.OnCompleted});
        });
    }

    // Delivers the first value, then completes and ends the upstream subscription.
    [[nodiscard]] Observable<T> First() const {
        auto src = *this;
        return Observable<T>([src](Observer<T> o) {
            struct State {
                bool done = false;
                Disposable upstream;
            };
            auto st = std::make_shared<State>();
            auto sub = src.Subscribe(Observer<T>{[st, o](const T& v) {
                                                     if (st->done) return;
                                                     st->done = true;
                                                     if (o.OnNext) o.OnNext(v);
                                                     if (o.OnCompleted) o.OnCompleted();
                                                     st->upstream.Dispose();
                                                 },
                                                 [st, o] {
                                                     if (st->done) return;
                                                     st->done = true;
                                                     if (o.OnCompleted) o.OnCompleted();
                                                 }});
            st->upstream = sub;
            if (st->done) sub.Dispose();
            return Disposable::Create([st] {
                st->done = true;
                st->upstream.Dispose();
            });
        });
    }

private:
    SubscribeFn _subscribe;
};

// A hot stream: values pushed with OnNext reach every current subscriber.
template <class T>
class Subject {
public:
    Subject() : _list(std::make_shared<detail::ObserverList<T>>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnNext(const T& value) { _list->Next(value); }
    void OnCompleted() {
        _completed = true;
        _list->Complete();
    }
    [[nodiscard]] bool HasObservers() const { return !_list->Empty(); }
    [[nodiscard]] std::size_t ObserverCount() const { return _list->Count(); }

    Disposable Subscribe(Observer<T> o) {
        if (_completed) {
            if (o.OnCompleted) o.OnCompleted();
            return {};
        }
        std::weak_ptr<detail::ObserverList<T>> weak = _list;
        const std::size_t id = _list->Add(std::move(o));
        return Disposable::Create([weak, id] {
            if (auto l = weak.lock()) l->Remove(id);
        });
    }
    Disposable Subscribe(std::function<void(const T&)> onNext) { return Subscribe(Observer<T>{std::move(onNext), {}}); }

    [[nodiscard]] Observable<T> AsObservable() {
        std::weak_ptr<detail::ObserverList<T>> weak = _list;
        return Observable<T>([weak](Observer<T> o) -> Disposable {
            auto l = weak.lock();
            if (!l) return {};
            const std::size_t id = l->Add(std::move(o));
            return Disposable::Create([weak, id] {
                if (auto l2 = weak.lock()) l2->Remove(id);
            });
        });
    }

private:
    std::shared_ptr<detail::ObserverList<T>> _list;
    bool _completed = false;
};

// A value holder: subscribing delivers the current value, then every change; setting an
// equal value delivers nothing; Dispose sends completion to the subscribers.
template <class T>
class ReactiveProperty {
public:
    ReactiveProperty() = default;
    explicit ReactiveProperty(T initial) : _value(std::move(initial)) {}
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;
    ~ReactiveProperty() { Dispose(); }

    [[nodiscard]] const T& Value() const { return _value; }
    void SetValue(T v) {
        if (v == _value) return;
        _value = std::move(v);
        _subject.OnNext(_value);
    }
    // Delivers to subscribers even when the value is unchanged.
    void SetValueAndForceNotify(T v) {
        _value = std::move(v);
        _subject.OnNext(_value);
    }

    Disposable Subscribe(std::function<void(const T&)> onNext, std::function<void()> onCompleted = {}) {
        return AsObservable().Subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
    }

    [[nodiscard]] Observable<T> AsObservable() {
        auto stream = _subject.AsObservable();
        return Observable<T>([this, stream, alive = _alive](Observer<T> o) -> Disposable {
            if (!*alive) {
                if (o.OnCompleted) o.OnCompleted();
                return {};
            }
            if (o.OnNext) o.OnNext(_value);
            return stream.Subscribe(std::move(o));
        });
    }

    void Dispose() {
        if (!*_alive) return;
        *_alive = false;
        _subject.OnCompleted();
    }
    [[nodiscard]] bool HasObservers() const { return _subject.HasObservers(); }
    [[nodiscard]] std::size_t ObserverCount() const { return _subject.ObserverCount(); }

private:
    T _value{};
    Subject<T> _subject;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Engine
