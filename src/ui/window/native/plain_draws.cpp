/*
 * Rewrites a frame's command lists in place so that large opaque rectangles are drawn without
 * blending; vertices and indices stay as they are. Each command's triangles are first given a
 * mode, then cut into runs of equal mode, in their old order, since later triangles may cover
 * earlier ones. The mode last set carries over from command to command and from list to list, so
 * the lists must be drawn in sequence with each callback carried out.
 */
#include "ui/window/native/plain_draws.hpp"

#include <cmath>
#include <vector>

#include "ui/window/native/draw_rectangles.hpp"

namespace folionix::ui {

namespace {

// Below this many pixels a rectangle is drawn with its neighbours as they are: a run of its own
// costs a draw call and two state changes, more than blending so few pixels.
constexpr float least_plain_pixels = 64 * 64;

bool whole_number(float v) {
    return std::floor(v) == v;
}

struct PixelPlace {
    ImVec2 offset, scale;
    ImVec2 operator()(ImVec2 p) const {
        return ImVec2((p.x - offset.x) * scale.x, (p.y - offset.y) * scale.y);
    }
};

// Each pixel of the rectangle pair takes the centre of one texel of an image of `size`: its
// corners lie on whole pixels and whole texels, one texel a pixel in the same direction.
bool one_texel_a_pixel(const ImDrawIdx* i, const ImDrawVert* v, ImVec2 size,
                       const PixelPlace& to_pixels) {
    const ImVec2 p0 = to_pixels(v[i[0]].pos);
    const ImVec2 t0(v[i[0]].uv.x * size.x, v[i[0]].uv.y * size.y);
    // Indices 0, 1, 2 and 5 are the pair's four corners. A 100 by 50 image at pixel (10, 20) has
    // its far corner at (110, 70) and texel (100, 50): both differences are 100 and 50, so it
    // passes. Mirrored or scaled images differ here. The comparison is exact; a near miss merely
    // keeps the filtering.
    for (const ImDrawIdx k : {i[0], i[1], i[2], i[5]}) {
        const ImVec2 p = to_pixels(v[k].pos);
        const ImVec2 t(v[k].uv.x * size.x, v[k].uv.y * size.y);
        if (!whole_number(p.x) || !whole_number(p.y) || !whole_number(t.x) || !whole_number(t.y) ||
            t.x - t0.x != p.x - p0.x || t.y - t0.y != p.y - p0.y)
            return false;
    }
    return true;
}

// Draws nothing, as its ElemCount stays 0; the mode travels as a number in the callback's data
// pointer, where draw_mode_of reads it.
ImDrawCmd mode_command(const ImDrawCmd& at, DrawMode mode, ImDrawCallback set_mode) {
    ImDrawCmd command;
    command.ClipRect = at.ClipRect;
    command.TextureId = at.TextureId;
    command.VtxOffset = at.VtxOffset;
    command.IdxOffset = at.IdxOffset;
    command.UserCallback = set_mode;
    command.UserCallbackData = reinterpret_cast<void*>(static_cast<std::uintptr_t>(mode));
    return command;
}

}  // namespace

std::size_t split_plain_draws(ImDrawData& draw, ImTextureID solid_texture, ImVec2 white_uv,
                              const OpaqueImages& images, ImDrawCallback set_mode) {
    // Looks through the whole frame before changing anything, so a callback in a late list does
    // not leave the earlier ones split.
    for (int n = 0; n < draw.CmdListsCount; ++n) {
        for (const ImDrawCmd& command : draw.CmdLists[n]->CmdBuffer) {
            if (command.UserCallback != nullptr)
                return 0;
        }
    }
    const PixelPlace to_pixels{draw.DisplayPos, draw.FramebufferScale};
    std::size_t plain = 0;
    DrawMode current = DrawMode::Blended;
    std::vector<DrawMode> modes;
    ImVector<ImDrawCmd> split;
    for (int n = 0; n < draw.CmdListsCount; ++n) {
        ImDrawList& list = *draw.CmdLists[n];
        split.resize(0);
        for (const ImDrawCmd& command : list.CmdBuffer) {
            const ImDrawIdx* indices = list.IdxBuffer.Data + command.IdxOffset;
            const ImDrawVert* vertices = list.VtxBuffer.Data + command.VtxOffset;
            const auto image = images.find(reinterpret_cast<std::uintptr_t>(command.TextureId));
            const bool solid = command.TextureId == solid_texture;
            const unsigned triangles = command.ElemCount / 3;
            modes.assign(triangles, DrawMode::Blended);
            // A triangle of no area draws nothing: it joins whatever run it is in.
            std::vector<bool> empty(triangles, false);
            for (unsigned t = 0; t < triangles; ++t) {
                const ImDrawIdx* triangle = indices + 3 * t;
                empty[t] = triangle[0] == triangle[1] && triangle[1] == triangle[2];
                RectBounds rect{};
                // A rectangle takes two triangles, so the last one cannot begin a pair, and the
                // test keeps the pair's indices within the command.
                if (empty[t] || t + 1 >= triangles || !rectangle_pair(triangle, vertices, rect))
                    continue;
                const ImVec2 lo = to_pixels(ImVec2(rect.x0, rect.y0));
                const ImVec2 hi = to_pixels(ImVec2(rect.x1, rect.y1));
                // Written as a negated >= so that an area that is not a number stays Blended too.
                // 64 by 64 pixels qualify, 100 by 40 do not.
                if (!((hi.x - lo.x) * (hi.y - lo.y) >= least_plain_pixels))
                    continue;
                DrawMode mode = DrawMode::Blended;
                if (solid && opaque_solid(triangle, vertices, white_uv)) {
                    mode = DrawMode::Copied;
                } else if (image != images.end() && opaque_colour(triangle, vertices)) {
                    mode = one_texel_a_pixel(triangle, vertices, image->second, to_pixels)
                               ? DrawMode::Copied
                               : DrawMode::Opaque;
                }
                modes[t] = modes[t + 1] = mode;
                // Steps over the pair's second triangle, whose mode is already set.
                ++t;
            }
            unsigned start = 0;
            // Emits the triangles from `start` up to `end`, with a mode command first if the mode
            // changes. Ten triangles, of which 4 and 5 are Copied, become 12 indices at offset 0,
            // a switch to Copied, 6 at 12, a switch to Blended and 12 at 18; `plain` grows by 2.
            const auto close_run = [&](unsigned end, DrawMode mode) {
                if (end == start)
                    return;
                if (mode != current) {
                    split.push_back(mode_command(command, mode, set_mode));
                    current = mode;
                }
                ImDrawCmd run = command;
                run.IdxOffset = command.IdxOffset + 3 * start;
                run.ElemCount = 3 * (end - start);
                split.push_back(run);
                if (mode != DrawMode::Blended)
                    plain += end - start;
                start = end;
            };
            // Kept as it is: there is no first triangle for the lines below to look at.
            if (triangles == 0) {
                split.push_back(command);
                continue;
            }
            // A leading triangle of no area takes the mode already set, so it causes no switch by
            // itself.
            DrawMode run_mode = empty[0] ? current : modes[0];
            for (unsigned t = 0; t < triangles; ++t) {
                if (empty[t] || modes[t] == run_mode)
                    continue;
                close_run(t, run_mode);
                run_mode = modes[t];
            }
            close_run(triangles, run_mode);
        }
        if (n == draw.CmdListsCount - 1 && current != DrawMode::Blended && !split.empty())
            split.push_back(mode_command(split.back(), DrawMode::Blended, set_mode));
        // `split` gets the old commands in exchange, and its memory serves the next list.
        list.CmdBuffer.swap(split);
    }
    return plain;
}

}  // namespace folionix::ui
