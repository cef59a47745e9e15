#pragma once
// Compile-time class names and cheap type ids, used by the container, the signal bus
// and the log (which prints a sender's class name with its namespace, dots as separators).

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

template <class T>
constexpr std::string_view RawTypeName() {
    constexpr std::string_view fn = __PRETTY_FUNCTION__;
    constexpr std::string_view key = "T = ";
    constexpr auto start = fn.find(key) + key.size();
#if defined(__clang__)
    constexpr auto end = fn.rfind(']');
#else
    constexpr auto end = fn.find_first_of(";]", start);
#endif
    return fn.substr(start, end - start);
}

// "App::AppManager" -> "App.AppManager"; computed once per type.
template <class T>
const std::string& DottedTypeName() {
    static const std::string name = [] {
        std::string s(RawTypeName<T>());
        std::string out;
        out.reserve(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == ':' && i + 1 < s.size() && s[i + 1] == ':') {
                out.push_back('.');
                ++i;
            } else {
                out.push_back(s[i]);
            }
        }
        return out;
    }();
    return name;
}

// Last segment of the class name: "App::AppManager" -> "AppManager".
template <class T>
constexpr std::string_view ShortTypeName() {
    constexpr std::string_view full = RawTypeName<T>();
    constexpr auto pos = full.rfind("::");
    return pos == std::string_view::npos ? full : full.substr(pos + 2);
}

using TypeId = const void*;

template <class T>
TypeId TypeIdOf() {
    static const char tag = 0;
    return &tag;
}

}  // namespace Engine
