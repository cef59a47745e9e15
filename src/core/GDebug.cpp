#include "core/GDebug.h"

namespace Core {

std::string GDebug::Format(std::string_view message, std::string_view senderName, std::string_view category) {
    std::string line;
    line.reserve(category.size() + senderName.size() + message.size() + 12);
    line.append(category.empty() ? std::string_view("[UNKNOWN]") : category);
    if (!senderName.empty()) {
        line.push_back('[');
        line.append(senderName);
        line.append("] ");
    }
    line.append(message);
    return line;
}

}  // namespace Core
