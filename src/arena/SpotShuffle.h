#pragma once
// The random order in which the map builder tries its marked spots.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Arena {

// Gives each of `count` spots a random non-negative 32-bit key from a generator seeded with
// `seed` and returns the spot indices ordered by key; equal keys keep their index order.
std::vector<std::size_t> ShuffledOrder(std::size_t count, std::uint64_t seed);

}  // namespace Arena
