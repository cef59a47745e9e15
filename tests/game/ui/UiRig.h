#pragma once
// A headless engine with tweens and widgets, a "HUD" root, the backdrop template and two test
// screens (one that asks for the backdrop, one that does not), the screen manager bound as the
// composition root binds it, and a count of the signals it hears.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Signals.h"
#include "platform/engine/Runtime.h"
#include "platform/install/InstallModules.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/BasePopUp.h"
#include "ui/FullScreenPanel.h"
#include "ui/UIConfig.h"
#include "ui/UIManager.h"
#include "ui/UiModule.h"

namespace UiTesting {

class DimmedPanel : public UI::FullScreenPanel {};
class PlainPanel : public UI::FullScreenPanel {};
class TestPopUp : public UI::BasePopUp {};
class BarePresenter : public UI::UIPresenter {};

inline Engine::RuntimeOptions Options() {
    Engine::RuntimeOptions o;
    o.assetsDir = TAMBERLOK_ASSETS;
    return o;
}

class UiRig {
public:
    UiRig() : runtime(Options(), std::make_unique<Engine::VirtualClock>()) {
        Engine::InstallModules(runtime, {.Tweens = true, .Widgets = true});
        Engine::ComponentRegistry& r = runtime.Components();
        UI::RegisterComponents(r);
        r.Register<DimmedPanel>("DimmedPanel");
        r.Register<PlainPanel>("PlainPanel");
        r.Register<TestPopUp>("TestPopUp");
        r.Register<BarePresenter>("BarePresenter");
        Engine::TemplateLibrary& lib = runtime.Templates();
        lib.LoadFolder(std::string(TAMBERLOK_ASSETS) + "/templates/ui");
        lib.AddFromText("TestHud", R"({"name":"HUD","components":[{"type":"Canvas","expand":true}]})");
        for (const char* screen : {"DimmedPanel", "PlainPanel", "TestPopUp", "BarePresenter"}) {
            const std::string flag =
                std::string(screen) == "DimmedPanel" ? R"(,"useSubstrate":true,"useXButton":true)" : "";
            lib.AddFromText(std::string("T") + screen,
                            std::string(R"({"components":[{"type":"RectTransform","anchor":"stretch"},{"type":")") +
                                screen + "\"" + flag + "}]}");
        }
        Engine::Container& c = runtime.AppScope();
        Engine::SignalBus& bus = runtime.AppBus();
        bus.DeclareSignal<Signals::OnUiSubstrateXBattonSignal>();
        bus.DeclareSignal<Signals::OnUIPresenterDestroySignal>();
        _conns.push_back(bus.Connect<Signals::OnUiSubstrateXBattonSignal>([this](const auto&) { ++xButtons; }));
        UI::BindUIManager(c);
        UI::BindSubstrateFactory(c, lib, "SubstractItem");
        dimmed = std::make_unique<Engine::TemplateFactory<DimmedPanel>>(lib, "TDimmedPanel", c);
        plain = std::make_unique<Engine::TemplateFactory<PlainPanel>>(lib, "TPlainPanel", c);
        popUp = std::make_unique<Engine::TemplateFactory<TestPopUp>>(lib, "TTestPopUp", c);
        bare = std::make_unique<Engine::TemplateFactory<BarePresenter>>(lib, "TBarePresenter", c);
        runtime.StartApplication();
        hud = &lib.Instantiate("TestHud", {.name = "HUD"});
        manager = &c.Resolve<UI::UIManager>();
        manager->Reinstall();
        EXPECT_NE(manager->Substrate(), nullptr);
        Frames(40);  // the start-up backdrop has faded away
    }
    UiRig(const UiRig&) = delete;
    UiRig& operator=(const UiRig&) = delete;
    ~UiRig() { UI::UIConfig::HUD = {}; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame();
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
    void Back() {
        runtime.Input().PressBack();
        manager->Tick();
        runtime.Input().BeginFrame();
    }
    template <class T>
    UI::IUIPresenter* Open(Engine::TemplateFactory<T>& f) {
        UI::IUIPresenter* p = manager->AddItem(f, {}, {}, nullptr, false, true);
        p->Show();
        return p;
    }
    [[nodiscard]] std::size_t Stack() const { return manager->GetUIPool().size(); }
    [[nodiscard]] UI::UISubstrate& Substrate() const { return *manager->Substrate(); }
    static std::size_t Sibling(UI::IUIPresenter* p) { return p->SceneObject()->Transform().SiblingIndex(); }
    [[nodiscard]] std::size_t SubstrateSibling() const { return Substrate().gameObject().Transform().SiblingIndex(); }
    static float GroupAlpha(UI::IUIPresenter* p) {
        return p->SceneObject()->GetComponent<Engine::Ui::CanvasGroup>()->Alpha();
    }

    Engine::Runtime runtime;
    Engine::GameObject* hud = nullptr;
    UI::UIManager* manager = nullptr;
    std::unique_ptr<Engine::TemplateFactory<DimmedPanel>> dimmed;
    std::unique_ptr<Engine::TemplateFactory<PlainPanel>> plain;
    std::unique_ptr<Engine::TemplateFactory<TestPopUp>> popUp;
    std::unique_ptr<Engine::TemplateFactory<BarePresenter>> bare;
    int xButtons = 0;

private:
    std::vector<Engine::SignalSubscription> _conns;
};

}  // namespace UiTesting
