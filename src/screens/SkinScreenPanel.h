#pragma once
// The skin selector: the knife skins one at a time as a spinning model on the stand of the
// menu scene, browsed with left and right, bought with coins or equipped once owned.

#include <string>

#include "platform/scene/Handle.h"
#include "platform/tween/Tween.h"
#include "screens/SkinShop.h"
#include "ui/FullScreenPanel.h"

namespace Engine {
class GameAnalytics;
class TemplateLibrary;
class TweenSystem;
namespace Ui {
class Button;
class Image;
class Text;
}  // namespace Ui
}  // namespace Engine
namespace Profile {
class ProfilerManager;
}

namespace Screens {

class SkinScreenPanel : public UI::FullScreenPanel {
public:
    // How far a model slides in and out along world x, and how long it takes.
    static constexpr float kSlide = 0.5F;
    static constexpr float kSlideTime = 0.5F;
    static constexpr float kSpinTime = 2.0F;

    void Construct(Engine::SignalBus& bus, Engine::TweenSystem& tweens, Engine::Time& time,
                   Profile::ProfilerManager& profiler, Player::WeaponConfig& weaponConf,
                   Engine::TemplateLibrary& library, Engine::GameAnalytics* analytics);
    void Awake() override;
    void Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) override;

    void LoadSkins(int index);
    void LoadNext();
    void LoadPrev();
    void SelectBuySkin();
    void HideSkin();

    [[nodiscard]] int CurrentIndex() const { return _currentIndex; }
    [[nodiscard]] Engine::GameObject* ShownSkin() const { return _shownSkin.Get(); }

private:
    // Puts the current skin's model on the stand, entering from the +x side (or -x).
    void ShowSkin(bool fromLeft);
    void Browse(int step);
    void SetBuyButton();
    void StopTweens();
    // Slides the shown model by `dx` and switches it off at the end; then, with `showNext`,
    // shows the current skin.
    Engine::Tween SlideOut(float dx, bool showNextFromLeft, bool showNext);

    Engine::Ui::Button* _showLeftButton = nullptr;
    Engine::Ui::Button* _showRightButton = nullptr;
    Engine::Ui::Button* _goBackButton = nullptr;
    Engine::Ui::Button* _buyButton = nullptr;
    Engine::Ui::Text* _coins = nullptr;
    Engine::Ui::Text* _itemPrice = nullptr;
    Engine::Ui::Text* _itemName = nullptr;
    Engine::Ui::Text* _buyButtonText = nullptr;
    // The coin beside the price, hidden with the price once the skin is owned (optional).
    Engine::Ui::Image* _priceCoin = nullptr;
    // "OWNED" or "EQUIPPED" in the price's place once the skin is owned (optional).
    Engine::Ui::Text* _itemStatus = nullptr;
    Player::WeaponConfig* _weaponConf = nullptr;
    Profile::ProfilerManager* _profiler = nullptr;
    Engine::TemplateLibrary* _library = nullptr;
    Engine::TweenSystem* _tweens = nullptr;
    Engine::GameAnalytics* _analytics = nullptr;
    Engine::ObjectHandle _skinsObi;
    int _currentIndex = 0;
    Engine::ObjectHandle _shownSkin;
    Engine::Tween _rotation;
    Engine::Tween _left;
    Engine::Tween _right;
};

}  // namespace Screens
