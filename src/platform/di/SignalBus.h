#pragma once
// The signal bus. Signals are plain record classes declared per scope; a bus sees its own
// declarations and its parent's. Fire delivers synchronously to every current subscriber,
// re-entrantly (a handler may fire again). Subscriptions made through a bus end when that
// bus is destroyed, whatever scope declared the signal.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/base/TypeName.h"

namespace Engine {

class SignalBus;

// An owned connection: dropping it or calling Reset ends the subscription.
class SignalSubscription {
public:
    SignalSubscription() = default;
    SignalSubscription(SignalSubscription&&) noexcept = default;
    SignalSubscription& operator=(SignalSubscription&& o) noexcept {
        if (this != &o) {
            Reset();
            _sub = std::move(o._sub);
        }
        return *this;
    }
    SignalSubscription(const SignalSubscription&) = delete;
    SignalSubscription& operator=(const SignalSubscription&) = delete;
    ~SignalSubscription() { Reset(); }
    void Reset();
    [[nodiscard]] bool Connected() const;

private:
    friend class SignalBus;
    struct Sub;
    explicit SignalSubscription(std::weak_ptr<void> sub) : _sub(std::move(sub)) {}
    std::weak_ptr<void> _sub;
};

class SignalBus {
public:
    explicit SignalBus(SignalBus* parent = nullptr) : _parent(parent) {}
    SignalBus(const SignalBus&) = delete;
    SignalBus& operator=(const SignalBus&) = delete;
    ~SignalBus();

    template <class S>
    void DeclareSignal() {
        auto& d = _declarations[TypeIdOf<S>()];
        if (!d) {
            d = std::make_unique<Declaration>();
            d->name = DottedTypeName<S>();
        }
    }
    template <class S>
    [[nodiscard]] bool IsDeclared() const {
        return FindDeclaration(TypeIdOf<S>()) != nullptr;
    }

    template <class S>
    void Fire(const S& signal) {
        Declaration* d = FindDeclaration(TypeIdOf<S>());
        if (d == nullptr) throw ContainerError("signal fired but not declared: " + DottedTypeName<S>());
        Deliver(*d, &signal);
    }
    template <class S>
    void Fire() {
        Fire(S{});
    }

    // Subscribe a member function taking the record, or taking nothing.
    template <class S, class C>
    void Subscribe(C* obj, void (C::*fn)(const S&)) {
        Add<S>(obj, Key::Of(fn), [obj, fn](const void* s) { (obj->*fn)(*static_cast<const S*>(s)); });
    }
    template <class S, class C>
    void Subscribe(C* obj, void (C::*fn)()) {
        Add<S>(obj, Key::Of(fn), [obj, fn](const void*) { (obj->*fn)(); });
    }
    // Removes the subscription made with the same object and member function.
    template <class S, class C>
    void Unsubscribe(C* obj, void (C::*fn)(const S&)) {
        Remove<S>(obj, Key::Of(fn));
    }
    template <class S, class C>
    void Unsubscribe(C* obj, void (C::*fn)()) {
        Remove<S>(obj, Key::Of(fn));
    }
    // Subscribe a callable; the returned connection ends the subscription when dropped.
    template <class S>
    [[nodiscard]] SignalSubscription Connect(std::function<void(const S&)> fn) {
        return SignalSubscription(
            Add<S>(nullptr, Key{}, [fn = std::move(fn)](const void* s) { fn(*static_cast<const S*>(s)); }));
    }

    [[nodiscard]] std::size_t SubscriberCount() const;

private:
    friend class SignalSubscription;

    struct Key {
        std::array<unsigned char, 2 * sizeof(void*)> bytes{};
        TypeId type = nullptr;
        template <class F>
        static Key Of(F fn) {
            static_assert(sizeof(F) <= sizeof(bytes));
            Key k;
            std::memcpy(k.bytes.data(), &fn, sizeof(F));
            k.type = TypeIdOf<F>();
            return k;
        }
        bool operator==(const Key&) const = default;
    };
    struct Declaration;
    struct Subscriber {
        const void* object = nullptr;
        Key key;
        std::function<void(const void*)> call;
        SignalBus* owner = nullptr;
        Declaration* declaration = nullptr;
        bool alive = true;
    };
    struct Declaration {
        std::string name;
        std::vector<std::shared_ptr<Subscriber>> subscribers;
        int depth = 0;
        bool holes = false;
    };

    template <class S>
    std::shared_ptr<Subscriber> Add(const void* obj, Key key, std::function<void(const void*)> call) {
        Declaration* d = FindDeclaration(TypeIdOf<S>());
        if (d == nullptr) throw ContainerError("subscribed to a signal that is not declared: " + DottedTypeName<S>());
        auto sub = std::make_shared<Subscriber>();
        sub->object = obj;
        sub->key = key;
        sub->call = std::move(call);
        sub->owner = this;
        sub->declaration = d;
        d->subscribers.push_back(sub);
        TrimMine();
        _mine.push_back(sub);
        return sub;
    }
    template <class S>
    void Remove(const void* obj, const Key& key) {
        Declaration* d = FindDeclaration(TypeIdOf<S>());
        if (d == nullptr) return;
        for (auto& s : d->subscribers) {
            if (s->alive && s->object == obj && s->key == key) Kill(*s);
        }
        Compact(*d);
    }
    static void Kill(Subscriber& s);
    void TrimMine();
    static void Compact(Declaration& d);
    [[nodiscard]] Declaration* FindDeclaration(TypeId type) const;
    static void Deliver(Declaration& d, const void* signal);

    SignalBus* _parent;
    std::unordered_map<TypeId, std::unique_ptr<Declaration>> _declarations;
    std::vector<std::weak_ptr<Subscriber>> _mine;
};

}  // namespace Engine
