#include "ui/window/native/texture_sink.hpp"

#include <memory>

#include "render/opaque_pixels.hpp"

namespace folionix::ui::canvas {

namespace {

TextureHooks hooks;
std::uintptr_t next_fake_texture = 1;

}  // namespace

void set_texture_hooks(TextureHooks installed) {
    hooks = installed;
}

const TextureHooks& texture_hooks() {
    return hooks;
}

std::uint32_t max_texture_side() {
    return hooks.max_texture_side == 0 ? 4096 : hooks.max_texture_side;
}

TextureRef WindowTextureSink::create_texture(const std::string&, std::vector<std::uint32_t> pixels,
                                             std::uint32_t width, std::uint32_t height) {
    std::uintptr_t id = 0;
    if (hooks.upload != nullptr && !pixels.empty()) {
        id = hooks.upload(pixels.data(), width, height);
        // The next page image is written into this one's memory.
        render::give_back_pixels(std::move(pixels));
    } else {
        id = next_fake_texture++;
    }
    // The release call is looked up when the texture goes: once the window has gone (and its
    // graphics context with it) nothing may be called.
    return TextureRef(new Texture{id, width, height}, [](const Texture* texture) {
        if (hooks.release != nullptr && texture->id != 0) hooks.release(texture->id);
        delete texture;
    });
}

std::uint32_t WindowTextureSink::max_texture_side() const {
    return canvas::max_texture_side();
}

}  // namespace folionix::ui::canvas
