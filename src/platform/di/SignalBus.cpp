#include "platform/di/SignalBus.h"

#include <algorithm>

namespace Engine {

SignalBus::~SignalBus() {
    // End every subscription made through this bus, including those on a parent's signals.
    for (auto& w : _mine) {
        if (auto s = w.lock()) {
            Kill(*s);
            Compact(*s->declaration);
        }
    }
}

SignalBus::Declaration* SignalBus::FindDeclaration(TypeId type) const {
    for (const SignalBus* b = this; b != nullptr; b = b->_parent) {
        auto it = b->_declarations.find(type);
        if (it != b->_declarations.end()) return it->second.get();
    }
    return nullptr;
}

void SignalBus::Deliver(Declaration& d, const void* signal) {
    ++d.depth;
    // Subscribers added during delivery wait for the next firing.
    const std::size_t n = d.subscribers.size();
    for (std::size_t i = 0; i < n; ++i) {
        Subscriber* s = d.subscribers[i].get();
        if (s->alive) s->call(signal);
    }
    --d.depth;
    Compact(d);
}

void SignalBus::TrimMine() {
    // Forget ended subscriptions now and then, so subscribe/unsubscribe churn stays bounded.
    if (_mine.size() < 64 || (_mine.size() & 63U) != 0) return;
    std::erase_if(_mine, [](const std::weak_ptr<Subscriber>& w) {
        auto s = w.lock();
        return !s || !s->alive;
    });
}

void SignalBus::Kill(Subscriber& s) {
    if (!s.alive) return;
    s.alive = false;
    s.declaration->holes = true;
}

void SignalBus::Compact(Declaration& d) {
    if (d.depth != 0 || !d.holes) return;
    std::erase_if(d.subscribers, [](const auto& s) { return !s->alive; });
    d.holes = false;
}

std::size_t SignalBus::SubscriberCount() const {
    std::size_t n = 0;
    for (const auto& w : _mine) {
        if (auto s = w.lock(); s && s->alive) ++n;
    }
    return n;
}

void SignalSubscription::Reset() {
    if (auto p = _sub.lock()) {
        auto* s = static_cast<SignalBus::Subscriber*>(p.get());
        SignalBus::Kill(*s);
        SignalBus::Compact(*s->declaration);
    }
    _sub.reset();
}

bool SignalSubscription::Connected() const {
    auto p = _sub.lock();
    return p && static_cast<const SignalBus::Subscriber*>(p.get())->alive;
}

}  // namespace Engine
