#pragma once
// Disposable subscriptions and bags of them. A Disposable is a shared handle: disposing
// any copy ends the subscription once; dropping copies does not.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

// Something that hands out subscriptions by number (a pool of timers, say) and ends them
// itself, so that a Disposable for one is made without allocating. An entry's generation
// changes when its slot is reused, which ends every older handle to it.
class DisposeTarget {
public:
    virtual ~DisposeTarget() = default;
    virtual void DisposeEntry(std::uint32_t index, std::uint32_t generation) = 0;
    [[nodiscard]] virtual bool EntryDisposed(std::uint32_t index, std::uint32_t generation) const = 0;
};

class Disposable {
public:
    Disposable() = default;
    static Disposable Create(std::function<void()> onDispose) {
        Disposable d;
        d._state = std::make_shared<State>();
        d._state->onDispose = std::move(onDispose);
        return d;
    }
    // A handle to entry `index` of `target`; disposing it after the target has gone does nothing.
    static Disposable ForEntry(std::weak_ptr<DisposeTarget> target, std::uint32_t index, std::uint32_t generation) {
        Disposable d;
        d._target = std::move(target);
        d._index = index;
        d._generation = generation;
        d._entry = true;
        return d;
    }

    void Dispose() const {
        if (_entry) {
            if (auto target = _target.lock()) target->DisposeEntry(_index, _generation);
            return;
        }
        if (_state && !_state->disposed) {
            _state->disposed = true;
            auto fn = std::move(_state->onDispose);
            _state->onDispose = nullptr;
            if (fn) fn();
        }
    }
    [[nodiscard]] bool IsDisposed() const {
        if (_entry) {
            auto target = _target.lock();
            return !target || target->EntryDisposed(_index, _generation);
        }
        return !_state || _state->disposed;
    }
    explicit operator bool() const { return _state != nullptr || _entry; }

private:
    struct State {
        std::function<void()> onDispose;
        bool disposed = false;
    };
    std::shared_ptr<State> _state;
    std::weak_ptr<DisposeTarget> _target;
    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;
    bool _entry = false;
};

// A bag that disposes everything added to it, once, when it is disposed or destroyed.
// Anything added after disposal is disposed at once.
class CompositeDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() { Dispose(); }

    void Add(Disposable d) {
        if (_disposed) {
            d.Dispose();
            return;
        }
        // Ended subscriptions make room before the bag grows, so an object that keeps starting
        // short timers keeps one buffer.
        if (_items.size() == _items.capacity()) {
            std::erase_if(_items, [](const Disposable& item) { return item.IsDisposed(); });
        }
        _items.push_back(std::move(d));
    }
    void Dispose() {
        _disposed = true;
        Clear();
    }
    // Disposes the current items but keeps the bag usable.
    void Clear() {
        std::vector<Disposable> items;
        items.swap(_items);
        for (auto& d : items) d.Dispose();
        items.clear();
        if (_items.empty()) _items.swap(items);  // keeps the buffer
    }
    [[nodiscard]] bool IsDisposed() const { return _disposed; }
    [[nodiscard]] std::size_t Count() const { return _items.size(); }
    // Makes room for `n` subscriptions now, so adding that many later allocates nothing.
    void Reserve(std::size_t n) { _items.reserve(n); }

private:
    std::vector<Disposable> _items;
    bool _disposed = false;
};

inline const Disposable& AddTo(const Disposable& d, CompositeDisposable& bag) {
    bag.Add(d);
    return d;
}

}  // namespace Engine
