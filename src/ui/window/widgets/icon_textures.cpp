#include "ui/window/widgets/icon_textures.hpp"

#include <imgui.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace folionix::ui::icons {

namespace {

IconTextures* current_window_icons = nullptr;

}  // namespace

std::optional<render::mupdf::RgbaSquare> rasterise_icon(std::string_view svg, int side) {
    return render::mupdf::rasterise_svg(with_shape_strokes(svg), side);
}

IconTextures::IconTextures(const IconSet& set, IconTextureHooks hooks)
    : set_(set), hooks_(std::move(hooks)) {}

IconTextures::~IconTextures() {
    if (hooks_.release == nullptr)
        return;
    for (const auto& [key, id] : textures_) {
        if (id != 0)
            hooks_.release(id);
    }
}

std::uintptr_t IconTextures::texture(std::string_view name, int side) {
    // An unknown name is drawn as the fallback under the fallback's own address, so the picture
    // and its address agree and every unknown name shares the fallback's one texture.
    const bool known = set_.icons.find(std::string(name)) != set_.icons.end();
    const IconPicture picture = set_.get(known ? name : std::string_view(set_.fallback));
    auto key = std::make_pair(picture.address, side);
    if (const auto found = textures_.find(key); found != textures_.end()) {
        return found->second;
    }
    std::uintptr_t id = 0;
    if (!picture.svg->empty() && hooks_.upload != nullptr && hooks_.rasterise) {
        if (const auto square = hooks_.rasterise(*picture.svg, side)) {
            // The uploader takes 32-bit pixels whose bytes are R, G, B, A in memory.
            std::vector<std::uint32_t> pixels(square->rgba.size() / 4);
            std::memcpy(pixels.data(), square->rgba.data(), pixels.size() * 4);
            id = hooks_.upload(pixels.data(), static_cast<std::uint32_t>(square->size),
                               static_cast<std::uint32_t>(square->size));
        }
    }
    textures_.emplace(std::move(key), id);
    return id;
}

void set_window_icons(IconTextures* icons) {
    current_window_icons = icons;
}

IconTextures* window_icons() {
    return current_window_icons;
}

void draw_icon(ImDrawList& list, std::string_view name, ImVec2 min, float size,
               std::uint32_t tint) {
    if (current_window_icons == nullptr || !(size >= 1))
        return;
    // Drawn at its own pixel size and placed on whole pixels, so lines stay sharp.
    const int side = static_cast<int>(std::lround(size));
    const std::uintptr_t id = current_window_icons->texture(name, side);
    if (id == 0)
        return;
    const ImVec2 at(std::round(min.x), std::round(min.y));
    list.AddImage(reinterpret_cast<ImTextureID>(id), at,
                  ImVec2(at.x + static_cast<float>(side), at.y + static_cast<float>(side)),
                  ImVec2(0, 0), ImVec2(1, 1), tint);
}

}  // namespace folionix::ui::icons
