#pragma once
// A particle effect that removes itself when done: each time it is enabled it waits for the
// effect's duration plus its particles' lifetime, again while the effect (its own particles,
// not its children's) is still alive, then destroys its object, or only deactivates it with
// OnlyDeactivate. OnComplete's listeners are told once, with the object. A looping effect
// never finishes, so it never removes itself.

#include <vector>

#include "core/Delegate.h"
#include "platform/reactive/Disposable.h"
#include "platform/scene/Component.h"

namespace Engine {
class FieldReader;
class GameObject;
class Timers;
}  // namespace Engine

namespace Arena {

class ParticleAutoDestroy : public Engine::Component {
public:
    using Listener = Core::Delegate<void(Engine::GameObject&)>;

    struct Def {
        bool OnlyDeactivate = false;
        void Read(const Engine::FieldReader& r);
    };
    void Configure(const Def& def) { OnlyDeactivate = def.OnlyDeactivate; }
    void Construct(Engine::Timers& timers) { _timers = &timers; }

    void OnEnable() override;
    void OnDisable() override;

    void AddOnComplete(Listener listener) { _onComplete.push_back(std::move(listener)); }
    void RemoveOnComplete(const Listener& listener);
    // Tells the listeners once (they are cleared first) with this component's object.
    virtual void Complete();

    bool OnlyDeactivate = false;

private:
    void Wait();
    void Check();

    std::vector<Listener> _onComplete;
    Engine::Timers* _timers = nullptr;
    Engine::Disposable _wait;
};

}  // namespace Arena
