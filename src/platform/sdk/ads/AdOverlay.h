#pragma once
// The full-screen view of the advert the local network is showing, drawn by the widget
// layer above every other screen: our own house advert for the game's knife skins, a
// countdown, a progress bar, a skip control once skipping is offered and a close control
// at the end. It takes every touch while it is up. A shown banner is a strip at the bottom
// of the screen. Made from the object template "AdOverlay" the first time an advert or a
// banner is shown and kept for the whole run; scripts press "AdOverlay/SkipButton" and
// "AdOverlay/CloseButton" like any widget.

#include <string>

#include "platform/scene/Component.h"
#include "platform/sdk/AdNetwork.h"

namespace Engine {

class GameObject;
class ModuleHost;

namespace Ui {
class Button;
class Image;
class Text;
}  // namespace Ui

class AdOverlay : public Component {
public:
    static constexpr const char* kTemplate = "AdOverlay";

    void Construct(AdNetwork* network);
    void Awake() override;
    void Update() override;

    // The network's current advert is on screen.
    [[nodiscard]] bool Showing() const;
    // The network's banner is on screen.
    [[nodiscard]] bool BannerShowing() const;

private:
    void Sync();
    void SyncVideo(const AdNetwork::Showing& ad);

    AdNetwork* _network = nullptr;
    GameObject* _screen = nullptr;
    GameObject* _banner = nullptr;
    GameObject* _countdown = nullptr;
    GameObject* _testModeLabel = nullptr;
    Ui::Text* _countdownText = nullptr;
    Ui::Image* _progressFill = nullptr;
    Ui::Button* _skipButton = nullptr;
    Ui::Button* _closeButton = nullptr;
    int _shownSeconds = -1;
};

// Registers the overlay's component and makes the overlay, from its template, when the
// network first shows an advert. Needs the widget layer and the SDK layers.
void InstallAdOverlay(ModuleHost& host, AdNetwork& network);

}  // namespace Engine
