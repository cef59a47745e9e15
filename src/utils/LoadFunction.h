#pragma once
// The two raw loaders every loading job is built on. Both are asynchronous: their
// callbacks come from the web layer's per-frame poll, on the main thread, in a later frame.
// A loader's request lives as long as the object that started it.

#include <functional>
#include <memory>
#include <string>

#include "platform/render/Image.h"
#include "platform/web/WebClient.h"
#include "utils/LoadDataError.h"
#include "utils/LoadServices.h"

namespace Utils {

class LoadFunction {
public:
    using OnData = std::function<void(std::shared_ptr<const Engine::WebResponse>)>;
    using OnPicture = std::function<void(std::shared_ptr<const Engine::Image>)>;
    using OnException = std::function<void(const LoadDataError&)>;

    virtual ~LoadFunction() = default;
    // The services the loaders use; set by the queue before the job runs.
    void UseServices(const LoadServices& services) { _services = services; }

    // Fetches `path` (an address, or a file address such as "file://...") as raw data.
    void Loader(const std::string& path, OnData onData, OnException onException);
    // Loads the built-in resource at `path` (relative to the asset folder) as a picture;
    // an asset that is not a picture is delivered as an empty one.
    void LoaderResorceSprite(const std::string& path, OnPicture onPicture, OnException onException);

private:
    LoadServices _services;
    Engine::WebRequest _request;
};

}  // namespace Utils
