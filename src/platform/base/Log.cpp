#include "platform/base/Log.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "platform/base/FileWrite.h"

namespace Engine {
namespace {
struct LogState {
    std::FILE* file = nullptr;
    std::string path;
    bool failed = false;
    bool straight = false;  // a device or pipe, written without a partial file
    bool quiet = false;
    bool capturing = false;
    std::string captured;
};

LogState& State() {
    static LogState state;
    return state;
}
}  // namespace

void Log::Write(LogLevel /*level*/, std::string_view line) {
    LogState& s = State();
    if (!s.quiet) {
        std::cerr << line << '\n';
    }
    if (s.file != nullptr && !s.failed) {
        const bool ok = std::fwrite(line.data(), 1, line.size(), s.file) == line.size() &&
                        std::fputc('\n', s.file) != EOF && std::fflush(s.file) == 0;
        s.failed = !ok;
    }
    if (s.capturing) {
        s.captured.append(line);
        s.captured.push_back('\n');
    }
}

std::string Log::PartialName(const std::string& path) { return path + ".partial"; }

bool Log::SetFile(const std::string& path) {
    CloseFile();
    LogState& s = State();
    s.straight = IsSpecialFile(path);
    s.file = std::fopen(s.straight ? path.c_str() : PartialName(path).c_str(), "w");
    if (s.file == nullptr) return false;
    s.path = path;
    s.failed = false;
    return true;
}

bool Log::CloseFile() {
    LogState& s = State();
    if (s.file == nullptr) return true;
    bool ok = !s.failed && std::fflush(s.file) == 0 && (s.straight || ::fsync(fileno(s.file)) == 0);
    ok = std::fclose(s.file) == 0 && ok;
    s.file = nullptr;
    if (s.straight) return ok;
    const std::string partial = PartialName(s.path);
    if (ok) ok = std::rename(partial.c_str(), s.path.c_str()) == 0;
    return ok;
}

void Log::SetQuiet(bool quiet) { State().quiet = quiet; }

void Log::BeginCapture() {
    State().capturing = true;
    State().captured.clear();
}

std::string Log::EndCapture() {
    LogState& s = State();
    s.capturing = false;
    return std::move(s.captured);
}

}  // namespace Engine
