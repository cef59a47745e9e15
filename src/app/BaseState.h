#pragma once

namespace App {

class BaseState {
public:
    virtual ~BaseState() = default;
    virtual void Initialize() {}
    virtual void Handle() {}
    virtual void Tick() {}
    virtual void Dispose() {}
};

}  // namespace App
