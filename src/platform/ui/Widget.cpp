#include "platform/ui/Widget.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/UiSystem.h"

namespace Engine::Ui {

void Widget::Awake() {
    _ui = GetWorld().TryGetSystem<UiSystem>();
    _rect = gameObject().GetComponent<RectTransform>();
    if (_rect == nullptr) _rect = &gameObject().AddComponent<RectTransform>();
    _rect->Attach(*this);
}

void Widget::OnDestroy() {
    if (_rect != nullptr) _rect->Detach(*this);
    MarkDirty();
}

UiSystem* Widget::LiveSystem() const {
    return _ui != nullptr && GetWorld().TryGetSystem<UiSystem>() == _ui ? _ui : nullptr;
}

void Widget::MarkDirty() const {
    if (UiSystem* ui = LiveSystem()) ui->MarkDirty();
}

}  // namespace Engine::Ui
