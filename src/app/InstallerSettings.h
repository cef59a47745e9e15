#pragma once
// The settings records handed to the installers: which object template makes each screen
// and game object. They live as JSON files in assets/settings/.

#include <string>
#include <utility>
#include <vector>

#include "platform/templates/FieldReader.h"

namespace Engine {
class TemplateLibrary;
}  // namespace Engine

namespace App {

struct UIManagerTemplates {
    std::string SubstractItem;
};

struct GameTemplates {
    std::string Map;
    std::string Player;
    std::string Camera;
    std::string SoundManager;
    std::string TravelEnemy;
    std::string PlayerEnemy;
};

struct UITemplates {
    std::string EnterAppPanel;
    std::string GameUIPanel;
    std::string PausePanel;
    std::string GameOverPanel;
    std::string WaveCompletePanel;
    std::string ObjectivePanel;
    std::string NewHomeScreenPanel;
    std::string NewWinPanel;
    std::string NewGameplayPanel;
    std::string NewLosePanel;
    std::string NewLoadingPanel;
    std::string NewSkinScreenPanel;
    std::string ControlSettingsPanel;
};

struct Stages {};

struct CoreInstallerSettings {
    UIManagerTemplates UIManagerTemplates_;
    static CoreInstallerSettings Load(const std::string& assetsDir);
};

struct ApplicationInstallerSettings {
    GameTemplates GameTemplates_;
    UITemplates UITemplates_;
    Stages Stages_;
    std::string File;  // where it was read from, for messages
    static ApplicationInstallerSettings Load(const std::string& assetsDir);
    // Throws AssetError naming the file and field of a game template the library lacks.
    void CheckTemplates(const Engine::TemplateLibrary& library) const;
};

}  // namespace App
