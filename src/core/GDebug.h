#pragma once
// Every diagnostic line of the game goes through here. A line is the category, then the
// sender's namespace-qualified class name in square brackets and one blank, then the
// message: "[ APP MANAGER ][App.AppManager] Application start". Without a sender the
// bracketed name is left out; an empty category reads "[UNKNOWN]".

#include <string>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/base/TypeName.h"

namespace Core {

class GDebug {
public:
    template <class Sender>
    static void Log(std::string_view message, const Sender* /*sender*/, std::string_view category) {
        Write(Engine::LogLevel::Info, message, Engine::DottedTypeName<Sender>(), category);
    }
    template <class Sender>
    static void LogWarning(std::string_view message, const Sender* /*sender*/, std::string_view category) {
        Write(Engine::LogLevel::Warning, message, Engine::DottedTypeName<Sender>(), category);
    }
    template <class Sender>
    static void LogError(std::string_view message, const Sender* /*sender*/, std::string_view category) {
        Write(Engine::LogLevel::Error, message, Engine::DottedTypeName<Sender>(), category);
    }
    template <class Sender>
    static void LogFatalError(std::string_view message, const Sender* /*sender*/, std::string_view category) {
        Write(Engine::LogLevel::Error, message, Engine::DottedTypeName<Sender>(), category);
    }

    // Without a sender.
    static void Log(std::string_view message, std::string_view category = {}) {
        Write(Engine::LogLevel::Info, message, {}, category);
    }
    static void LogWarning(std::string_view message, std::string_view category = {}) {
        Write(Engine::LogLevel::Warning, message, {}, category);
    }
    static void LogError(std::string_view message, std::string_view category = {}) {
        Write(Engine::LogLevel::Error, message, {}, category);
    }
    static void LogFatalError(std::string_view message, std::string_view category = {}) {
        Write(Engine::LogLevel::Error, message, {}, category);
    }

    // The line as it is written (for tests and for callers that need the text).
    static std::string Format(std::string_view message, std::string_view senderName, std::string_view category);

private:
    static void Write(Engine::LogLevel level, std::string_view message, std::string_view senderName,
                      std::string_view category) {
        Engine::Log::Write(level, Format(message, senderName, category));
    }
};

}  // namespace Core
