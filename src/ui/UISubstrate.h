#pragma once
// The dimming backdrop: one full-size dark picture under the HUD root that the screen manager
// keeps directly beneath the top screen. It fades over 0.5 s of game time towards a target
// opacity, switches its object off when fully transparent and on when it must show, and
// turns a tap into OnUiSubstrateXBattonSignal, ignoring taps for a second after it starts
// fading out (or after a tap).
//
// Template fields: "xButton", "blackImage" (paths of the tap surface and the picture below the
// backdrop's object; its own object's button and image when absent).

#include <string>

#include "platform/di/SignalBus.h"
#include "platform/reactive/Disposable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace Engine {
class FieldReader;
class TemplateContext;
class Time;
namespace Ui {
class Button;
class Image;
}  // namespace Ui
}  // namespace Engine

namespace UI {

enum class SubstrateState { AlphaReached = 0, Fading = 1 };
enum class SubstrateDirection { In = 0, Out = 1 };

class UISubstrate : public Engine::Component {
public:
    static inline float Substrate_FADE_TIME = 0.5F;
    static inline float TAP_WAIT = 1.0F;

    struct Def {
        std::string xButton;
        std::string blackImage;
        void Read(const Engine::FieldReader& r);
    };
    void Configure(const Def& def, Engine::TemplateContext& ctx);
    void Construct(Engine::SignalBus& signalBus, Engine::Time& time);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void SetTargetAlpha(float targetAlpha);
    void SetStrongAlpha(float targetAlpha);
    void ResetAlpha(float alpha);
    [[nodiscard]] bool IsAlphaReached() const;
    void RefreshActiveState();
    void UpdateImage();
    void UpdateAlpha();

    [[nodiscard]] float CurrentAlpha() const { return _currentAlpha; }
    [[nodiscard]] float TargetAlpha() const { return _targetAlpha; }
    [[nodiscard]] bool TapProtected() const { return _tapProtect; }
    [[nodiscard]] SubstrateState State() const { return _state; }
    // The manager sets both opacities directly, then refreshes and redraws.
    void SetAlphas(float current, float target);
    // A tap on the backdrop (its button's press).
    void OnTap();

private:
    Engine::Ref<Engine::Ui::Button> _xButton;
    Engine::Ref<Engine::Ui::Image> _blackImage;
    float _waitTimer = 0.0F;
    SubstrateState _state = SubstrateState::AlphaReached;
    SubstrateDirection _direction = SubstrateDirection::Out;
    bool _tapProtect = false;
    float _currentAlpha = 0.0F;
    float _targetAlpha = 0.0F;
    float _alphaStepInSec = 0.0F;
    float _minAlphaThreshold = 0.005F;
    Engine::SignalBus* _signalBus = nullptr;
    Engine::Time* _time = nullptr;
    Engine::Disposable _tapSubscription;
};

}  // namespace UI
