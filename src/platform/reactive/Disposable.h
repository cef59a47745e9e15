#pragma once
// Disposable subscriptions and bags of them. A Disposable is a shared handle: disposing
// any copy ends the subscription once; dropping copies does not.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

class Disposable {
public:
    Disposable() = default;
    static Disposable Create(std::function<void()> onDispose) {
        Disposable d;
        d._state = std::make_shared<State>();
        d._state->onDispose = std::move(onDispose);
        return d;
    }

    void Dispose() const {
        if (_state && !_state->disposed) {
            _state->disposed = true;
            auto fn = std::move(_state->onDispose);
            _state->onDispose = nullptr;
            if (fn) fn();
        }
    }
    [[nodiscard]] bool IsDisposed() const { return !_state || _state->disposed; }
    explicit operator bool() const { return _state != nullptr; }

private:
    struct State {
        std::function<void()> onDispose;
        bool disposed = false;
    };
    std::shared_ptr<State> _state;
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
        _items.push_back(std::move(d));
    }
    void Dispose() {
        _disposed = true;
        Clear();
    }
    // Disposes the current items but keeps the bag usable.
    void Clear() {
        auto items = std::move(_items);
        _items.clear();
        for (auto& d : items) d.Dispose();
    }
    [[nodiscard]] bool IsDisposed() const { return _disposed; }
    [[nodiscard]] std::size_t Count() const { return _items.size(); }

private:
    std::vector<Disposable> _items;
    bool _disposed = false;
};

inline const Disposable& AddTo(const Disposable& d, CompositeDisposable& bag) {
    bag.Add(d);
    return d;
}

}  // namespace Engine
