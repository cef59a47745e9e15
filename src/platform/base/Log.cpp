#include "platform/base/Log.h"

#include <fstream>
#include <iostream>

namespace Engine {
namespace {
struct LogState {
    std::ofstream file;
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
    if (s.file.is_open()) {
        s.file << line << '\n';
        s.file.flush();
    }
    if (s.capturing) {
        s.captured.append(line);
        s.captured.push_back('\n');
    }
}

bool Log::SetFile(const std::string& path) {
    LogState& s = State();
    s.file.close();
    s.file.open(path, std::ios::out | std::ios::trunc);
    return s.file.is_open();
}

void Log::CloseFile() { State().file.close(); }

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
