#pragma once
// Base of the widget components: each finds (or adds) the layout rectangle of its object and
// tells the widget layer when it changes, so that an unchanged screen costs nothing to draw.

#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

namespace Engine::Ui {

class UiSystem;

class Widget : public Component {
public:
    void Awake() override;
    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }
    void OnDestroy() override;

    [[nodiscard]] RectTransform& Layout() const { return *_rect; }

protected:
    void MarkDirty() const;
    [[nodiscard]] UiSystem* System() const { return _ui; }
    // The widget layer while it still exists: at shutdown the layer can go before the objects.
    [[nodiscard]] UiSystem* LiveSystem() const;

private:
    RectTransform* _rect = nullptr;
    UiSystem* _ui = nullptr;
};

}  // namespace Engine::Ui
