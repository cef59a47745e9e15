#pragma once
// Web requests on libcurl's multi interface. Nothing blocks: Poll, run once a frame by the
// runtime, moves every transfer on and calls the completion of each finished request on
// the main thread, never in the frame that made the request. TLS peers and host names are
// verified; http, https and file:// addresses are accepted, and redirects never lead to a
// file. A request ends with its owner: dropping the WebRequest cancels it and its
// completion is never called.

#include <functional>
#include <memory>
#include <string>

#include "platform/web/WebResponse.h"
#include "platform/web/WebSettings.h"

namespace Engine {

class ModuleHost;
class WebClient;

// The owner's handle of one request; move-only.
class WebRequest {
public:
    WebRequest() = default;
    WebRequest(WebRequest&& other) noexcept;
    WebRequest& operator=(WebRequest&& other) noexcept;
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    ~WebRequest() { Cancel(); }

    // Ends the request now; its completion will not be called.
    void Cancel();
    // Started and neither finished nor cancelled.
    [[nodiscard]] bool Pending() const;

private:
    friend class WebClient;
    struct Core;
    WebRequest(std::weak_ptr<Core> core, unsigned long id) : _core(std::move(core)), _id(id) {}
    std::weak_ptr<Core> _core;
    unsigned long _id = 0;
};

class WebClient {
public:
    using Completion = std::function<void(const WebResponse&)>;

    explicit WebClient(WebSettings settings);
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;
    ~WebClient();

    // Starts a GET of `url`; `done` is called once, in a later Poll, unless the request is
    // cancelled first. An address of another scheme fails the same way, in a later Poll.
    [[nodiscard]] WebRequest Get(const std::string& url, Completion done);
    // Moves the transfers on and delivers what finished.
    void Poll();
    // Requests started and not yet delivered or cancelled.
    [[nodiscard]] int PendingCount() const;
    [[nodiscard]] const WebSettings& Settings() const { return _settings; }

private:
    void Start();

    WebSettings _settings;
    std::shared_ptr<WebRequest::Core> _core;
};

// Binds a WebClient and its settings into the application scope and polls it each frame.
WebClient& InstallWeb(ModuleHost& host, WebSettings settings);

}  // namespace Engine
