#include "ui/UIManager.h"

#include <algorithm>

#include "core/Signals.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIConfig.h"

namespace UI {

void UIManager::Initialize() {
    Reinstall();
    Subscribtion();
}

void UIManager::Dispose() {
    if (_subscribed && _signalBus != nullptr) {
        _signalBus->Unsubscribe<Signals::OnUiSubstrateXBattonSignal>(this, &UIManager::OnXButton);
        _signalBus->Unsubscribe<Signals::OnUIPresenterDestroySignal>(this, &UIManager::OnPresenterDestroy);
        _subscribed = false;
    }
    _disposables.Dispose();
}

void UIManager::Subscribtion() {
    if (_subscribed || _signalBus == nullptr) return;
    _subscribed = true;
    _signalBus->Subscribe<Signals::OnUiSubstrateXBattonSignal>(this, &UIManager::OnXButton);
    _signalBus->Subscribe<Signals::OnUIPresenterDestroySignal>(this, &UIManager::OnPresenterDestroy);
}

void UIManager::OnXButton() {
    Prune();
    IUIPresenter* top = Top();
    if (top != nullptr && top->SceneObject() != nullptr && top->IsUseSubstrateXButton()) top->Hide();
}

void UIManager::OnPresenterDestroy(const Signals::OnUIPresenterDestroySignal& s) {
    DestroyItem(s.Presenter, true, true);
}

std::vector<IUIPresenter*> UIManager::GetUIPool() const {
    std::vector<IUIPresenter*> pool;
    for (const Entry& e : _itemsPool) {
        if (e.alive) pool.push_back(e.presenter);
    }
    return pool;
}

void UIManager::Prune() {
    std::erase_if(_itemsPool, [](const Entry& e) { return !e.alive; });
}

int UIManager::IndexOf(const IUIPresenter* item) const {
    for (std::size_t i = 0; i < _itemsPool.size(); ++i) {
        if (_itemsPool[i].presenter == item) return static_cast<int>(i);
    }
    return -1;
}

Engine::GameObject* UIManager::HudObject() const {
    Engine::Ui::RectTransform* hud = UIConfig::HUD.Get();
    return hud != nullptr ? &hud->gameObject() : nullptr;
}

void UIManager::Reinstall() {
    Engine::GameObject* hud = _world != nullptr ? _world->Find("HUD") : nullptr;
    if (hud == nullptr) return;
    auto* rect = hud->GetComponent<Engine::Ui::RectTransform>();
    if (rect == nullptr) rect = &hud->AddComponent<Engine::Ui::RectTransform>();
    UIConfig::HUD = rect;
    BuildSubstratePresenter(*hud);
}

void UIManager::BuildSubstratePresenter(Engine::GameObject& hud) {
    if (_substrateFactory == nullptr) return;
    UISubstrate* s = _substrateFactory->Create(&hud);
    _substrate = s;
    auto* r = s->gameObject().GetComponent<Engine::Ui::RectTransform>();
    if (r == nullptr) r = &s->gameObject().AddComponent<Engine::Ui::RectTransform>();
    r->SetParent(UIConfig::HUD.Get());
    r->SetLocalScale({1, 1, 0});
    r->SetLocalPosition({0, 0, 0});
    r->SetSizeDelta({1, 1});
    r->SetOffsetMin({0, 0});
    r->SetOffsetMax({0, 0});
    s->SetAlphas(UIConfig::FULL_COLOR, UIConfig::FULL_COLOR);
    s->SetTargetAlpha(0);
}

IUIPresenter* UIManager::AddMade(UIPresenter* presenter, const std::string& name, Core::ObjectArray prms,
                                 ActionList actions, UITransitionBase* trParam, bool SetSubstrate, bool Substrate) {
    Engine::GameObject& o = presenter->gameObject();
    o.SetName(name);
    // A new group starts transparent: the screen appears with its show transition.
    if (o.GetComponent<Engine::Ui::CanvasGroup>() == nullptr) o.AddComponent<Engine::Ui::CanvasGroup>().SetAlpha(0);
    presenter->Initialize(std::move(prms), std::move(actions), trParam);
    if (SetSubstrate) presenter->SetSubstrate(Substrate);
    Prune();
    _itemsPool.push_back({presenter, Engine::Ref<UIPresenter>(presenter)});
    IUIPresenter* item = presenter;
    presenter->AddOnShowEvent([this, item] { UpdateSubstrate(item); });
    return item;
}

void UIManager::UpdateSubstrate(IUIPresenter* screen) {
    UISubstrate* s = _substrate.Get();
    if (s == nullptr) return;
    if (screen == nullptr) {
        s->SetTargetAlpha(0);
        return;
    }
    s->SetTargetAlpha(screen->IsUseSubstrate() ? UIConfig::FADE_COLOR : 0.0F);
    Prune();
    const std::size_t n = _itemsPool.size();
    if (auto* r = s->gameObject().GetComponent<Engine::Ui::RectTransform>()) r->SetSiblingIndex(n);
    if (Engine::GameObject* o = screen->SceneObject()) {
        if (auto* r = o->GetComponent<Engine::Ui::RectTransform>()) r->SetSiblingIndex(n + 1);
    }
}

void UIManager::DestroyItem(IUIPresenter* item, bool quick, bool OnHideComplete) {
    Prune();
    if (item != nullptr) {
        const int i = IndexOf(item);
        if (i < 0) return;
        _itemsPool.erase(_itemsPool.begin() + i);
        item->Destroy(OnHideComplete);
        if (!_itemsPool.empty()) UpdateSubstrate(Top());
        return;
    }
    if (_itemsPool.empty()) return;
    IUIPresenter* top = Top();
    if (quick) {
        _itemsPool.pop_back();
        top->Destroy(OnHideComplete);
    } else {
        top->Hide();
    }
}

void UIManager::DestroyAllItems() {
    Prune();
    const std::vector<Entry> items = std::move(_itemsPool);
    _itemsPool.clear();
    for (const Entry& e : items) {
        if (e.alive) e.presenter->Destroy(false);
    }
}

void UIManager::Tick() {
    if (_clickprotect) {
        _tapDuration += _time != nullptr ? _time->DeltaTime() : 0.0F;
        if (_tapDuration >= LONG_TAP_DURATION) {
            _clickprotect = false;
        } else {
            return;
        }
    }
    if (_input == nullptr || !_input->BackPressed()) return;
    Prune();
    if (_itemsPool.size() < 2 || !Top()->IsBack()) return;
    _clickprotect = true;
    _tapDuration = 0;
    DestroyItem(Top(), false, false);
}

}  // namespace UI
