#pragma once
// Generation-checked references to scene objects and components. A handle whose target
// has been destroyed reads as absent (null), never as a dangling pointer.

#include <cstdint>

namespace Engine {

class GameObject;
class Component;

struct ObjectSlot {
    GameObject* object = nullptr;
    std::uint32_t generation = 1;
};

class ObjectHandle {
public:
    ObjectHandle() = default;
    ObjectHandle(const ObjectSlot* slot, std::uint32_t generation) : _slot(slot), _generation(generation) {}

    [[nodiscard]] GameObject* Get() const {
        return (_slot != nullptr && _slot->generation == _generation) ? _slot->object : nullptr;
    }
    GameObject* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectHandle& o) const { return _slot == o._slot && _generation == o._generation; }

private:
    const ObjectSlot* _slot = nullptr;
    std::uint32_t _generation = 0;
};

// A reference to a component that reads as null once the component or its object is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* component);  // NOLINT(google-explicit-constructor): a component converts to its ref
    [[nodiscard]] T* Get() const;
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return _object == o._object && _ptr == o._ptr; }
    [[nodiscard]] ObjectHandle Object() const { return _object; }

private:
    ObjectHandle _object;
    T* _ptr = nullptr;
    std::uint64_t _serial = 0;
};

}  // namespace Engine
