#pragma once
// Creates the widget layer of a runtime: the UiSystem (reachable from components through
// World::GetSystem and from the application scope), its input step after input and its
// refresh after the frame's logic, the scripted-press handler, and the widget components by
// name for templates: "RectTransform", "Canvas", "SafeArea", "Image", "Text", "Button",
// "Slider", "InputField", "CanvasGroup".

#include <string>

namespace Engine {
class ModuleHost;
class ComponentRegistry;
}  // namespace Engine

namespace Engine::Ui {

class UiSystem;
struct UiFiles;

// The font and the pictures the build generates (the defaults of InstallUi).
UiFiles DefaultUiFiles(const std::string& assetsDir);
UiSystem& InstallUi(ModuleHost& host);
UiSystem& InstallUi(ModuleHost& host, const UiFiles& files);
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace Engine::Ui
