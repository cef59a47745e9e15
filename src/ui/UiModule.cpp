#include "ui/UiModule.h"

#include "platform/di/Container.h"
#include "platform/templates/ComponentRegistry.h"
#include "platform/templates/TemplateLibrary.h"
#include "ui/UIManager.h"
#include "ui/UISubstrate.h"
#include "ui/WidgetGallery.h"

namespace UI {

void RegisterComponents(Engine::ComponentRegistry& registry) {
    registry.Register<UISubstrate>("UISubstrate");
    registry.Register<WidgetGallery>("WidgetGallery");
    registry.Register<GalleryPanel>("GalleryPanel");
    registry.Register<GalleryPopUp>("GalleryPopUp");
}

void BindUIManager(Engine::Container& c) { c.Bind<UIManager>().As<IUIManager>(); }

void BindSubstrateFactory(Engine::Container& c, Engine::TemplateLibrary& library, const std::string& substractItem) {
    Engine::BindTemplateFactory<UISubstrate>(c, library, substractItem, "UIManagerTemplates", "SubstractItem");
}

}  // namespace UI
