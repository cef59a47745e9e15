#pragma once
// A one-thread HTTP server on 127.0.0.1 for tests of the web layer: it answers every
// request with a fixed status and body, or (Silent) accepts connections and never answers.
// ClosedLoopbackPort() gives a port that refuses connections.

#include <atomic>
#include <string>
#include <thread>

namespace TestSupport {

class LoopbackServer {
public:
    enum class Mode { Answer, Silent };
    explicit LoopbackServer(std::string body = "online", int status = 200, Mode mode = Mode::Answer);
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    ~LoopbackServer();

    [[nodiscard]] int Port() const { return _port; }
    [[nodiscard]] std::string Url(const std::string& path = "/") const;
    [[nodiscard]] int Requests() const { return _requests.load(); }

private:
    void Serve();

    std::string _body;
    int _status;
    Mode _mode;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _requests{0};
    std::thread _thread;
};

// A loopback port with nothing listening on it.
int ClosedLoopbackPort();

}  // namespace TestSupport
