#pragma once
// The screen manager: keeps the live screens in a stack whose last element is the top
// screen, places the dimming backdrop directly under the top screen, closes the top screen
// on the back key (then ignores the key for 1.5 s of game time), and destroys screens once
// their hide transition ends. Reinstall re-attaches it to each freshly loaded scene's HUD.

#include <vector>

#include "platform/di/Lifecycle.h"
#include "platform/di/SignalBus.h"
#include "platform/reactive/Disposable.h"
#include "platform/scene/Handle.h"
#include "ui/IUIManager.h"
#include "ui/UIPresenter.h"
#include "ui/UISubstrate.h"

namespace Engine {
class Input;
class Time;
class World;
}  // namespace Engine

namespace Signals {
struct OnUIPresenterDestroySignal;
}

namespace UI {

class UIManager : public IUIManager,
                  public Engine::IInitializable,
                  public Engine::ITickable,
                  public Engine::IDisposable {
public:
    static constexpr float LONG_TAP_DURATION = 1.5F;

    void Construct(Engine::SignalBus& signalBus, Engine::World& world, Engine::Input& input, Engine::Time& time,
                   Engine::TemplateFactory<UISubstrate>* substrateFactory) {
        _signalBus = &signalBus;
        _world = &world;
        _input = &input;
        _time = &time;
        _substrateFactory = substrateFactory;
    }

    [[nodiscard]] std::vector<IUIPresenter*> GetUIPool() const override;
    void Reinstall() override;
    void Dispose() override;
    void Initialize() override;
    virtual void Subscribtion();
    void Tick() override;
    void DestroyAllItems() override;
    void DestroyItem(IUIPresenter* item, bool quick, bool OnHideComplete) override;

    // The current backdrop, or null.
    [[nodiscard]] UISubstrate* Substrate() const { return _substrate.Get(); }
    // The back-key guard is on (a closing by the back key less than 1.5 s of game time ago).
    [[nodiscard]] bool BackGuardOn() const { return _clickprotect; }

protected:
    [[nodiscard]] Engine::GameObject* HudObject() const override;
    IUIPresenter* AddMade(UIPresenter* presenter, const std::string& name, Core::ObjectArray prms, ActionList actions,
                          UITransitionBase* trParam, bool SetSubstrate, bool Substrate) override;

private:
    struct Entry {
        IUIPresenter* presenter = nullptr;
        Engine::Ref<UIPresenter> alive;
    };

    void BuildSubstratePresenter(Engine::GameObject& hud);
    void UpdateSubstrate(IUIPresenter* screen);
    // Drops the screens whose objects went away without the manager (a scene unloaded).
    void Prune();
    [[nodiscard]] int IndexOf(const IUIPresenter* item) const;
    [[nodiscard]] IUIPresenter* Top() const { return _itemsPool.empty() ? nullptr : _itemsPool.back().presenter; }
    void OnXButton();
    void OnPresenterDestroy(const Signals::OnUIPresenterDestroySignal& s);

    Engine::TemplateFactory<UISubstrate>* _substrateFactory = nullptr;
    Engine::CompositeDisposable _disposables;
    Engine::Ref<UISubstrate> _substrate;
    std::vector<Entry> _itemsPool;
    bool _clickprotect = false;
    float _tapDuration = 0.0F;
    Engine::SignalBus* _signalBus = nullptr;
    Engine::World* _world = nullptr;
    Engine::Input* _input = nullptr;
    Engine::Time* _time = nullptr;
    bool _subscribed = false;
};

}  // namespace UI
