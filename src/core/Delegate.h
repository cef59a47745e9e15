#pragma once
// A callable that remembers which object and member function it calls, so that two
// delegates made from the same (object, method) compare equal, as removal by callback
// needs. Delegates made from plain lambdas compare equal only to their own copies.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace Core {

template <class Sig>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    template <class F>
    requires std::is_invocable_r_v<R, F, Args...> &&(!std::is_same_v<std::decay_t<F>, Delegate>)
        Delegate(F f)  // NOLINT(google-explicit-constructor): lambdas convert like delegates do
        : _fn(std::move(f)), _lambdaId(std::make_shared<char>(0)) {}

    template <class C>
    static Delegate Of(C* obj, R (C::*method)(Args...)) {
        Delegate d;
        d._fn = [obj, method](Args... a) { return (obj->*method)(std::forward<Args>(a)...); };
        d._object = obj;
        static_assert(sizeof(method) <= sizeof(d._method));
        std::memcpy(d._method.data(), &method, sizeof(method));
        return d;
    }

    R operator()(Args... a) const { return _fn(std::forward<Args>(a)...); }
    explicit operator bool() const { return static_cast<bool>(_fn); }
    void Reset() {
        _fn = nullptr;
        _object = nullptr;
        _method = {};
        _lambdaId.reset();
    }

    [[nodiscard]] bool SameAs(const Delegate& o) const {
        if (!_fn || !o._fn) return false;
        if (_lambdaId || o._lambdaId) return _lambdaId == o._lambdaId;
        return _object == o._object && _method == o._method;
    }

private:
    std::function<R(Args...)> _fn;
    const void* _object = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> _method{};
    std::shared_ptr<char> _lambdaId;
};

}  // namespace Core
