#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace TestSupport {
namespace {
int BindLoopback(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket");
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("bind");
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}
}  // namespace

LoopbackServer::LoopbackServer(std::string body, int status, Mode mode)
    : _body(std::move(body)), _status(status), _mode(mode) {
    _listener = BindLoopback(_port);
    listen(_listener, 16);
    _thread = std::thread([this] { Serve(); });
}

LoopbackServer::~LoopbackServer() {
    _stop = true;
    _thread.join();
    close(_listener);
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void LoopbackServer::Serve() {
    std::vector<int> silent;
    while (!_stop) {
        pollfd p{_listener, POLLIN, 0};
        if (poll(&p, 1, 20) <= 0) continue;
        const int client = accept(_listener, nullptr, nullptr);
        if (client < 0) continue;
        ++_requests;
        if (_mode == Mode::Silent) {
            silent.push_back(client);
            continue;
        }
        char buffer[4096];
        std::string request;
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        const std::string reply = "HTTP/1.1 " + std::to_string(_status) +
                                  " Status\r\nContent-Length: " + std::to_string(_body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + _body;
        send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
        close(client);
    }
    for (int fd : silent) close(fd);
}

int ClosedLoopbackPort() {
    int port = 0;
    const int fd = BindLoopback(port);
    close(fd);
    return port;
}

}  // namespace TestSupport
