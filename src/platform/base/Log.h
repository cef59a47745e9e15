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

    // Copies every later line to a file that becomes `path` when CloseFile succeeds; until
    // then it is PartialName(path), so a run that dies leaves its lines there and `path`
    // keeps what it held. Returns false when that file cannot be made.
    static bool SetFile(const std::string& path);
    // False when a line could not be written or the file could not be completed; `path`
    // is then left as it was.
    static bool CloseFile();
    static std::string PartialName(const std::string& path);
    // Silences standard error (tests that provoke errors on purpose).
    static void SetQuiet(bool quiet);
    // Lines written since the last call to BeginCapture, for tests.
    static void BeginCapture();
    static std::string EndCapture();
};

}  // namespace Engine
