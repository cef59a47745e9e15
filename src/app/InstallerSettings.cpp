#include "app/InstallerSettings.h"

#include "platform/base/Errors.h"
#include "platform/templates/TemplateLibrary.h"

namespace App {
namespace {
Engine::JsonDocument Open(const std::string& assetsDir, const std::string& name, std::string& file) {
    file = assetsDir + "/settings/" + name + ".json";
    return Engine::ParseJsonFile(file);
}
}  // namespace

CoreInstallerSettings CoreInstallerSettings::Load(const std::string& assetsDir) {
    std::string file;
    const Engine::JsonDocument doc = Open(assetsDir, "CoreInstallerSettings", file);
    const Engine::FieldReader r = doc.Reader(file);
    CoreInstallerSettings s;
    const Engine::FieldReader ui = r.Object("UIManagerTemplates");
    ui.Read("SubstractItem", s.UIManagerTemplates_.SubstractItem);
    ui.Finish();
    r.Finish();
    return s;
}

ApplicationInstallerSettings ApplicationInstallerSettings::Load(const std::string& assetsDir) {
    std::string file;
    const Engine::JsonDocument doc = Open(assetsDir, "ApplicationInstallerSettings", file);
    const Engine::FieldReader r = doc.Reader(file);
    ApplicationInstallerSettings s;
    s.File = file;
    const Engine::FieldReader g = r.Object("GameTemplates");
    GameTemplates& gt = s.GameTemplates_;
    for (auto& [name, field] : std::vector<std::pair<const char*, std::string*>>{{"Map", &gt.Map},
                                                                                 {"Player", &gt.Player},
                                                                                 {"Camera", &gt.Camera},
                                                                                 {"SoundManager", &gt.SoundManager},
                                                                                 {"TravelEnemy", &gt.TravelEnemy},
                                                                                 {"PlayerEnemy", &gt.PlayerEnemy}}) {
        g.Read(name, *field);
    }
    g.Finish();
    const Engine::FieldReader u = r.Object("UITemplates");
    UITemplates& ut = s.UITemplates_;
    for (auto& [name, field] :
         std::vector<std::pair<const char*, std::string*>>{{"EnterAppPanel", &ut.EnterAppPanel},
                                                           {"GameUIPanel", &ut.GameUIPanel},
                                                           {"PausePanel", &ut.PausePanel},
                                                           {"GameOverPanel", &ut.GameOverPanel},
                                                           {"WaveCompletePanel", &ut.WaveCompletePanel},
                                                           {"ObjectivePanel", &ut.ObjectivePanel},
                                                           {"NewHomeScreenPanel", &ut.NewHomeScreenPanel},
                                                           {"NewWinPanel", &ut.NewWinPanel},
                                                           {"NewGameplayPanel", &ut.NewGameplayPanel},
                                                           {"NewLosePanel", &ut.NewLosePanel},
                                                           {"NewLoadingPanel", &ut.NewLoadingPanel},
                                                           {"NewSkinScreenPanel", &ut.NewSkinScreenPanel},
                                                           {"ControlSettingsPanel", &ut.ControlSettingsPanel}}) {
        u.Read(name, *field);
    }
    u.Finish();
    r.Object("Stages").Finish();
    r.Finish();
    return s;
}

void ApplicationInstallerSettings::CheckTemplates(const Engine::TemplateLibrary& library) const {
    const GameTemplates& gt = GameTemplates_;
    for (const auto& [name, value] :
         std::vector<std::pair<const char*, const std::string*>>{{"Map", &gt.Map},
                                                                 {"Player", &gt.Player},
                                                                 {"Camera", &gt.Camera},
                                                                 {"TravelEnemy", &gt.TravelEnemy},
                                                                 {"PlayerEnemy", &gt.PlayerEnemy}}) {
        if (!value->empty() && !library.Has(*value)) {
            throw Engine::AssetError(File + ": object 'GameTemplates': field '" + name + "': no template named '" +
                                     *value + "'");
        }
    }
}

}  // namespace App
