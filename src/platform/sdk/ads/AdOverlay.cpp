#include "platform/sdk/ads/AdOverlay.h"

#include "platform/base/Log.h"
#include "platform/host/ModuleHost.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/templates/TemplateLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetLookup.h"

namespace Engine {
namespace {
GameObject& Require(const GameObject& root, const char* name) {
    GameObject* o = Ui::FindDescendant(root, name);
    if (o == nullptr) throw AssetError("template 'AdOverlay': no object named '" + std::string(name) + "'");
    return *o;
}

template <class T>
T& RequireOn(const GameObject& root, const char* name) {
    T* c = Require(root, name).GetComponent<T>();
    if (c == nullptr) {
        throw AssetError("template 'AdOverlay': object '" + std::string(name) + "' has no " +
                         std::string(ShortTypeName<T>()));
    }
    return *c;
}
}  // namespace

void AdOverlay::Construct(AdNetwork* network) { _network = network; }

void AdOverlay::Awake() {
    const GameObject& root = gameObject();
    _screen = &Require(root, "Screen");
    _banner = &Require(root, "Banner");
    _countdown = &Require(root, "Countdown");
    _testModeLabel = Ui::FindDescendant(root, "TestModeLabel");
    _countdownText = &RequireOn<Ui::Text>(root, "CountdownText");
    _progressFill = &RequireOn<Ui::Image>(root, "ProgressFill");
    _skipButton = &RequireOn<Ui::Button>(root, "SkipButton");
    _closeButton = &RequireOn<Ui::Button>(root, "CloseButton");
    BindToLifetime(_skipButton->OnClick().Subscribe([this](const Unit&) {
        if (_network != nullptr) _network->Skip();
    }));
    BindToLifetime(_closeButton->OnClick().Subscribe([this](const Unit&) {
        if (_network != nullptr) _network->Close();
    }));
    Sync();
}

void AdOverlay::Update() { Sync(); }

bool AdOverlay::Showing() const { return _screen != nullptr && _screen->ActiveSelf(); }

bool AdOverlay::BannerShowing() const { return _banner != nullptr && _banner->ActiveSelf(); }

void AdOverlay::Sync() {
    const AdNetwork::Showing* ad = _network != nullptr ? _network->Current() : nullptr;
    const bool banner = _network != nullptr && !_network->BannerShown().empty();
    if (_banner->ActiveSelf() != banner) _banner->SetActive(banner);
    if (_screen->ActiveSelf() != (ad != nullptr)) _screen->SetActive(ad != nullptr);
    if (ad == nullptr) {
        _shownSeconds = -1;
        return;
    }
    SyncVideo(*ad);
}

void AdOverlay::SyncVideo(const AdNetwork::Showing& ad) {
    if (_testModeLabel != nullptr && _testModeLabel->ActiveSelf() != _network->TestMode()) {
        _testModeLabel->SetActive(_network->TestMode());
    }
    const int seconds = ad.SecondsLeft();
    if (seconds != _shownSeconds) {
        _shownSeconds = seconds;
        _countdownText->SetText(std::to_string(seconds));
    }
    _progressFill->SetFillAmount(ad.Length > 0.0 ? static_cast<float>(ad.Elapsed / ad.Length) : 1.0F);
    if (_countdown->ActiveSelf() == ad.Ended) _countdown->SetActive(!ad.Ended);
    if (_closeButton->gameObject().ActiveSelf() != ad.Ended) _closeButton->gameObject().SetActive(ad.Ended);
    if (_skipButton->gameObject().ActiveSelf() != ad.CanSkip) _skipButton->gameObject().SetActive(ad.CanSkip);
}

void InstallAdOverlay(ModuleHost& host, AdNetwork& network) {
    host.Components().Register<AdOverlay>("AdOverlay");
    auto made = std::make_shared<bool>(false);
    host.On(FramePhase::AfterInput, [&host, &network, made] {
        if (*made || (network.Current() == nullptr && network.BannerShown().empty())) return;
        *made = true;
        TemplateLibrary& templates = host.Templates();
        if (!templates.Has(AdOverlay::kTemplate)) {
            Log::Error("ads: no 'AdOverlay' template; adverts play without a view");
            return;
        }
        World& world = host.GetWorld();
        templates.Instantiate(AdOverlay::kTemplate, {.scene = &world.PersistentScene(), .injector = &host.AppScope()});
    });
}

}  // namespace Engine
