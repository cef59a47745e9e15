#include "platform/bt/Ports.h"

#include <charconv>

namespace Engine {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return false;
    }
    out = value;
    return true;
}

}  // namespace

const char* ToString(PortType type) {
    switch (type) {
        case PortType::Float:
            return "float";
        case PortType::Int:
            return "int";
        case PortType::Bool:
            return "bool";
        case PortType::String:
            return "string";
        case PortType::Vector3:
            return "Vector3";
    }
    return "?";
}

VariableType VariableTypeFor(PortType type) {
    switch (type) {
        case PortType::Float:
        case PortType::Int:
            return VariableType::Float;
        case PortType::Bool:
            return VariableType::Bool;
        case PortType::Vector3:
            return VariableType::Vector3;
        case PortType::String:
            break;
    }
    return VariableType::String;
}

bool ParseLiteral(std::string_view text, float& out) { return ParseNumber(text, out); }

bool ParseLiteral(std::string_view text, int& out) { return ParseNumber(text, out); }

bool ParseLiteral(std::string_view text, bool& out) {
    text = Trim(text);
    if (text == "true" || text == "1") {
        out = true;
    } else if (text == "false" || text == "0") {
        out = false;
    } else {
        return false;
    }
    return true;
}

bool ParseLiteral(std::string_view text, Vector3& out) {
    float parts[3];
    for (int i = 0; i < 3; ++i) {
        const std::size_t cut = i < 2 ? text.find_first_of(";,") : std::string_view::npos;
        if (i < 2 && cut == std::string_view::npos) return false;
        if (!ParseNumber(text.substr(0, cut), parts[i])) return false;
        text = cut == std::string_view::npos ? std::string_view{} : text.substr(cut + 1);
    }
    out = {parts[0], parts[1], parts[2]};
    return true;
}

std::string_view ReferenceName(std::string_view text) {
    text = Trim(text);
    if (text.size() < 3 || text.front() != '{' || text.back() != '}') return {};
    return Trim(text.substr(1, text.size() - 2));
}

}  // namespace Engine
