#pragma once

#include <imgui.h>

#include <cmath>

#include "ui/window/overlays/editor_fonts.hpp"

namespace folionix::ui::canvas {

// The pixels a draw list's glyphs land on: its clip rectangle, the window's pixels a unit and its
// viewport's place.
struct PixelGrid {
    ImVec2 clip_min, clip_max;
    ImVec2 scale{1, 1};
    ImVec2 origin{0, 0};

    static PixelGrid of(const ImDrawList& list) {
        return {list.GetClipRectMin(), list.GetClipRectMax(), ImGui::GetIO().DisplayFramebufferScale,
                ImGui::GetMainViewport()->Pos};
    }
    bool operator==(const PixelGrid& o) const {
        const auto same = [](ImVec2 a, ImVec2 b) { return a.x == b.x && a.y == b.y; };
        return same(clip_min, o.clip_min) && same(clip_max, o.clip_max) && same(scale, o.scale) &&
               same(origin, o.origin);
    }
};

// Whether a glyph's box, drawn without multisampling, fills no pixel: it lies outside the clip
// rectangle, or between the pixel centres (a pixel is filled where its centre lies inside). A
// wide page seen whole sets letters of half a pixel, most of which fill none; handing them to
// the renderer would cost the frame, the comparison with the shown picture and the software
// renderer each four vertices a glyph. A slanted glyph is never taken for one inside the clip.
inline bool fills_no_pixel(const EditorFonts::GlyphQuad& quad, const PixelGrid& grid) {
    if (quad.max.x < grid.clip_min.x || quad.min.x > grid.clip_max.x ||
        quad.max.y < grid.clip_min.y || quad.min.y > grid.clip_max.y)
        return true;
    if (!std::isnan(quad.slant_baseline)) return false;
    // No centre (half a pixel past each whole one) from `from` to `to`, with a margin for the
    // renderer's rounding of vertices to its grid of sub-pixels.
    const auto between_centres = [](float from, float to, float scale) {
        constexpr float margin = 1.0f / 32;
        return std::floor(to * scale - 0.5f + margin) < std::ceil(from * scale - 0.5f - margin);
    };
    return between_centres(quad.min.x - grid.origin.x, quad.max.x - grid.origin.x, grid.scale.x) ||
           between_centres(quad.min.y - grid.origin.y, quad.max.y - grid.origin.y, grid.scale.y);
}

}  // namespace folionix::ui::canvas
