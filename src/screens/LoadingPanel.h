#pragma once
// The screen shown while a match is prepared: it probes the network, says whether a
// network match or a bot match is starting, and lights a row of icons one by one.

#include <string>
#include <vector>

#include "platform/reactive/Disposable.h"
#include "ui/FullScreenPanel.h"

namespace Engine {
class FieldReader;
class Time;
class Timers;
namespace Ui {
class Image;
class Text;
}  // namespace Ui
}  // namespace Engine
namespace Match {
class PlayerScoreModel;
}

namespace Screens {

class IReachabilityProbe;

class LoadingPanel : public UI::FullScreenPanel {
public:
    static constexpr const char* kConnecting = "Connecting...";
    static constexpr const char* kStartingMatch = "Starting match";
    static constexpr const char* kStartingBotMatch = "Starting bot match";
    static constexpr double kIconPeriod = 0.4;

    struct Def : UIPresenter::Def {
        std::string enabledSprite = "knife_lit";
        int icons = 5;
        void Read(const Engine::FieldReader& r);
    };
    void Configure(const Def& def);
    void Construct(Engine::SignalBus& bus, Engine::TweenSystem& tweens, Engine::Time& time,
                   Match::PlayerScoreModel& model, IReachabilityProbe& probe, Engine::Timers& timers);
    void Awake() override;
    void Initialize(Core::ObjectArray param, UI::ActionList actions, UI::UITransitionBase* transParam) override;

    void CheckInternet();
    void AnimateIcons();
    // How many icons are lit so far.
    [[nodiscard]] int LitCount() const { return _lit; }

private:
    void OnProbe(bool online);
    void LightNext();

    std::vector<Engine::Ui::Image*> _images;
    std::string _enabledSprite;
    int _iconCount = 5;
    Engine::Ui::Text* _connection = nullptr;
    Engine::Ui::Text* _match = nullptr;
    Match::PlayerScoreModel* _model = nullptr;
    IReachabilityProbe* _probe = nullptr;
    Engine::Time* _time = nullptr;
    Engine::Timers* _timers = nullptr;
    int _lit = 0;
};

}  // namespace Screens
