#pragma once

#include <algorithm>

#include <imgui.h>

namespace folionix::ui {

// A rectangle's bounds in the draw data's coordinates.
struct RectBounds {
    float x0, y0, x1, y1;
};

// Triangles t and t + 1 (indices i[0..5]) drawn the way the toolkit draws a rectangle: corners
// a, b, c, d in turn around it, as (a, b, c) and (a, c, d).
inline bool rectangle_pair(const ImDrawIdx* i, const ImDrawVert* v, RectBounds& rect) {
    if (i[3] != i[0] || i[4] != i[2])
        return false;
    const ImVec2 a = v[i[0]].pos, b = v[i[1]].pos, c = v[i[2]].pos, d = v[i[5]].pos;
    const bool across = a.y == b.y && b.x == c.x && c.y == d.y && d.x == a.x;
    const bool down = a.x == b.x && b.y == c.y && c.x == d.x && d.y == a.y;
    if (!across && !down)
        return false;
    rect = {std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)};
    return true;
}

// The same colour of full alpha at the four corners of a rectangle pair.
inline bool opaque_colour(const ImDrawIdx* i, const ImDrawVert* v) {
    const ImU32 colour = v[i[0]].col;
    if (((colour >> IM_COL32_A_SHIFT) & 0xff) != 0xff)
        return false;
    return v[i[1]].col == colour && v[i[2]].col == colour && v[i[5]].col == colour;
}

// One colour of full alpha on the white pixel: nothing under it shows through.
inline bool opaque_solid(const ImDrawIdx* i, const ImDrawVert* v, ImVec2 white_uv) {
    if (!opaque_colour(i, v))
        return false;
    for (const ImDrawIdx k : {i[0], i[1], i[2], i[5]}) {
        if (v[k].uv.x != white_uv.x || v[k].uv.y != white_uv.y)
            return false;
    }
    return true;
}

}  // namespace folionix::ui
