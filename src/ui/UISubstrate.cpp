#include "ui/UISubstrate.h"

#include <algorithm>
#include <cmath>

#include "core/Signals.h"
#include "platform/base/Errors.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/ComponentRegistry.h"
#include "platform/templates/FieldReader.h"
#include "platform/time/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace UI {
namespace {

template <class T>
T* Part(Engine::GameObject& self, const std::string& path, const char* field) {
    if (path.empty()) return self.GetComponent<T>();
    Engine::Transform* t = self.Transform().Find(path);
    T* part = t != nullptr ? t->Owner().GetComponent<T>() : nullptr;
    if (part == nullptr) {
        throw Engine::AssetError("object '" + self.Path() + "': field '" + field + "': no " +
                                 std::string(Engine::ShortTypeName<T>()) + " at '" + path + "'");
    }
    return part;
}

}  // namespace

void UISubstrate::Def::Read(const Engine::FieldReader& r) {
    r.Read("xButton", xButton);
    r.Read("blackImage", blackImage);
}

void UISubstrate::Configure(const Def& def, Engine::TemplateContext& /*ctx*/) {
    _xButton = Part<Engine::Ui::Button>(gameObject(), def.xButton, "xButton");
    _blackImage = Part<Engine::Ui::Image>(gameObject(), def.blackImage, "blackImage");
}

void UISubstrate::Construct(Engine::SignalBus& signalBus, Engine::Time& time) {
    _signalBus = &signalBus;
    _time = &time;
}

void UISubstrate::Awake() {
    if (!_xButton) _xButton = gameObject().GetComponent<Engine::Ui::Button>();
    if (!_blackImage) _blackImage = gameObject().GetComponent<Engine::Ui::Image>();
    _currentAlpha = 0;
    _targetAlpha = 0;
    RefreshActiveState();
    UpdateImage();
    if (Engine::Ui::Button* b = _xButton.Get()) {
        _tapSubscription = b->OnClick().Subscribe([this](const Engine::Unit&) { OnTap(); });
    }
}

void UISubstrate::OnDestroy() { _tapSubscription.Dispose(); }

void UISubstrate::SetTargetAlpha(float targetAlpha) {
    _targetAlpha = targetAlpha;
    if (targetAlpha > _currentAlpha) {
        _direction = SubstrateDirection::In;
        _tapProtect = false;
    } else {
        _direction = SubstrateDirection::Out;
        _tapProtect = true;
        _waitTimer = 0;
    }
    _alphaStepInSec = (targetAlpha - _currentAlpha) / Substrate_FADE_TIME;
    RefreshActiveState();
    UpdateImage();
}

void UISubstrate::SetAlphas(float current, float target) {
    _currentAlpha = current;
    _targetAlpha = target;
    RefreshActiveState();
    UpdateImage();
}

void UISubstrate::SetStrongAlpha(float targetAlpha) { SetAlphas(targetAlpha, targetAlpha); }

void UISubstrate::ResetAlpha(float alpha) { SetAlphas(alpha, alpha); }

bool UISubstrate::IsAlphaReached() const {
    return _direction == SubstrateDirection::Out ? _currentAlpha <= _targetAlpha : _currentAlpha >= _targetAlpha;
}

void UISubstrate::RefreshActiveState() {
    Engine::GameObject& o = gameObject();
    if (_currentAlpha < _minAlphaThreshold && _targetAlpha < _minAlphaThreshold) {
        if (o.ActiveSelf()) {
            _tapProtect = false;
            o.SetActive(false);
        }
    } else if (_targetAlpha > _minAlphaThreshold && !o.ActiveSelf()) {
        _tapProtect = false;
        o.SetActive(true);
    }
    if (_state == SubstrateState::AlphaReached) {
        if (std::fabs(_currentAlpha - _targetAlpha) > _minAlphaThreshold) _state = SubstrateState::Fading;
    } else if (IsAlphaReached()) {
        _state = SubstrateState::AlphaReached;
        _currentAlpha = _targetAlpha;
    }
}

void UISubstrate::UpdateImage() {
    if (Engine::Ui::Image* img = _blackImage.Get()) img->SetAlpha(_currentAlpha);
}

void UISubstrate::UpdateAlpha() {
    if (_state == SubstrateState::AlphaReached) return;
    if (IsAlphaReached()) {
        RefreshActiveState();
        return;
    }
    const float dt = _time != nullptr ? _time->DeltaTime() : 0.0F;
    _currentAlpha = std::clamp(_currentAlpha + _alphaStepInSec * dt, 0.0F, 1.0F);
    UpdateImage();
}

void UISubstrate::Update() {
    if (_tapProtect) {
        _waitTimer += _time != nullptr ? _time->DeltaTime() : 0.0F;
        if (_waitTimer > TAP_WAIT) _tapProtect = false;
    }
    UpdateAlpha();
}

void UISubstrate::OnTap() {
    if (_tapProtect) return;
    _tapProtect = true;
    _waitTimer = 0;
    if (_signalBus != nullptr) _signalBus->Fire(Signals::OnUiSubstrateXBattonSignal{});
}

}  // namespace UI
