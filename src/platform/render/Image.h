#pragma once
// An RGB picture in memory, rows from the top, as read back from the screen; saving
// writes a PNG.

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

struct Pixel {
    int r = 0;
    int g = 0;
    int b = 0;
};

class Image {
public:
    Image() = default;
    Image(int width, int height) : _width(width), _height(height), _rgb(static_cast<std::size_t>(width * height * 3)) {}

    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }
    [[nodiscard]] bool Empty() const { return _rgb.empty(); }
    // Pixel at column x, row y counted from the top.
    [[nodiscard]] Pixel At(int x, int y) const;
    // Pixel at screen coordinates (origin at the bottom-left, as Camera's screen points).
    [[nodiscard]] Pixel AtScreen(int x, int y) const { return At(x, _height - 1 - y); }
    [[nodiscard]] std::vector<std::uint8_t>& Data() { return _rgb; }
    [[nodiscard]] const std::vector<std::uint8_t>& Data() const { return _rgb; }

    // Writes a PNG file; false (with `error` set) when it cannot be written.
    bool SavePng(const std::string& file, std::string& error) const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _rgb;
};

}  // namespace Engine
