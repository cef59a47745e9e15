#include "platform/web/WebClient.h"

#include <curl/curl.h>

#include <unordered_map>
#include <vector>

#include "platform/di/Container.h"
#include "platform/host/ModuleHost.h"
#include "platform/scene/World.h"
#include "platform/templates/ComponentRegistry.h"

namespace Engine {

namespace {
struct Transfer {
    CURL* easy = nullptr;
    WebClient::Completion done;
    WebResponse response;
    long maxBytes = 0;
    bool added = false;
    bool tooLarge = false;
    char error[CURL_ERROR_SIZE] = {};
};
}  // namespace

struct WebRequest::Core {
    CURLM* multi = nullptr;
    unsigned long nextId = 0;
    std::unordered_map<unsigned long, std::unique_ptr<Transfer>> transfers;
    std::unordered_map<CURL*, unsigned long> ids;

    std::unique_ptr<Transfer> Take(unsigned long id) {
        auto it = transfers.find(id);
        if (it == transfers.end()) return nullptr;
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers.erase(it);
        ids.erase(t->easy);
        if (t->added) curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
        t->easy = nullptr;
        return t;
    }
};

namespace {
size_t Append(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (static_cast<long>(t->response.Bytes.size() + n) > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->response.Bytes.insert(t->response.Bytes.end(), data, data + n);
    return n;
}

void Configure(CURL* easy, Transfer& t, const WebSettings& s) {
    curl_easy_setopt(easy, CURLOPT_URL, t.response.Url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(s.TimeoutSeconds * 1000.0));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.MaxBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Append);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Tamberlok");
}

void Settle(Transfer& t, CURLcode result, long maxBytes) {
    WebResponse& r = t.response;
    if (result == CURLE_OK) {
        r.Answered = true;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.Status);
        return;
    }
    r.Bytes.clear();
    if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        r.Error = "the answer is larger than " + std::to_string(maxBytes) + " bytes";
    } else {
        r.Error = curl_easy_strerror(result);
        if (t.error[0] != '\0') r.Error += std::string(": ") + t.error;
    }
}
}  // namespace

WebRequest::WebRequest(WebRequest&& other) noexcept : _core(std::move(other._core)), _id(other._id) {
    other._core.reset();
}

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        Cancel();
        _core = std::move(other._core);
        _id = other._id;
        other._core.reset();
    }
    return *this;
}

void WebRequest::Cancel() {
    if (auto core = _core.lock()) core->Take(_id);
    _core.reset();
}

bool WebRequest::Pending() const {
    auto core = _core.lock();
    return core && core->transfers.count(_id) != 0;
}

WebClient::WebClient(WebSettings settings)
    : _settings(std::move(settings)), _core(std::make_shared<WebRequest::Core>()) {}

void WebClient::Start() {
    // curl's set-up (TLS included) waits for the first request, off the start-up path.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
    _core->multi = curl_multi_init();
}

WebClient::~WebClient() {
    std::vector<unsigned long> open;
    for (const auto& [id, t] : _core->transfers) open.push_back(id);
    for (unsigned long id : open) _core->Take(id);
    if (_core->multi != nullptr) curl_multi_cleanup(_core->multi);
}

WebRequest WebClient::Get(const std::string& url, Completion done) {
    if (_core->multi == nullptr) Start();
    auto t = std::make_unique<Transfer>();
    t->done = std::move(done);
    t->response.Url = url;
    t->maxBytes = _settings.MaxBytes;
    t->easy = curl_easy_init();
    Configure(t->easy, *t, _settings);
    const unsigned long id = ++_core->nextId;
    _core->ids[t->easy] = id;
    _core->transfers[id] = std::move(t);
    return WebRequest(_core, id);
}

void WebClient::Poll() {
    WebRequest::Core& core = *_core;
    if (core.transfers.empty()) return;
    // Requests made since the last poll join the transfer now, so none finishes in the
    // frame that made it.
    for (auto& [id, t] : core.transfers) {
        if (!t->added) t->added = curl_multi_add_handle(core.multi, t->easy) == CURLM_OK;
    }
    int running = 0;
    curl_multi_perform(core.multi, &running);
    std::vector<std::pair<unsigned long, CURLcode>> finished;
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(core.multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = core.ids.find(msg->easy_handle);
        if (it != core.ids.end()) finished.emplace_back(it->second, msg->data.result);
    }
    for (auto& [id, result] : finished) {
        auto it = core.transfers.find(id);
        if (it == core.transfers.end()) continue;  // cancelled by an earlier completion
        Settle(*it->second, result, _settings.MaxBytes);
        std::unique_ptr<Transfer> t = core.Take(id);
        if (t->done) t->done(t->response);
    }
}

int WebClient::PendingCount() const { return static_cast<int>(_core->transfers.size()); }

WebClient& InstallWeb(ModuleHost& host, WebSettings settings) {
    host.AppScope().BindInstance(std::make_shared<WebSettings>(settings));
    auto client = std::make_shared<WebClient>(std::move(settings));
    WebClient& ref = *client;
    host.AppScope().BindInstance(std::move(client));
    host.On(FramePhase::AfterInput, [&ref] { ref.Poll(); });
    return ref;
}

}  // namespace Engine
