#pragma once

#include <memory>

#include "utils/LoadDataContext.h"

namespace Utils {

// The background loader: runs queued loading requests one after another.
class ISourceManager {
public:
    virtual ~ISourceManager() = default;
    virtual void AddTask(std::shared_ptr<LoadDataContext> context) = 0;
};

}  // namespace Utils
