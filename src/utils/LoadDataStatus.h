#pragma once

namespace Utils {

enum class LoadDataStatus : int {
    Done = 0,
    Failed = 1,
};

}  // namespace Utils
