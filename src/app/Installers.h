#pragma once
// The installers that fill the two scopes. CoreInstaller and SceneLoaderInstaller fill the
// application scope once at start; ApplicationInstaller fills each new game-scene scope.

#include "app/InstallerSettings.h"
#include "platform/di/Container.h"

namespace App {

class CoreInstaller {
public:
    explicit CoreInstaller(const CoreInstallerSettings& settings) : _settings(settings) {}
    void InstallBindings(Engine::Container& c) const;

private:
    void InstallBaseApplication(Engine::Container& c) const;
    void InstallModules(Engine::Container& c) const;
    void InstallModels(Engine::Container& c) const;
    void InstallTemplates(Engine::Container& c) const;
    static void InstallSignals(Engine::Container& c);

    const CoreInstallerSettings& _settings;
};

class SceneLoaderInstaller {
public:
    static void InstallBindings(Engine::Container& c);
};

class ApplicationInstaller {
public:
    explicit ApplicationInstaller(const ApplicationInstallerSettings& settings) : _settings(settings) {}
    void InstallBindings(Engine::Container& c) const;

private:
    static void InstallStates(Engine::Container& c);
    void InstallScreenFactories(Engine::Container& c) const;
    void InstallGameObjectFactories(Engine::Container& c) const;
    static void InstallSignals(Engine::Container& c);

    const ApplicationInstallerSettings& _settings;
};

}  // namespace App
