#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>

// The render requests of a tab and the textures its caches hold.
namespace folionix::ui::canvas {

// Render-key bits; the other bits are a size key chosen by the requester, equal for two
// requests of one page that describe the same image.
inline constexpr std::uint64_t thumbnail_key_bit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t text_key_bit = std::uint64_t{1} << 62;
inline constexpr std::uint64_t grid_key_bit = std::uint64_t{1} << 61;
inline constexpr std::uint64_t print_key_bit = std::uint64_t{1} << 60;
// Beside print_key_bit: the page drawn with its layers as they print (the renderer reads the
// bit), and turned grey once drawn.
inline constexpr std::uint64_t print_layers_key_bit = std::uint64_t{1} << 59;
inline constexpr std::uint64_t print_grey_key_bit = std::uint64_t{1} << 58;
// Never requested; stored with an image it marks the image stale: drawn until replaced.
inline constexpr std::uint64_t stale_render_key = ~std::uint64_t{0};

// A rectangular piece of a page image at a grid position, in pixels.
struct TileRequest {
    std::int32_t column = 0;
    std::int32_t row = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    bool operator==(const TileRequest&) const = default;
};

struct RenderRequest {
    std::uint64_t page = 0;
    std::uint64_t key = 0;
    std::optional<TileRequest> tile{};
    float scale = 1;  // pixels per page unit; compared as a float, so NaN never matches
    bool text = false;
    std::uint8_t option = 0;  // handed to the renderer; thumbnails and grid cells use 1

    bool operator==(const RenderRequest&) const = default;
};

struct TileKey {
    std::uint64_t page = 0;
    std::uint64_t key = 0;
    std::int32_t column = 0;
    std::int32_t row = 0;

    bool operator==(const TileKey&) const = default;
};

struct TileKeyHash {
    std::size_t operator()(const TileKey& k) const noexcept {
        std::size_t h = std::hash<std::uint64_t>{}(k.page);
        const auto mix = [&](std::uint64_t v) {
            h ^= std::hash<std::uint64_t>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        };
        mix(k.key);
        mix(static_cast<std::uint32_t>(k.column));
        mix(static_cast<std::uint32_t>(k.row));
        return h;
    }
};

struct RequestSet {
    std::unordered_set<TileKey, TileKeyHash> keys;

    // True when the key was already present (the set is then unchanged).
    bool insert(const TileKey& key) { return !keys.insert(key).second; }
    bool contains(const TileKey& key) const { return keys.contains(key); }
};

// A toolkit texture. Holders share it; the toolkit texture is freed by the deleter of the
// last holder, so dropping a cache entry releases its texture.
struct Texture {
    std::uintptr_t id = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    // At 4 bytes per pixel, as the budgets count; saturates rather than wrapping.
    std::uint64_t bytes() const {
        const std::uint64_t pixels = std::uint64_t{width} * height;
        constexpr std::uint64_t most = ~std::uint64_t{0};
        return pixels > most / 4 ? most : pixels * 4;
    }
};
using TextureRef = std::shared_ptr<const Texture>;

struct PageRender {
    TextureRef texture;
    std::uint64_t key = 0;
};

struct GridRender {
    std::uint32_t pixel_width = 0;
    TextureRef texture;
};

struct PrintRender {
    std::uint64_t key = 0;
    TextureRef texture;
};

}  // namespace folionix::ui::canvas
