#include "platform/store/StoreSetup.h"

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/base/Log.h"

namespace Engine {

std::string DataFolder(const RuntimeOptions& options) {
    std::string folder = options.dataDir;
    if (folder.empty()) {
        char* pref = SDL_GetPrefPath("Tamberlok", "Tamberlok");
        if (pref != nullptr) {
            folder = pref;
            SDL_free(pref);
        } else {
            Log::Warning(std::string("store: the user's data folder is unknown (") + SDL_GetError() +
                         "); using ./data");
            folder = "data";
        }
    }
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

KeyValueStore& InstallStore(Container& scope, const RuntimeOptions& options) {
    std::shared_ptr<KeyValueStore> store = KeyValueStore::Open(DataFolder(options) + "/" + kStoreFileName);
    KeyValueStore& ref = *store;
    scope.BindInstance(std::move(store));
    return ref;
}

KeyValueStore& InstallStore(ModuleHost& host) { return InstallStore(host.AppScope(), host.Options()); }

}  // namespace Engine
