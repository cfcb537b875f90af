/*
 * Builds a miniature window as a flat list of rectangles and circles, then paints such a list at a
 * given screen position. The shapes depend on the width and the palette passed in, so a card can
 * show a theme other than the one in use. List order is depth order: a later shape covers an
 * earlier one, so a push moved up or down changes the picture.
 */
#include "ui/theme/theme_preview.hpp"

#include <imgui.h>

#include <cmath>

namespace folionix::ui::theme {

namespace {

// The page's colours are fixed instead of coming from the palette, so the paper and its text look
// alike in both themes.
constexpr Color page_white = rgb(0xffffff);
constexpr Color page_title = rgb(0x303030);
constexpr Color page_line = rgb(0x606060);

PreviewShape box(float x0, float y0, float x1, float y1, float radius, Color fill) {
    return {PreviewShape::Kind::Rect, x0, y0, x1, y1, radius, fill, std::nullopt, 0};
}

}  // namespace

std::vector<PreviewShape> preview_shapes(float width, const Palette& p) {
    const float w = width;
    const float h = preview_height;
    std::vector<PreviewShape> s;
    // The code below pushes 37 shapes, so the list does not reallocate while it grows.
    s.reserve(48);
    s.push_back(box(0, 0, w, h, 3, p.panel_bg));
    // Title strip with the active tab and a window button.
    s.push_back(box(0, 0, w, 12, 0, p.chrome_bg));
    // The tab has the panel colour and ends at y 12, where the toolbar starts in the same colour,
    // so the two run together.
    s.push_back(box(6, 3, 42, 12, 2, p.panel_bg));
    s.push_back(box(9, 6, 29, 8, 1, p.text));
    s.push_back({PreviewShape::Kind::Circle, w - 7, 6, 0, 0, 2.5f, p.icon, std::nullopt, 0});
    // Toolbar: the first button is the chosen tool.
    s.push_back(box(0, 12, w, 24, 0, p.panel_bg));
    for (int i = 0; i < 8; ++i) {
        // Buttons are 5 wide at a step of 9: the first covers 8 to 13, the eighth 71 to 76.
        const float x = 8.0f + 9.0f * static_cast<float>(i);
        s.push_back(box(x, 15.5f, x + 5, 20.5f, 1, i == 0 ? p.accent : p.icon));
    }
    // Left panel with three page thumbnails, the second one selected.
    const float left = std::round(w * 0.16f);
    // The left panel takes 16 % of the width, rounded to whole units: 32 for a width of 200, with
    // the thumbnails from 8 to 24.
    s.push_back(box(0, 25, left, h, 0, p.panel_bg));
    for (int i = 0; i < 3; ++i) {
        const float x0 = left * 0.25f, x1 = left * 0.75f;
        const float y0 = 31.0f + 26.0f * static_cast<float>(i), y1 = y0 + 20;
        // Pushed before its thumbnail and 2 larger on each side, so that it remains visible as a
        // rim around it.
        if (i == 1)
            s.push_back(box(x0 - 2, y0 - 2, x1 + 2, y1 + 2, 2, p.selection_bg));
        PreviewShape thumb = box(x0, y0, x1, y1, 1, page_white);
        thumb.outline = p.border;
        thumb.outline_width = 0.5f;
        s.push_back(thumb);
    }
    // Right panel: a heading and four lines of text.
    const float right = std::round(w * 0.22f);
    const float rx = w - right + 5;
    s.push_back(box(w - right, 25, w, h, 0, p.panel_bg));
    s.push_back(box(rx, 30, rx + right * 0.5f, 32.5f, 1, p.text));
    for (int i = 0; i < 4; ++i) {
        const float y = 39.0f + 8.0f * static_cast<float>(i);
        s.push_back(box(rx, y, rx + right * 0.7f, y + 2, 1, p.text_secondary));
    }
    // Page area with one page on its shadow.
    const float area_x0 = left, area_x1 = w - right, area_y0 = 25;
    s.push_back(box(area_x0, area_y0, area_x1, h, 0, p.canvas_bg));
    // The page's size follows from the height alone: 118 - 25 - 10 gives 83 high and 63.91 wide,
    // whatever the preview's width. Centring leaves 5 above and below, so the page starts at y 30.
    const float page_h = (h - area_y0) - 10;
    const float page_w = page_h * 0.77f;
    const float px = (area_x0 + area_x1 - page_w) / 2;
    const float py = (area_y0 + h - page_h) / 2;
    // Offset by 1 and pushed before the page, so a thin edge shows at the right and bottom.
    s.push_back(box(px + 1, py + 1, px + page_w + 1, py + page_h + 1, 1, p.shadow));
    s.push_back(box(px, py, px + page_w, py + page_h, 1, page_white));
    s.push_back(box(px + 6, py + 7, px + 6 + page_w / 2, py + 10, 1, page_title));
    for (int i = 0; i < 8; ++i) {
        const float y = py + 15.0f + 6.0f * static_cast<float>(i);
        // The fourth and eighth lines stop short, like the ends of two paragraphs.
        const float end = (i == 3 || i == 7) ? 0.45f : 0.8f;
        s.push_back(box(px + 6, y, px + page_w * end, y + 1.5f, 1, page_line));
    }
    return s;
}

void paint_preview_shapes(ImDrawList& list, float x, float y,
                          const std::vector<PreviewShape>& shapes) {
    for (const PreviewShape& s : shapes) {
        // A circle uses its centre, radius and fill; its second corner and outline are ignored.
        if (s.kind == PreviewShape::Kind::Circle) {
            list.AddCircleFilled(ImVec2(x + s.x0, y + s.y0), s.radius, packed(s.fill));
            continue;
        }
        const ImVec2 a(x + s.x0, y + s.y0), b(x + s.x1, y + s.y1);
        list.AddRectFilled(a, b, packed(s.fill), s.radius);
        // Drawn after the fill, which would otherwise cover the inner part of the outline.
        if (s.outline)
            list.AddRect(a, b, packed(*s.outline), s.radius, 0, s.outline_width);
    }
}

}  // namespace folionix::ui::theme
