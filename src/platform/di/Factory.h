#pragma once
// Factories the container hands out: each call makes a new object and supplies its
// dependencies from the factory's scope.

#include <memory>

#include "platform/di/Container.h"

namespace Engine {

template <class T>
class Factory {
public:
    explicit Factory(Container& container) : _container(&container) {}
    [[nodiscard]] std::unique_ptr<T> Create() const {
        auto obj = std::make_unique<T>();
        _container->Inject(*obj);
        return obj;
    }

private:
    Container* _container;
};

// A factory from a parameter to a product, implemented by a class of the game.
template <class P, class T>
class IFactory {
public:
    virtual ~IFactory() = default;
    virtual std::unique_ptr<T> Create(P param) = 0;
};

template <class T>
void BindFactory(Container& container) {
    container.BindInstance(std::make_shared<Factory<T>>(container));
}

}  // namespace Engine
