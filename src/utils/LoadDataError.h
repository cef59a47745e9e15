#pragma once

#include <stdexcept>
#include <string>

namespace Utils {

// The failure that ended a loading job.
class LoadDataError : public std::runtime_error {
public:
    explicit LoadDataError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace Utils
