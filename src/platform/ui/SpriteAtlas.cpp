#include "platform/ui/SpriteAtlas.h"

#include <stb_image.h>

#include <algorithm>
#include <filesystem>

#include "platform/base/Errors.h"
#include "platform/templates/FieldReader.h"

namespace Engine::Ui {
namespace {
constexpr int kWidth = 1024;
constexpr int kMaxHeight = 4096;
constexpr int kGutter = 2;
}  // namespace

SpriteAtlas::SpriteAtlas() {
    _texture.width = kWidth;
    _texture.height = 256;
    _texture.channels = 4;
    _texture.pixels.assign(static_cast<std::size_t>(kWidth * _texture.height * 4), 0);
    const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
    Add("white", 4, 4, white.data());
    // Sample the middle of the white square only, so filtering never reaches its edge.
    Sprite& s = _sprites.front();
    s.x += 1.5F;
    s.y += 1.5F;
    s.width = 1;
    s.height = 1;
}

bool SpriteAtlas::Place(int width, int height, int& x, int& y) {
    if (width + kGutter > kWidth) return false;
    if (_shelfX + width + kGutter > kWidth) {
        _shelfY += _shelfHeight;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    while (_shelfY + height + kGutter > _texture.height) {
        if (_texture.height >= kMaxHeight) return false;
        Grow();
    }
    x = _shelfX + kGutter / 2;
    y = _shelfY + kGutter / 2;
    _shelfX += width + kGutter;
    _shelfHeight = std::max(_shelfHeight, height + kGutter);
    return true;
}

void SpriteAtlas::Grow() {
    _texture.height *= 2;
    _texture.pixels.resize(static_cast<std::size_t>(kWidth * _texture.height * 4), 0);
}

int SpriteAtlas::Add(std::string name, int width, int height, const std::uint8_t* rgba, std::array<float, 4> border) {
    int x = 0;
    int y = 0;
    if (!Place(width, height, x, y)) throw AssetError("picture '" + name + "' does not fit in the widget atlas");
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const std::uint8_t* src = rgba + static_cast<std::size_t>((row * width + col) * 4);
            std::uint8_t* dst = &_texture.pixels[static_cast<std::size_t>(((y + row) * kWidth + x + col) * 4)];
            const unsigned a = src[3];
            for (int c = 0; c < 3; ++c) dst[c] = static_cast<std::uint8_t>((src[c] * a + 127U) / 255U);
            dst[3] = static_cast<std::uint8_t>(a);
        }
    }
    ++_texture.version;
    const int id = static_cast<int>(_sprites.size());
    _byName[name] = id;
    _sprites.push_back({std::move(name), static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                        static_cast<float>(height), border});
    return id;
}

void SpriteAtlas::LoadFolder(const std::string& folder, const std::string& metaFile) {
    std::unordered_map<std::string, std::array<float, 4>> borders;
    if (std::filesystem::exists(metaFile)) {
        const JsonDocument doc = ParseJsonFile(metaFile);
        const FieldReader root = doc.Reader(metaFile);
        for (const std::string& key : root.Keys()) {
            const FieldReader entry = root.Object(key);
            std::vector<float> b;
            entry.Read("border", b);
            if (!b.empty() && b.size() != 4) entry.Fail("border", "expected [left, bottom, right, top]");
            entry.Finish();
            if (b.size() == 4) borders[key] = {b[0], b[1], b[2], b[3]};
        }
    }
    if (!std::filesystem::is_directory(folder)) throw AssetError(folder + ": no folder of widget pictures");
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (e.path().extension() == ".png") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        int w = 0;
        int h = 0;
        int n = 0;
        stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
        if (data == nullptr) throw AssetError(file.string() + ": not a readable PNG picture");
        const std::string name = file.stem().string();
        const auto it = borders.find(name);
        try {
            Add(name, w, h, data, it != borders.end() ? it->second : std::array<float, 4>{});
        } catch (...) {
            stbi_image_free(data);
            throw;
        }
        stbi_image_free(data);
    }
    for (const auto& [name, b] : borders) {
        if (Find(name) < 0) throw AssetError(metaFile + ": border given for '" + name + "', which has no picture");
    }
}

int SpriteAtlas::Find(std::string_view name) const {
    const auto it = _byName.find(std::string(name));
    return it == _byName.end() ? -1 : it->second;
}

}  // namespace Engine::Ui
