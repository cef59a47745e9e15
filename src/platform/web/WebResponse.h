#pragma once
// What a finished web request hands its owner.

#include <string>
#include <vector>

namespace Engine {

struct WebResponse {
    std::string Url;
    // The server (or the file system, for file:// addresses) answered; any HTTP status
    // counts. False for a refused connection, an unknown host, a TLS failure, a time-out or
    // a missing file.
    bool Answered = false;
    long Status = 0;    // HTTP status; 0 for file addresses and failures
    std::string Error;  // why it failed, when it did
    std::vector<unsigned char> Bytes;

    [[nodiscard]] std::string Text() const { return {Bytes.begin(), Bytes.end()}; }
    // Answered with a status below 400 (or a file read).
    [[nodiscard]] bool Succeeded() const { return Answered && Status < 400; }
};

}  // namespace Engine
