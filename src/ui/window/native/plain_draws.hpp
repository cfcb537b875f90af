#pragma once

#include <cstddef>
#include <cstdint>

#include <imgui.h>

#include "ui/window/native/opaque_images.hpp"

namespace folionix::ui {

// How a run of a frame's triangles is to be drawn.
enum class DrawMode : std::uint8_t {
    Blended,  // the toolkit's own state: blending over what is under, filtered textures
    Opaque,   // blending off, filtered textures
    Copied,   // blending off, one texel a pixel taken as it is (no filtering)
};

// The mode a set-mode callback that split_plain_draws put into the draw data asks for.
inline DrawMode draw_mode_of(const ImDrawCmd& callback) {
    return static_cast<DrawMode>(reinterpret_cast<std::uintptr_t>(callback.UserCallbackData));
}

// Splits a frame's draw commands so that opaque rectangles are drawn with neither blending nor,
// where each pixel takes one whole texel, texture filtering: a software rasteriser pays for both
// on every pixel, and an opaque rectangle's pixels come out the same without them. A rectangle
// of one colour of full alpha on the atlas's white pixel is drawn Copied; an image of `images`
// at full alpha is drawn Copied when it lies on whole pixels at exactly its texel size, else
// Opaque. Each run of rectangles of one mode becomes a command of its own, preceded by a command
// whose callback is `set_mode` (the mode in its UserCallbackData, see draw_mode_of); the frame
// ends in the Blended mode. Frames with callbacks of their own are left alone. Returns how many
// triangles are drawn without blending.
std::size_t split_plain_draws(ImDrawData& draw, ImTextureID solid_texture, ImVec2 white_uv,
                              const OpaqueImages& images, ImDrawCallback set_mode);

}  // namespace folionix::ui
