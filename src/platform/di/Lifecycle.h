#pragma once
// Life-cycle hooks of services held by the container. Each runs in registration order.

namespace Engine {

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

}  // namespace Engine
