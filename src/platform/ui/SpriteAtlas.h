#pragma once
// The pictures of the widgets, packed into one texture: premultiplied RGBA, with a plain
// white picture (id 0) for solid fills. Pictures come from PNG files that the build renders
// from the SVG sources in assets/ui/; nine-slice borders come from assets/ui/sprites.json.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/OverlayBatch.h"

namespace Engine::Ui {

struct Sprite {
    std::string name;
    float x = 0, y = 0, width = 0, height = 0;  // texels of the atlas, y from the top row
    std::array<float, 4> border{};              // left, bottom, right, top in the picture's pixels
};

class SpriteAtlas {
public:
    static constexpr int kWhite = 0;

    SpriteAtlas();

    // Adds a picture of straight-alpha RGBA pixels (rows from the top); returns its id.
    int Add(std::string name, int width, int height, const std::uint8_t* rgba, std::array<float, 4> border = {});
    // Adds every PNG of `folder`; `metaFile` (JSON: {"name": {"border": [l, b, r, t]}}) gives the
    // nine-slice borders. Throws AssetError naming the file that is bad.
    void LoadFolder(const std::string& folder, const std::string& metaFile);
    // Id of the picture named `name`, or -1.
    [[nodiscard]] int Find(std::string_view name) const;
    [[nodiscard]] const Sprite& Get(int id) const { return _sprites.at(static_cast<std::size_t>(id)); }
    [[nodiscard]] std::size_t Count() const { return _sprites.size(); }
    [[nodiscard]] const OverlayTexture& Texture() const { return _texture; }

private:
    bool Place(int width, int height, int& x, int& y);
    void Grow();

    std::vector<Sprite> _sprites;
    std::unordered_map<std::string, int> _byName;
    OverlayTexture _texture;
    int _shelfX = 0;
    int _shelfY = 0;
    int _shelfHeight = 0;
};

}  // namespace Engine::Ui
