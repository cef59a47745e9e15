#pragma once
// Where the run keeps its files, and the one call that gives the application scope its
// key-value store.

#include <string>

#include "platform/di/Container.h"
#include "platform/host/ModuleHost.h"
#include "platform/store/KeyValueStore.h"

namespace Engine {

inline constexpr const char* kStoreFileName = "store.db";

// The run's data folder: `dataDir` when given, else the user's data folder as SDL reports
// it; created when absent. Ends without a separator.
std::string DataFolder(const RuntimeOptions& options);

// Opens the store in the data folder and binds it into `scope`, so services receive it as
// `Engine::KeyValueStore&`. Call before the scope starts.
KeyValueStore& InstallStore(Container& scope, const RuntimeOptions& options);
// The same for the runtime's application scope.
KeyValueStore& InstallStore(ModuleHost& host);

}  // namespace Engine
