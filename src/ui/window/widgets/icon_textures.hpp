#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "render/mupdf/svg_picture.hpp"
#include "ui_services/icon_set.hpp"

struct ImDrawList;
struct ImVec2;

namespace folionix::ui::icons {

// An icon's drawing rasterised white on transparent at `side` pixels, the root's line caps and
// joins first copied onto every shape (the SVG reader does not inherit them).
std::optional<render::mupdf::RgbaSquare> rasterise_icon(std::string_view svg, int side);

struct IconTextureHooks {
    std::function<std::optional<render::mupdf::RgbaSquare>(std::string_view svg, int side)>
        rasterise = rasterise_icon;
    std::uintptr_t (*upload)(const std::uint32_t* rgba, std::uint32_t width,
                             std::uint32_t height) = nullptr;
    void (*release)(std::uintptr_t id) = nullptr;
};

// The icons as textures, each drawn once per image address and pixel size for the life of the
// cache. The pictures are white; the painter tints them, so a theme change needs no new texture.
class IconTextures {
  public:
    IconTextures(const IconSet& set, IconTextureHooks hooks);
    ~IconTextures();
    IconTextures(const IconTextures&) = delete;
    IconTextures& operator=(const IconTextures&) = delete;

    // The texture of the named icon (the fallback's texture for an unknown name) at the side in
    // pixels; 0 when it can't be drawn. A failure is remembered like a texture, so a broken
    // picture is not drawn again every frame.
    std::uintptr_t texture(std::string_view name, int side);

    // How many (address, size) pairs were asked for so far.
    std::size_t size() const { return textures_.size(); }

  private:
    const IconSet& set_;
    IconTextureHooks hooks_;
    std::map<std::pair<std::string, int>, std::uintptr_t, std::less<>> textures_;
};

// The window's cache, or none outside a window.
void set_window_icons(IconTextures* icons);
IconTextures* window_icons();

// Paints the icon tinted with the packed colour into the square at `min` of `size` pixels;
// nothing when there is no cache or the icon can't be drawn.
void draw_icon(ImDrawList& list, std::string_view name, ImVec2 min, float size, std::uint32_t tint);

}  // namespace folionix::ui::icons
