#pragma once
// A tag resolved once to a number, for the per-frame paths that compare tags (trigger
// filters, knife hits, the bots' look-around): `static constexpr Engine::TagId kMap{"Map"};`
// then `object.CompareTag(kMap)` compares two integers. The number is the tag's 64-bit
// FNV-1a hash, made when the tag is set and at compile time for the constants.

#include <cstdint>
#include <string_view>

namespace Engine {

class TagId {
public:
    constexpr TagId() = default;
    constexpr explicit TagId(std::string_view tag) : _value(Hash(tag)) {}

    [[nodiscard]] constexpr std::uint64_t Value() const { return _value; }
    constexpr bool operator==(const TagId&) const = default;

private:
    static constexpr std::uint64_t Hash(std::string_view s) {
        std::uint64_t h = 14695981039346656037ULL;
        for (const char c : s) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ULL;
        }
        return h;
    }

    std::uint64_t _value = 14695981039346656037ULL;  // the empty tag
};

}  // namespace Engine
