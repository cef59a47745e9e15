#include "platform/ui/InstallUi.h"

#include <memory>

#include "platform/di/Container.h"
#include "platform/host/ModuleHost.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/templates/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#ifndef TAMBERLOK_GENERATED_ASSETS
#define TAMBERLOK_GENERATED_ASSETS "assets"
#endif

namespace Engine::Ui {

UiFiles DefaultUiFiles(const std::string& assetsDir) {
    const std::string generated = TAMBERLOK_GENERATED_ASSETS;
    return {generated + "/fonts/DejaVuSans-Bold.ttf", generated + "/ui", assetsDir + "/ui/sprites.json"};
}

void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<RectTransform>("RectTransform");
    registry.Register<Canvas>("Canvas");
    registry.Register<SafeArea>("SafeArea");
    registry.Register<Image>("Image");
    registry.Register<Text>("Text");
    registry.Register<Button>("Button");
    registry.Register<Slider>("Slider");
    registry.Register<InputField>("InputField");
    registry.Register<CanvasGroup>("CanvasGroup");
}

UiSystem& InstallUi(ModuleHost& host) { return InstallUi(host, DefaultUiFiles(host.Options().assetsDir)); }

UiSystem& InstallUi(ModuleHost& host, const UiFiles& files) {
    auto system = std::make_shared<UiSystem>(host.GetWorld(), host.Input(), files);
    UiSystem* raw = system.get();
    host.AppScope().BindInstance(std::move(system));
    host.GetWorld().SetSystem<UiSystem>(raw);
    host.On(FramePhase::AfterInput, [raw] { raw->ProcessInput(); });
    host.On(FramePhase::LateUpdate, [raw] { raw->Refresh(); });
    host.Input().SetPressHandler([raw](const std::string& path) { return raw->PressPath(path); });
    RegisterUiComponents(host.Components());
    return *raw;
}

}  // namespace Engine::Ui
