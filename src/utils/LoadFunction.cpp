#include "utils/LoadFunction.h"

#include "core/GDebug.h"
#include "core/LogCategory.h"
#include "platform/render/ImageDecode.h"

namespace Utils {

void LoadFunction::Loader(const std::string& path, OnData onData, OnException onException) {
    if (_services.Web == nullptr) {
        Core::GDebug::LogError("Load source Error ", this, Core::LogCategory::LOAD_SOURCE);
        if (onException) onException(LoadDataError("no web service"));
        return;
    }
    _request = _services.Web->Get(
        path, [this, onData = std::move(onData), onException = std::move(onException)](const Engine::WebResponse& r) {
            if (r.Succeeded()) {
                Core::GDebug::Log("Load source complete ", this, Core::LogCategory::LOAD_SOURCE);
                if (onData) onData(std::make_shared<const Engine::WebResponse>(r));
                return;
            }
            Core::GDebug::LogError("Load source Error ", this, Core::LogCategory::LOAD_SOURCE);
            const std::string why = r.Answered ? "HTTP status " + std::to_string(r.Status) : r.Error;
            if (onException) onException(LoadDataError(why));
        });
}

void LoadFunction::LoaderResorceSprite(const std::string& path, OnPicture onPicture, OnException onException) {
    const std::string address = "file://" + _services.AssetsDir + "/" + path;
    Loader(
        address,
        [this, onPicture](std::shared_ptr<const Engine::WebResponse> data) {
            Core::GDebug::Log("Load image complete ", this, Core::LogCategory::LOAD_SOURCE);
            std::optional<Engine::Image> picture = Engine::DecodeImage(data->Bytes);
            if (onPicture) {
                onPicture(picture ? std::make_shared<const Engine::Image>(std::move(*picture)) : nullptr);
            }
        },
        [this, onException](const LoadDataError&) {
            Core::GDebug::LogError("Load image Error ", this, Core::LogCategory::LOAD_SOURCE);
            if (onException) onException(LoadDataError("Load image Error"));
        });
}

}  // namespace Utils
