#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/canvas/render_intake.hpp"

// Page images become toolkit textures here. The window installs the upload and release calls of
// its graphics back end; without them (tests without a display) textures are numbered only.
namespace folionix::ui::canvas {

struct TextureHooks {
    std::uintptr_t (*upload)(const std::uint32_t* rgba, std::uint32_t width,
                             std::uint32_t height) = nullptr;
    void (*release)(std::uintptr_t id) = nullptr;
    std::uint32_t max_texture_side = 4096;
};
void set_texture_hooks(TextureHooks hooks);
const TextureHooks& texture_hooks();

// The texture side of the graphics back end, at most what a whole page may use.
std::uint32_t max_texture_side();

// A frame's texture sink: uploads through the hooks and remembers a repaint wish.
class WindowTextureSink final : public TextureSink {
public:
    explicit WindowTextureSink(double now) : now_(now) {}
    TextureRef create_texture(const std::string& name, std::vector<std::uint32_t> pixels,
                              std::uint32_t width, std::uint32_t height) override;
    std::uint32_t max_texture_side() const override;
    double now_seconds() const override { return now_; }
    void request_repaint() override { repaint_ = true; }
    bool repaint_requested() const { return repaint_; }

private:
    double now_ = 0;
    bool repaint_ = false;
};

}  // namespace folionix::ui::canvas
