#include "arena/SpotShuffle.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <random>

namespace Arena {

std::vector<std::size_t> ShuffledOrder(std::size_t count, std::uint64_t seed) {
    std::mt19937 generator(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32U)));
    std::uniform_int_distribution<std::int32_t> key(0, std::numeric_limits<std::int32_t>::max());
    std::vector<std::int32_t> keys(count);
    for (std::int32_t& k : keys) k = key(generator);
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    return order;
}

}  // namespace Arena
