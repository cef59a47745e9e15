#pragma once
// Puts the local SDK layers into the application scope: the analytics file and the
// game-analytics and attribution layers on it, and the advertising network with its two
// interfaces (moved on once a frame). Headless runs stamp analytics lines with their
// virtual clock counted from 2000-01-01T00:00:00Z, so that equal runs write equal files.

#include "platform/sdk/SdkSettings.h"

namespace Engine {

class ModuleHost;

// Reads assets/settings/Sdk.json when `file` is empty and it exists.
SdkSettings LoadSdkSettings(const ModuleHost& host, const std::string& file = {});
void InstallSdks(ModuleHost& host, SdkSettings settings);

}  // namespace Engine
