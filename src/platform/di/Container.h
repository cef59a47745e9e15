#pragma once
// The dependency container. A container is one scope; a child scope sees everything its
// parent holds. Bindings are single shared instances made by the container (or handed to
// it), found under their own class and under every interface listed with As<...>().
// Dependencies are supplied through a `Construct(...)` member: each parameter `X&` is
// resolved (an error when unbound), each `X*` is optional (null when unbound), and each
// value parameter (a factory) is copied from its binding.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/Errors.h"
#include "platform/base/TypeName.h"
#include "platform/di/Lifecycle.h"

namespace Engine {

class Container;

namespace detail {
template <class T>
concept HasConstruct = requires {
    &T::Construct;
};
}  // namespace detail

template <class T>
class Binding;

class Container {
public:
    explicit Container(std::string name, Container* parent = nullptr);
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    ~Container();

    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] Container* Parent() const { return _parent; }

    // A single shared instance of T, made by the container with its dependencies.
    template <class T>
    Binding<T> Bind();
    // A single shared instance made elsewhere; the container does not own a reference instance.
    template <class T>
    Binding<T> BindInstance(T& instance);
    template <class T>
    Binding<T> BindInstance(std::shared_ptr<T> instance);
    // A single shared instance made by `make` when first needed (or at Start when eager).
    template <class T>
    Binding<T> BindMethod(std::function<std::shared_ptr<T>(Container&)> make);

    template <class T>
    [[nodiscard]] T& Resolve();
    template <class T>
    [[nodiscard]] T* TryResolve();
    template <class T>
    [[nodiscard]] bool HasBinding() const;

    // Supplies obj's dependencies through its Construct member, if it has one.
    template <class T>
    void Inject(T& obj);

    // Makes every eager binding in registration order, then initialises the services
    // that implement IInitializable in registration order.
    void Start();
    // Ticks this scope's tickables in registration order, then the child scopes'.
    void Tick();
    // Disposes this scope's disposables in registration order. Runs once.
    void Dispose();
    [[nodiscard]] bool Started() const { return _started; }

private:
    template <class T>
    friend class Binding;

    struct Record {
        std::string name;
        std::function<std::shared_ptr<void>(Container&)> make;
        std::shared_ptr<void> instance;
        void* raw = nullptr;
        bool eager = true;
        bool creating = false;
        IInitializable* initializable = nullptr;
        ITickable* tickable = nullptr;
        IDisposable* disposable = nullptr;
        std::function<void(void*, Record&)> hooks;
        std::unordered_map<TypeId, void* (*)(void*)> casts;  // interface -> upcast from the record's class
    };

    Record& AddRecord(TypeId type, std::string name);
    void* Materialize(Record& r);
    void* Find(TypeId type, const std::string& name, bool required);
    [[nodiscard]] bool Has(TypeId type) const;

    template <class Arg>
    decltype(auto) ResolveArg();
    template <class T, class B, class... Args>
    void InvokeConstruct(T& obj, void (B::*fn)(Args...)) {
        (obj.*fn)(ResolveArg<Args>()...);
    }

    std::string _name;
    Container* _parent;
    std::vector<Container*> _children;
    std::vector<std::unique_ptr<Record>> _records;
    std::unordered_map<TypeId, Record*> _byType;
    bool _started = false;
    bool _disposed = false;
    bool _ticking = false;
};

// Fluent configuration of one binding.
template <class T>
class Binding {
public:
    Binding(Container& c, Container::Record& r) : _container(c), _record(r) {}
    // Also found under each of the interfaces Is...
    template <class... Is>
    Binding& As() {
        (AddInterface<Is>(), ...);
        return *this;
    }
    // Made when first resolved instead of at Start.
    Binding& Lazy() {
        _record.eager = false;
        return *this;
    }

private:
    template <class I>
    void AddInterface() {
        static_assert(std::is_base_of_v<I, T>, "a binding can only be found under a base of its class");
        _record.casts[TypeIdOf<I>()] = [](void* p) -> void* { return static_cast<I*>(static_cast<T*>(p)); };
        _container._byType[TypeIdOf<I>()] = &_record;
    }
    Container& _container;
    Container::Record& _record;
};

template <class T>
Binding<T> Container::Bind() {
    return BindMethod<T>([](Container& c) {
        auto obj = std::make_shared<T>();
        c.Inject(*obj);
        return obj;
    });
}

template <class T>
Binding<T> Container::BindMethod(std::function<std::shared_ptr<T>(Container&)> make) {
    Record& r = AddRecord(TypeIdOf<T>(), DottedTypeName<T>());
    r.make = [make = std::move(make)](Container& c) -> std::shared_ptr<void> { return make(c); };
    r.hooks = [](void* p, Record& rec) {
        T* t = static_cast<T*>(p);
        if constexpr (std::is_base_of_v<IInitializable, T>) rec.initializable = t;
        if constexpr (std::is_base_of_v<ITickable, T>) rec.tickable = t;
        if constexpr (std::is_base_of_v<IDisposable, T>) rec.disposable = t;
    };
    r.casts[TypeIdOf<T>()] = [](void* p) { return p; };
    return Binding<T>(*this, r);
}

template <class T>
Binding<T> Container::BindInstance(std::shared_ptr<T> instance) {
    return BindMethod<T>([instance](Container&) { return instance; });
}

template <class T>
Binding<T> Container::BindInstance(T& instance) {
    // Non-owning: the aliasing constructor keeps no reference count on `instance`.
    return BindMethod<T>([p = &instance](Container&) { return std::shared_ptr<T>(std::shared_ptr<T>{}, p); });
}

template <class T>
T& Container::Resolve() {
    return *static_cast<T*>(Find(TypeIdOf<T>(), DottedTypeName<T>(), true));
}

template <class T>
T* Container::TryResolve() {
    return static_cast<T*>(Find(TypeIdOf<T>(), DottedTypeName<T>(), false));
}

template <class T>
bool Container::HasBinding() const {
    return Has(TypeIdOf<T>());
}

template <class T>
void Container::Inject(T& obj) {
    if constexpr (detail::HasConstruct<T>) InvokeConstruct(obj, &T::Construct);
}

template <class Arg>
decltype(auto) Container::ResolveArg() {
    using D = std::remove_cvref_t<Arg>;
    if constexpr (std::is_lvalue_reference_v<Arg>) {
        return Resolve<D>();
    } else if constexpr (std::is_pointer_v<D>) {
        return TryResolve<std::remove_pointer_t<D>>();
    } else {
        return D(Resolve<D>());
    }
}

}  // namespace Engine
