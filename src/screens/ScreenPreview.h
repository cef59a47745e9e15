#pragma once
// A development aid (`--screen NAME`): once the arena's match has begun, opens the screen
// NAME over it with sample data, so that each screen can be looked at and screenshotted
// alone. The in-game display gets a match of five with one dead rival, a kill message and
// the three living rivals placed off screen to the left, the right and behind.

#include <functional>
#include <map>
#include <string>

#include "platform/di/Lifecycle.h"
#include "platform/di/SignalBus.h"
#include "ui/FullScreenPanel.h"

namespace Engine {
class GameObject;
class Time;
class Timers;
class World;
}  // namespace Engine
namespace Match {
class PlayerScoreModel;
}
namespace Profile {
class ProfilerManager;
}
namespace UI {
class IUIManager;
}

namespace Screens {

// Which screen `--screen` asked for; "NAME:live" opens it without sample data, over the
// running match; "LosePanel:rival", ":walker" or ":clock" shows a sample recap of that death.
struct ScreenPreviewRequest {
    std::string Screen;
    bool Live = false;
    std::string Recap;
    // Reads "NAME", "NAME:live" or "LosePanel:KIND".
    static ScreenPreviewRequest Parse(const std::string& value);
};

class ScreenPreview : public Engine::IInitializable {
public:
    // Makes, initialises and shows a screen through the screen manager.
    using Opener = std::function<void(Core::ObjectArray param)>;
    // The screens `--screen` knows.
    static const char* const kNames[13];
    [[nodiscard]] static bool Knows(const std::string& name);
    // A `--screen` value this preview can open.
    [[nodiscard]] static bool Accepts(const std::string& value);

    void Construct(Engine::SignalBus& bus, Engine::World& world, Engine::Timers& timers, Engine::Time& time,
                   Profile::ProfilerManager& profiler, Match::PlayerScoreModel& score, ScreenPreviewRequest& request,
                   UI::IUIManager& ui);
    void AddOpener(const std::string& screen, Opener opener) { _openers[screen] = std::move(opener); }
    void Initialize() override;

private:
    void Open();
    [[nodiscard]] Core::ObjectArray SampleParams() const;
    void SampleMatch();
    void FeedRivals();
    void Freeze();
    void SampleRecap();

    Engine::SignalBus* _bus = nullptr;
    Engine::World* _world = nullptr;
    Engine::Timers* _timers = nullptr;
    Engine::Time* _time = nullptr;
    Profile::ProfilerManager* _profiler = nullptr;
    Match::PlayerScoreModel* _score = nullptr;
    UI::IUIManager* _ui = nullptr;
    std::string _screen;
    bool _live = false;
    std::string _recap;
    std::map<std::string, Opener> _openers;
    Engine::SignalSubscription _started;
    // The home screen's controls button opens the control settings, as the menu would.
    Engine::SignalSubscription _controls;
    Engine::CompositeDisposable _timersBag;
};

}  // namespace Screens
