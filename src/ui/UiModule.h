#pragma once
// The screen layer's part of the composition root: its components by name for templates
// ("UISubstrate"; and the Widgets scene's "WidgetGallery", "GalleryPanel", "GalleryPopUp") and
// the screen manager's bindings.

#include <string>

namespace Engine {
class ComponentRegistry;
class Container;
class TemplateLibrary;
}  // namespace Engine

namespace UI {

void RegisterComponents(Engine::ComponentRegistry& registry);
// Binds UIManager under IUIManager, and the backdrop's factory on `substractItem` (the template
// named by UIManagerTemplates.SubstractItem).
void BindUIManager(Engine::Container& c);
void BindSubstrateFactory(Engine::Container& c, Engine::TemplateLibrary& library, const std::string& substractItem);

}  // namespace UI
