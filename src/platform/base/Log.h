#pragma once
// The engine's log: information, warning and error lines written as they are given to
// standard error and, when a file is set, to that file as well.

#include <cstdio>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Write(LogLevel level, std::string_view line);
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }

    // Copies every later line to `path` (truncated first). Returns false when it cannot be opened.
    static bool SetFile(const std::string& path);
    static void CloseFile();
    // Silences standard error (tests that provoke errors on purpose).
    static void SetQuiet(bool quiet);
    // Lines written since the last call to BeginCapture, for tests.
    static void BeginCapture();
    static std::string EndCapture();
};

}  // namespace Engine
