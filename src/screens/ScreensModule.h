#pragma once
// The screens' components by name for templates, and the services they take from the
// container.

namespace Engine {
class ComponentRegistry;
class Container;
}  // namespace Engine

namespace Screens {

// "GameplayPanel", "GamePanel", "HomeScreenPanel", "LoadingPanel", "SkinScreenPanel",
// "EnterAppPanel", "LosePanel", "WinPanel", "PausePanel", "GameOverPanel",
// "WaveCompletePanel", "TargetPanel", "ControlSettingsPanel".
void RegisterComponents(Engine::ComponentRegistry& registry);
// The loading screen's network probe, on the engine's web layer.
void BindScreenServices(Engine::Container& c);

}  // namespace Screens
