#pragma once
// Moves every element of a list, in a uniformly random order, into a new list.

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace Screens {

// Picks an index uniformly among what is left of `input` and moves that element to the end
// of the result, until `input` is empty. The input is left empty.
template <class T>
std::vector<T> ShuffleList(std::vector<T>& input, std::uint64_t seed) {
    std::vector<T> result;
    result.reserve(input.size());
    std::mt19937_64 random(seed);
    while (!input.empty()) {
        std::uniform_int_distribution<std::size_t> pick(0, input.size() - 1);
        const std::size_t i = pick(random);
        result.push_back(std::move(input[i]));
        input.erase(input.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return result;
}

}  // namespace Screens
