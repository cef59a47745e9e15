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

void Widget::MarkDirty() const {
    if (_ui != nullptr) _ui->MarkDirty();
}

}  // namespace Engine::Ui
