#include "screens/SkinScreenPanel.h"

#include "core/Signals.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/sdk/GameAnalytics.h"
#include "platform/templates/TemplateLibrary.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetLookup.h"
#include "profile/ProfilerManager.h"

namespace Screens {

void SkinScreenPanel::Construct(Engine::SignalBus& bus, Engine::TweenSystem& tweens, Engine::Time& time,
                                Profile::ProfilerManager& profiler, Player::WeaponConfig& weaponConf,
                                Engine::TemplateLibrary& library, Engine::GameAnalytics* analytics) {
    UIPresenter::Construct(bus, tweens, time);
    _profiler = &profiler;
    _weaponConf = &weaponConf;
    _library = &library;
    _tweens = &tweens;
    _analytics = analytics;
}

void SkinScreenPanel::Awake() {
    UIPresenter::Awake();
    using namespace Engine::Ui;
    const Engine::GameObject& root = gameObject();
    _showLeftButton = &RequireWidget<Button>(root, "_showLeftButton");
    _showRightButton = &RequireWidget<Button>(root, "_showRightButton");
    _goBackButton = &RequireWidget<Button>(root, "_goBackButton");
    _buyButton = &RequireWidget<Button>(root, "_buyButton");
    _coins = &RequireWidget<Text>(root, "_coins");
    _itemPrice = &RequireWidget<Text>(root, "_itemPrice");
    _itemName = &RequireWidget<Text>(root, "_itemName");
    _buyButtonText = &RequireWidget<Text>(root, "_buyButtonText");
    _priceCoin = FindWidget<Image>(root, "_priceCoin");
    _itemStatus = FindWidget<Text>(root, "_itemStatus");
}

void SkinScreenPanel::Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) {
    UIPresenter::Initialize(param, std::move(actions), transParam);
    if (Engine::GameObject* stand = GetWorld().FindWithTag("MenuSkins")) {
        _skinsObi = stand->Handle();
        stand->SetActive(true);
    }
    LoadSkins(0);
    _coins->SetText(std::to_string(_profiler->UserData().Coins));
    BindToLifetime(_showLeftButton->OnClick().Subscribe([this](const Engine::Unit&) { LoadPrev(); }));
    BindToLifetime(_showRightButton->OnClick().Subscribe([this](const Engine::Unit&) { LoadNext(); }));
    BindToLifetime(_buyButton->OnClick().Subscribe([this](const Engine::Unit&) { SelectBuySkin(); }));
    BindToLifetime(_goBackButton->OnClick().Subscribe([this](const Engine::Unit&) {
        _signalBus->Fire<Signals::OnSkinSelectorBack>();
        HideSkin();
    }));
}

void SkinScreenPanel::LoadSkins(int index) {
    _currentIndex = index;
    ShowSkin(false);
    SetBuyButton();
}

void SkinScreenPanel::LoadNext() { Browse(1); }

void SkinScreenPanel::LoadPrev() { Browse(-1); }

void SkinScreenPanel::Browse(int step) {
    _signalBus->Fire(Signals::OnSfxAudioPlay{Core::SfxType::SkinSwitch});
    SkinShop shop(_profiler->UserData(), *_weaponConf);
    const int next = shop.Step(_currentIndex, step);
    if (next == _currentIndex) return;
    _currentIndex = next;
    if (_shownSkin) {
        StopTweens();
        const Engine::Tween slide = SlideOut(step > 0 ? -kSlide : kSlide, step < 0, true);
        (step > 0 ? _left : _right) = slide;
    }
    SetBuyButton();
}

Engine::Tween SkinScreenPanel::SlideOut(float dx, bool showNextFromLeft, bool showNext) {
    Engine::GameObject* model = _shownSkin.Get();
    Engine::Transform& t = model->Transform();
    const Engine::ObjectHandle old = _shownSkin;
    const Engine::ObjectHandle self = gameObject().Handle();
    return _tweens->MoveX(t, t.Position().x + dx, kSlideTime).OnComplete([this, old, self, showNextFromLeft, showNext] {
        if (Engine::GameObject* o = old.Get()) o->SetActive(false);
        // The screen may have been closed while the model slid out.
        if (showNext && self.Get() != nullptr) ShowSkin(showNextFromLeft);
    });
}

void SkinScreenPanel::ShowSkin(bool fromLeft) {
    Engine::GameObject* stand = _skinsObi.Get();
    const auto& skins = _weaponConf->SkinWeapons;
    if (stand == nullptr || _currentIndex < 0 || _currentIndex >= static_cast<int>(skins.size())) return;
    Engine::InstantiateOptions options;
    options.parent = stand;
    Engine::GameObject& model = _library->Instantiate(skins[static_cast<std::size_t>(_currentIndex)].Template, options);
    _shownSkin = model.Handle();
    Engine::Transform& t = model.Transform();
    const float shift = fromLeft ? -kSlide : kSlide;
    const Engine::Vector3 p = t.Position();
    t.SetPosition({p.x + shift, p.y, p.z});
    _left = _tweens->MoveX(t, p.x, kSlideTime);
    _rotation = _tweens->LocalRotate(t, {0.0F, 0.0F, 180.0F}, kSpinTime, Engine::RotateMode::FastBeyond360)
                    .SetRelative()
                    .SetEase(Engine::Ease::Linear)
                    .SetLoops(-1, Engine::LoopType::Incremental);
}

void SkinScreenPanel::SetBuyButton() {
    const SkinOffer offer = SkinShop(_profiler->UserData(), *_weaponConf).Offer(_currentIndex);
    _buyButtonText->SetText(offer.label);
    _itemName->SetText(offer.name);
    _itemPrice->SetText(offer.price);
    if (_priceCoin != nullptr) _priceCoin->SetEnabled(!offer.price.empty());
    if (_itemStatus != nullptr) _itemStatus->SetText(offer.status);
    _buyButton->SetInteractable(offer.enabled);
}

void SkinScreenPanel::SelectBuySkin() {
    SkinShop shop(_profiler->UserData(), *_weaponConf);
    const SkinChoice choice = shop.Choose(_currentIndex);
    if (choice == SkinChoice::Equipped) {
        // Now the selected skin: the button is disabled and the plate reads "EQUIPPED".
        SetBuyButton();
        return;
    }
    if (choice != SkinChoice::Bought) return;
    if (_analytics != nullptr)
        _analytics->NewProgressionEvent(Engine::GAProgressionStatus::Complete, "Skin", _currentIndex);
    _profiler->Save();
    SetBuyButton();
    _coins->SetText(std::to_string(_profiler->UserData().Coins));
}

void SkinScreenPanel::HideSkin() {
    if (!_shownSkin) return;
    StopTweens();
    _right = SlideOut(kSlide, false, false);
}

void SkinScreenPanel::StopTweens() {
    _rotation.Kill();
    _left.Kill();
    _right.Kill();
}

}  // namespace Screens
