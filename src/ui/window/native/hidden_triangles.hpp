#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <imgui.h>

#include "ui/window/native/opaque_images.hpp"

namespace folionix::ui {

// Drops from a frame's draw data the triangles that later opaque rectangles hide entirely, and
// cuts a large opaque rectangle that they hide in part down to the pieces that show. The
// toolkit paints every window, region and panel background under the ones nested in it, so a
// frame fills the window's pixels five to six times over; a software renderer pays for each
// fill. A rectangle is opaque when it is one solid colour of full alpha on the atlas's white
// pixel, or an opaque image drawn at full alpha; what such a rectangle covers never shows, so
// the picture stays the same to the pixel.
class HiddenTriangles {
  public:
    // Turns each hidden triangle into one of no area (its indices all equal), leaving every count
    // and offset as it was. Pixels and clipping are taken as the OpenGL back ends take them.
    // Frames with a drawing callback are left alone. Returns how many triangles were dropped.
    // Images of `opaque_textures` (every pixel of full alpha) hide what is under them too.
    std::size_t drop(ImDrawData& draw, ImTextureID solid_texture, ImVec2 white_uv,
                     const OpaqueImages& opaque_textures = {});

  private:
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels [x0, x1) x [y0, y1), rows from the top
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };
    // A partly hidden rectangle's showing pixels as a few whole-pixel boxes, or false when they
    // do not make a few or save little.
    struct Cut {
        int list = 0, command = 0;
        unsigned at = 0;    // the rectangle's first index in its list
        ImDrawVert corner;  // its colour and texture place
        std::vector<Box> pieces;
    };
    bool covered(const Box& box) const;
    void cover(const Box& box);
    int next_pixel(int y, int from, int to, bool hidden) const;
    bool showing_pieces(const Box& area, std::vector<Box>& pieces) const;
    void apply_cuts(ImDrawData& draw);

    int width_ = 0, height_ = 0, words_ = 0;
    std::vector<std::uint64_t> bits_;  // one bit a pixel: hidden under what is drawn later
    std::vector<Cut> cuts_;
};

}  // namespace folionix::ui
