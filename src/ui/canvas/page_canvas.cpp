/*
 * Draws the document's pages for one frame and gathers what the frame asks for in a CanvasOutput.
 * page_canvas places the shown pages on the screen, skips those beyond the draw margin and hands
 * the rest to draw_page, which stacks shadow, sheet, image or error, tiles, outline, marks and
 * tools from back to front. Images and page texts come from the maps in DocumentTab; images still
 * needed go out as wishes, so nothing is rendered here. Boxes in page space are divided by the
 * shown size and pass through page_texture_quad, which makes them follow the view's rotation. The
 * current page is chosen last, from what the loop saw.
 */
#include "ui/canvas/page_canvas.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/canvas/canvas_colour.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/page_images.hpp"
#include "ui/canvas/page_tools_editing.hpp"
#include "ui/canvas/selected_text.hpp"
#include "ui/canvas/tools/text_select.hpp"
#include "ui/theme/interface_fonts.hpp"

namespace folionix::ui::canvas {

namespace {

// A constant, not one of the frame's colours, so the sheet stays white whatever colours the frame
// brings.
constexpr ImU32 sheet_colour = IM_COL32(255, 255, 255, 255);
constexpr ImU32 failed_sheet_colour = IM_COL32(0xfb, 0xf4, 0xf4, 255);
constexpr ImU32 failed_mark_colour = IM_COL32(0xc8, 0x3a, 0x3a, 255);
// The same red as failed_mark_colour in the form the icon painter takes; the two change together.
constexpr Rgba failed_mark_rgba{0xc8, 0x3a, 0x3a, 255};
constexpr ImU32 failed_text_colour = IM_COL32(0x6a, 0x2a, 0x2a, 255);
constexpr float shadow_offset = 3;
constexpr float shadow_blur = 14;

// Rounds to the nearest device pixel: at 1.5 pixels per point, 10.4 becomes round(15.6) / 1.5,
// about 10.67. `ppp` must be above zero; page_canvas puts 1 in place of anything else.
float snap(float v, float ppp) {
    return std::round(v * ppp) / ppp;
}

// The comparisons include equality, so rectangles that only share an edge meet too, with an
// overlap of zero.
bool meets(const ScreenRect& a, const ScreenRect& b) {
    return a.max.y >= b.min.y && a.min.y <= b.max.y && a.max.x >= b.min.x && a.min.x <= b.max.x;
}

ScreenRect grown(const ScreenRect& r, float by) {
    return {{r.min.x - by, r.min.y - by}, {r.max.x + by, r.max.y + by}};
}

ImVec2 im(ScreenPoint p) {
    return {p.x, p.y};
}

// A missing texture, or one whose id is 0, draws nothing, so callers may pass what their map
// holds. Positions and uvs are paired by index and must list the corners in the same order.
void paint(ImDrawList* draw, const TextureRef& texture, const TexturedQuad& quad) {
    if (!texture || texture->id == 0) return;
    draw->AddImageQuad(reinterpret_cast<ImTextureID>(texture->id), im(quad.positions[0]),
                       im(quad.positions[1]), im(quad.positions[2]), im(quad.positions[3]),
                       im(quad.uvs[0]), im(quad.uvs[1]), im(quad.uvs[2]), im(quad.uvs[3]));
}

// A soft shadow from a few translucent layers: the toolkit has no blurred shapes. The page covers
// all but the shadow's edges, so the layers are drawn only in the four bands around it (reaching
// a pixel under the page, on whole pixels so the bands neither overlap nor leave a seam): filling
// the page three times more cost software rasterisers a few milliseconds a frame.
void shadow(ImDrawList* draw, const ScreenRect& r, ImU32 colour) {
    const ImU32 alpha = (colour >> IM_COL32_A_SHIFT) & 0xff;
    constexpr int layers = 3;
    // For layers 1, 2 and 3 this gives 14 * i / 6, about 2.3, 4.7 and 7 points; `reach` is the
    // widest of them, and the bands below are sized from it.
    const auto layer_spread = [](int i) { return shadow_blur * static_cast<float>(i) / (layers * 2); };
    const float reach = layer_spread(layers);
    // The widest layer rises by only half its spread and is moved down by the offset: it starts 3
    // - 3.5 = -0.5 from the sheet's top but ends 3 + 7 = 10 below its bottom. These edges must
    // enclose what AddRectFilled draws further down, or the clip would cut the shadow.
    const ImVec2 outer_min(std::floor(r.min.x - reach), std::floor(r.min.y + shadow_offset - reach / 2));
    const ImVec2 outer_max(std::ceil(r.max.x + reach), std::ceil(r.max.y + shadow_offset + reach));
    const ImVec2 inner_min(std::floor(r.min.x) + 1, std::floor(r.min.y) + 1);
    const ImVec2 inner_max(std::ceil(r.max.x) - 1, std::ceil(r.max.y) - 1);
    // Top and bottom bands take the full width and the side bands only the height between them, so
    // each corner belongs to one band and is not darkened twice.
    const std::array<std::pair<ImVec2, ImVec2>, 4> bands{{
        {outer_min, {outer_max.x, inner_min.y}},
        {{outer_min.x, inner_max.y}, outer_max},
        {{outer_min.x, inner_min.y}, {inner_min.x, inner_max.y}},
        {{inner_max.x, inner_min.y}, {outer_max.x, inner_max.y}},
    }};
    for (const auto& [min, max] : bands) {
        // A sheet from y 10 to 12 has both inner edges at 11, which leaves its side bands no
        // height.
        if (min.x >= max.x || min.y >= max.y) continue;
        // `true` intersects the band with the clip already in force, so the shadow stays inside
        // the window. The pop after the layers must match this push, or later drawing would stay
        // clipped to the band.
        draw->PushClipRect(min, max, true);
        // The layers overlap, so the shadow is darkest next to the sheet, where all three lie, and
        // fades where only the widest reaches.
        for (int i = layers; i >= 1; --i) {
            const float spread = layer_spread(i);
            // Each layer takes a quarter of the colour's alpha in whole numbers: 40 gives 10 a
            // layer. The colour channels are kept as they are.
            const ImU32 a = alpha / (layers + 1);
            const ImU32 c = (colour & ~IM_COL32_A_MASK) | (a << IM_COL32_A_SHIFT);
            draw->AddRectFilled(ImVec2(r.min.x - spread, r.min.y + shadow_offset - spread / 2),
                                ImVec2(r.max.x + spread, r.max.y + shadow_offset + spread), c,
                                spread);
        }
        draw->PopClipRect();
    }
}

// `centre.x` is the middle of the lines, but `centre.y` is the top of the first one. A line too
// long for `wrap` is centred as a block, with its rows starting at the same left edge.
void centred_text(ImDrawList* draw, ImFont* font, float size, ImVec2 centre, ImU32 colour,
                  const std::string& text, float wrap) {
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap, text.c_str());
    // Each line is centred by itself.
    float y = centre.y;
    std::size_t start = 0;
    // `<=` lets an empty text, or the empty line after a final line break, have its turn. For
    // "A\n" the starts are 0 and 2, then 3 ends the loop; `start` passes the size because `end` is
    // the size on the last line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        const ImVec2 line_size = font->CalcTextSizeA(size, FLT_MAX, wrap, line.c_str());
        draw->AddText(font, size, ImVec2(centre.x - line_size.x / 2, y), colour, line.c_str(),
                      nullptr, wrap);
        // A wrapped line moves the next one down by its full height, and an empty line still takes
        // the font size.
        y += std::max(line_size.y, size);
        start = end + 1;
    }
    (void)extent;
}

// The warning mark over a failed page: the interface's alert icon where the frame can paint
// icons, else a plain triangle with its "!" so the page still says something went wrong.
void failed_mark(ImDrawList* draw, const PageToolContext* tools, ImVec2 c) {
    // `paint_icon` is tested apart from `tools`, as a frame may have tools and no icon painter.
    if (tools != nullptr && tools->paint_icon) {
        const ScreenRect box{{c.x - 14, c.y - 14}, {c.x + 14, c.y + 14}};
        const ScreenRect icon{{box.min.x + 1, box.min.y + 1}, {box.max.x - 1, box.max.y - 1}};
        tools->paint_icon(draw, icon, "triangle-alert", failed_mark_rgba);
        return;
    }
    draw->AddTriangleFilled(ImVec2(c.x, c.y - 12), ImVec2(c.x + 13, c.y + 11),
                            ImVec2(c.x - 13, c.y + 11), failed_mark_colour);
    ImFont* bold = theme::font(theme::FontFamily::Semibold, 13);
    draw->AddText(bold, 13, ImVec2(c.x - bold->CalcTextSizeA(13, FLT_MAX, 0, "!").x / 2, c.y - 5),
                  IM_COL32_WHITE, "!");
}

void failed_page(ImDrawList* draw, const PageToolContext* tools, const ScreenRect& r,
                 const std::string& message) {
    draw->AddRectFilled(im(r.min), im(r.max), failed_sheet_colour);
    failed_mark(draw, tools, ImVec2(r.centre().x, r.centre().y - 26));
    // The line break in the translated text makes centred_text place the sentence and the error
    // message as separate lines.
    const std::string text = i18n::fill_placeholders(
        i18n::tr("This page couldn't be displayed.\n{e}"), {{"e", message}});
    ImFont* font = theme::font(theme::FontFamily::Proportional, 12.5f);
    // The wrap leaves 20 points free at either side until the sheet is narrower than 120 points;
    // from there it stays at 80, so the message is not broken into a column of single letters.
    centred_text(draw, font, 12.5f, ImVec2(r.centre().x, r.centre().y), failed_text_colour, text,
                 std::max(r.width() - 40, 80.0f));
}

// One page's geometry for one frame, built in page_canvas. `rect` is in screen points and already
// snapped, while `width` and `height` are the page's own size, from which pixel sizes are worked
// out together with a scale.
struct PageDraw {
    std::uint64_t page = 0;
    ScreenRect rect;
    PagePlacement placement;
    float width = 1;   // displayed size in points
    float height = 1;
    bool visible = false;
};

// The tiles of a capped page in view: fallbacks of other scales first, nearest scale on top,
// then the display scale's tiles as they arrive.
void draw_tiles(ImDrawList* draw, DocumentTab& tab, const CanvasFrame& frame, const PageDraw& p,
                CanvasOutput& out) {
    const float scale = frame.display_scale;
    const PixelSize pixels = pixel_size(p.width, p.height, scale);
    const std::uint32_t size = tile_size(scale, pixels, frame.max_texture_side);
    const std::uint64_t key = render_key_for(scale);

    // The visible part of the page in fractions of the unrotated page.
    const ScreenRect cut{{std::max(p.rect.min.x, frame.visible.min.x),
                          std::max(p.rect.min.y, frame.visible.min.y)},
                         {std::min(p.rect.max.x, frame.visible.max.x),
                          std::min(p.rect.max.y, frame.visible.max.y)}};
    const ScreenPoint a = p.placement.screen_to_shown_page(cut.min);
    const ScreenPoint b = p.placement.screen_to_shown_page(cut.max);
    // On a turned view the top-left corner of the screen cut can be another corner of the page, so
    // each axis is put in order by min and max. The clamp takes off what snapping and rounding
    // push past the page's edge.
    const float fx0 = std::clamp(std::min(a.x, b.x) / p.placement.shown_width, 0.0f, 1.0f);
    const float fx1 = std::clamp(std::max(a.x, b.x) / p.placement.shown_width, 0.0f, 1.0f);
    const float fy0 = std::clamp(std::min(a.y, b.y) / p.placement.shown_height, 0.0f, 1.0f);
    const float fy1 = std::clamp(std::max(a.y, b.y) / p.placement.shown_height, 0.0f, 1.0f);
    // Rounded outwards, so a pixel that is only partly in view is covered: fractions 0.2504 and
    // 0.7504 of 1000 pixels give 250 to 751.
    const PixelRange range{static_cast<std::uint32_t>(std::floor(fx0 * pixels.width)),
                           static_cast<std::uint32_t>(std::floor(fy0 * pixels.height)),
                           static_cast<std::uint32_t>(std::ceil(fx1 * pixels.width)),
                           static_cast<std::uint32_t>(std::ceil(fy1 * pixels.height))};

    // `texture` points into tab.tile_renders, so that map must not change until the fallbacks are
    // painted. `part` holds left, top, right and bottom as fractions of the page, which lets tiles
    // of different scales share one placement.
    struct Fallback {
        const TextureRef* texture;
        std::array<float, 4> part;
        double distance;
    };
    std::vector<Fallback> fallbacks;
    for (const auto& [tile_key, texture] : tab.tile_renders) {
        // Tiles of the display scale are left to the loop over the wishes, which paints them last.
        if (tile_key.page != p.page || tile_key.key == key || !texture) continue;
        // The key holds the scale in steps of 1/65536: 98304 is a scale of 1.5. A key of 0 is
        // skipped next, as it gives neither a page size to divide by nor a logarithm.
        const float s = static_cast<float>(static_cast<double>(tile_key.key) / 65536.0);
        if (!(s > 0)) continue;
        const PixelSize at = pixel_size(p.width, p.height, s);
        // A tile's column and row count in the grid of its own scale, so that scale's tile size is
        // worked out again; with a side of 512, column 2 starts at pixel 1024. The right and
        // bottom edges come from the texture itself, since tiles at the page's edge can be
        // smaller.
        const std::uint32_t side = tile_size(s, at, frame.max_texture_side);
        const float x = static_cast<float>(tile_key.column) * side;
        const float y = static_cast<float>(tile_key.row) * side;
        // The distance is the logarithm of the ratio of scales, so half and double the display
        // scale are equally far, both about 0.69.
        fallbacks.push_back({&texture,
                             {x / at.width, y / at.height, (x + texture->width) / at.width,
                              (y + texture->height) / at.height},
                             std::abs(std::log(static_cast<double>(s) / scale))});
    }
    // Farthest first, so the nearest scale is painted last and covers the others; the stable sort
    // keeps equally distant tiles in the map's order from frame to frame.
    std::ranges::stable_sort(fallbacks, std::greater<>{}, &Fallback::distance);
    for (const Fallback& f : fallbacks) paint(draw, *f.texture, page_texture_quad(p.placement, f.part));

    // Each tile in the range is wished for, held or not; a held one is also painted here. The
    // reference is not const because the wish is moved into `out` at the end of the step.
    for (RenderWish& wish : tile_wishes(p.page, scale, pixels, size, range)) {
        const TileRequest& t = *wish.tile;
        const auto held = tab.tile_renders.find({p.page, key, t.column, t.row});
        if (held != tab.tile_renders.end()) {
            const float x = static_cast<float>(t.column) * size;
            const float y = static_cast<float>(t.row) * size;
            paint(draw, held->second,
                  page_texture_quad(p.placement,
                                    {x / pixels.width, y / pixels.height, (x + t.width) / pixels.width,
                                     (y + t.height) / pixels.height}));
        }
        // `t` refers into the wish, so the move comes after its last use.
        out.wishes.push_back(std::move(wish));
    }
}

// A box in page space (points from the shown page's top-left corner) filled on the screen.
void fill_page_box(ImDrawList* draw, const PageDraw& p, const render::Box& box, ImU32 fill) {
    // Points become fractions of the page: x 153 on a page 612 wide is 0.25. The result is a quad
    // and not a rectangle, so the corners go where the placement turns them.
    const TexturedQuad q = page_texture_quad(
        p.placement, {box.x0 / p.placement.shown_width, box.y0 / p.placement.shown_height,
                      box.x1 / p.placement.shown_width, box.y1 / p.placement.shown_height});
    draw->AddQuadFilled(im(q.positions[0]), im(q.positions[1]), im(q.positions[2]),
                        im(q.positions[3]), fill);
}

// A box in page space on the screen, corners in order: the view turns pages by quarter turns,
// so the box stays a rectangle.
ScreenRect page_box_on_screen(const PageDraw& p, const render::Box& box) {
    const TexturedQuad q = page_texture_quad(
        p.placement, {box.x0 / p.placement.shown_width, box.y0 / p.placement.shown_height,
                      box.x1 / p.placement.shown_width, box.y1 / p.placement.shown_height});
    // Starts from one corner and grows over all of them, since on a turned page the first corner
    // need not be the top-left one on the screen.
    ScreenRect r{q.positions[0], q.positions[0]};
    for (const ScreenPoint& c : q.positions) {
        r.min = {std::min(r.min.x, c.x), std::min(r.min.y, c.y)};
        r.max = {std::max(r.max.x, c.x), std::max(r.max.y, c.y)};
    }
    return r;
}

void fill_rounded(ImDrawList* draw, const ScreenRect& r, Rgba premultiplied, float radius) {
    draw->AddRectFilled(im(r.min), im(r.max), im_colour(premultiplied), radius);
}

// The find hits on the page, the current one stronger, each a pixel wider than its text.
void draw_find_hits(ImDrawList* draw, const DocumentTab& tab, const PageDraw& p) {
    if (!tab.find || tab.find->hits.empty()) return;
    const auto text = tab.page_texts.find(p.page);
    // Hits are stored as ranges of the page's text, so they can't be placed until that text is
    // there.
    if (text == tab.page_texts.end() || !text->second) return;
    const auto& hits = tab.find->hits;
    // The search and the loop's early end both rely on the hits being sorted by page; a hit out of
    // order could be left undrawn.
    const auto first = std::ranges::lower_bound(hits, p.page, {}, &FindHit::page);
    for (auto hit = first; hit != hits.end() && hit->page == p.page; ++hit) {
        // `current` is an index into the hits of the whole document, so the place is counted from
        // the start of the list: if this page's first hit is number 7, its third is number 9.
        const bool current =
            tab.find->current && static_cast<std::size_t>(hit - hits.begin()) == *tab.find->current;
        const Rgba fill = current ? Rgba{110, 60, 0, 110} : Rgba{90, 76, 0, 90};
        for (const render::Box& box : text->second->range_rects(hit->first, hit->end)) {
            const ScreenRect r = page_box_on_screen(p, box);
            fill_rounded(draw, {{r.min.x - 1, r.min.y - 1}, {r.max.x + 1, r.max.y + 1}}, fill, 2);
        }
    }
}

// A comparison's marks: the text stays readable under a light fill inside a full-colour edge.
void draw_compare_highlights(ImDrawList* draw, const DocumentTab& tab, const PageDraw& p) {
    for (const CompareHighlight& mark : tab.compare_highlights) {
        if (mark.page != p.page) continue;
        // The mark's own alpha is dropped: the edge gets 255 and the fill 60, about a quarter.
        // With 0x0000ff the edge is 0xff0000ff and the fill 0x3c0000ff.
        const ImU32 edge = mark.rgba | 0xff000000u;
        fill_page_box(draw, p, mark.rect, (edge & 0x00ffffffu) | (60u << 24));
        const TexturedQuad q = page_texture_quad(
            p.placement, {mark.rect.x0 / p.placement.shown_width, mark.rect.y0 / p.placement.shown_height,
                          mark.rect.x1 / p.placement.shown_width, mark.rect.y1 / p.placement.shown_height});
        draw->AddQuad(im(q.positions[0]), im(q.positions[1]), im(q.positions[2]),
                      im(q.positions[3]), edge, 1.0f);
    }
}

// The colour a markup of this kind is made in: its tool's saved look, else highlighter yellow.
ImU32 markup_colour(const PageToolContext* tools, std::uint8_t kind) {
    if (tools != nullptr && tools->comment_styles != nullptr) {
        for (const settings::CommentStyle& style : *tools->comment_styles) {
            // The kind is compared by number with the style's tool here and cast to CommentKind in
            // draw_recent_markups, so both must number the kinds alike. The first matching style
            // wins.
            if (static_cast<std::uint8_t>(style.tool) != kind) continue;
            const auto part = [&](std::size_t i) {
                // Scales 0..1 to 0..255 with rounding: 0.5 gives 128. Without the clamp a value
                // above 1 would spill into the next channel when IM_COL32 packs the bytes.
                return static_cast<int>(std::clamp(style.color[i], 0.0, 1.0) * 255 + 0.5);
            };
            return IM_COL32(part(0), part(1), part(2), 255);
        }
    }
    return IM_COL32(255, 214, 0, 255);
}

// `t` of 0 gives `a` and 1 gives `b`; 0.25 between x 10 and 30 gives 15.
ScreenPoint along(ScreenPoint a, ScreenPoint b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Markups made a moment ago, over the page until its new image shows them: a highlight's fill,
// or the line an underline, strikethrough or squiggly draws along the text.
void draw_recent_markups(ImDrawList* draw, const DocumentTab& tab, const CanvasFrame& frame,
                         const PageDraw& p) {
    for (const RecentMarkups::Entry* markup : tab.recent_markups.shown_on(p.page, frame.now)) {
        const ImU32 colour = markup_colour(frame.tools, markup->kind);
        const auto kind = static_cast<CommentKind>(markup->kind);
        for (const std::array<float, 4>& r : markup->rects) {
            const render::Box box{r[0], r[1], r[2], r[3]};
            if (kind == CommentKind::Highlight) {
                // An alpha of 100 in 255 keeps the text readable, as this fill lies over the
                // page's image.
                fill_page_box(draw, p, box, (colour & ~IM_COL32_A_MASK) | (100u << IM_COL32_A_SHIFT));
                continue;
            }
            const TexturedQuad q = page_texture_quad(
                p.placement, {box.x0 / p.placement.shown_width, box.y0 / p.placement.shown_height,
                              box.x1 / p.placement.shown_width, box.y1 / p.placement.shown_height});
            // A point of the text's box: `x` from its start to its end, `y` from top to bottom.
            const auto at = [&](float x, float y) {
                // Corners 0 and 3 are the ends of the box's left edge, 1 and 2 those of its right
                // edge. Going down both edges by `y` and then across by `x` keeps the line along
                // the text on a turned page.
                return im(along(along(q.positions[0], q.positions[3], y),
                                along(q.positions[1], q.positions[2], y), x));
            };
            if (kind == CommentKind::Strikeout) {
                draw->AddLine(at(0, 0.5f), at(1, 0.5f), colour, 1.5f);
            } else if (kind == CommentKind::Underline) {
                // At 0.95 of the height the line lies just inside the bottom of the box.
                draw->AddLine(at(0, 0.95f), at(1, 0.95f), colour, 1.5f);
            } else {
                // A wave under the text, about 2.5 points from crest to trough.
                const ImVec2 start = at(0, 1);
                const ImVec2 end = at(1, 1);
                // The length is measured on the screen, so zooming in adds waves instead of
                // stretching them: 100 points give 40 steps. At least 2 steps make a very short
                // markup still show a bend.
                const int steps =
                    std::max(2, static_cast<int>(std::hypot(end.x - start.x, end.y - start.y) / 2.5f));
                std::vector<ImVec2> wave;
                // One point more than there are steps, so the wave reaches the end of the text;
                // even points lie at 0.85 of the height and odd ones on the bottom edge.
                for (int i = 0; i <= steps; ++i)
                    wave.push_back(at(static_cast<float>(i) / static_cast<float>(steps),
                                      i % 2 == 0 ? 0.85f : 1.0f));
                draw->AddPolyline(wave.data(), static_cast<int>(wave.size()), colour, 0, 1.2f);
            }
        }
    }
}

void draw_text_selection(ImDrawList* draw, const DocumentTab& tab, const PageDraw& p) {
    // A selection belongs to one page, so the other pages leave here.
    if (!tab.text_selection || tab.text_selection->page != p.page) return;
    const auto text = tab.page_texts.find(p.page);
    if (text == tab.page_texts.end() || !text->second) return;
    for (const render::Box& box : selection_rects(*tab.text_selection, *text->second)) {
        fill_rounded(draw, page_box_on_screen(p, box), Rgba{16, 34, 66, 70}, 1);
    }
    // A column being dragged out shows the rectangle it spans.
    const TextSelection& s = *tab.text_selection;
    if (s.kind == TextSelection::Kind::Rectangle && tab.text_select.drag_selecting) {
        // The stored corners may be in either order: a drag from x 80 back to x 30 is drawn as 30
        // to 80.
        const render::Box spanned{std::min(s.rect[0], s.rect[2]), std::min(s.rect[1], s.rect[3]),
                                  std::max(s.rect[0], s.rect[2]), std::max(s.rect[1], s.rect[3])};
        const ScreenRect r = page_box_on_screen(p, spanned);
        draw->AddRect(im(r.min), im(r.max), im_colour(Rgba{58, 123, 240, 255}), 0, 0, 1);
    }
}

// Text selection runs on the page under the pointer, or on the selection's own page while a
// drag that started there goes on.
void select_text(DocumentTab& tab, const CanvasFrame& frame, const PageDraw& p) {
    const CanvasInput& in = *frame.input;
    const bool under_pointer = in.pointer && p.rect.contains(*in.pointer);
    // Keeps a drag alive after the pointer has left the page it started on. While it passes over a
    // second page, both pages can be handed the input.
    const bool dragging_here = tab.text_select.drag_selecting && tab.text_selection &&
                               tab.text_selection->page == p.page;
    if (!under_pointer && !dragging_here) return;
    const auto text = tab.page_texts.find(p.page);
    TextSelectPage page;
    page.index = p.page;
    page.placement = p.placement;
    // Borrowed from the tab's map for this call, and null while the page's text is not there.
    page.text = text != tab.page_texts.end() ? text->second.get() : nullptr;
    page.visible = frame.visible;
    select_text_on_page(tab, page, TextSelectTool{frame.select_tool, false}, in);
}

// The tools of the page, then its text selection, where the tool selects text.
void run_tools(ImDrawList* draw, DocumentTab& tab, const CanvasFrame& frame, const PageDraw& p,
               const DocumentPages& document, CanvasOutput& out) {
    // Without input the pages are still drawn, but no tool runs and no text is selected.
    if (frame.input == nullptr) return;
    bool text_tool = frame.select_tool;
    if (frame.tools != nullptr) {
        const DrawnPage drawn{p.page, p.placement, document, frame.tools->comments_hidden};
        // Each page gets an output of its own, merged into the frame's one below. Optional results
        // are copied only when set, so a page with nothing to report does not wipe out what an
        // earlier page reported; where both report, the later page wins.
        PageToolsOutput page_out;
        run_page_tools(tab, *frame.tools, drawn, frame.visible, *frame.input, draw, page_out);
        if (page_out.hover_text) out.tools.hover_text = std::move(page_out.hover_text);
        if (page_out.link_action) out.tools.link_action = std::move(page_out.link_action);
        if (page_out.comment_selection) out.tools.comment_selection = page_out.comment_selection;
        out.tools.pointer_taken = out.tools.pointer_taken || page_out.pointer_taken;
        out.tools.repaint = out.tools.repaint || page_out.repaint;
        if (page_out.repaint_after) {
            // The earliest repaint asked for wins: 0.5 followed by 0.2 leaves 0.2. The first
            // request is compared with itself.
            out.tools.repaint_after =
                std::min(out.tools.repaint_after.value_or(*page_out.repaint_after), *page_out.repaint_after);
        }
        // While a form is prepared the select tool picks fields, never text; the text markup
        // and redaction tools still mark text.
        const bool picks_fields = tab.tools.form.preparing &&
                                  frame.tools->tool.kind == settings::QuickTool::Kind::Select;
        // Takes the place of frame.select_tool when there are tools. It needs run_page_tools to
        // have run, because a tool that took the pointer must not select text with the same drag.
        text_tool = tool_uses_text_selection(frame.tools->tool, frame.tools->hand) &&
                    !page_out.pointer_taken && !picks_fields;
    }
    if (!text_tool) return;
    select_text(tab, frame, p);
    if (frame.tools != nullptr) {
        const DrawnPage drawn{p.page, p.placement, document, frame.tools->comments_hidden};
        // Comes after select_text, so it works from the selection as this frame's input left it.
        markup_from_selection(tab, *frame.tools, drawn, *frame.input);
    }
    // Over the page's text the pointer turns into the text cursor; a column selection shows
    // the crosshair over the whole page.
    const CanvasInput& in = *frame.input;
    const auto text = tab.page_texts.find(p.page);
    // A cursor that is already set stays: a tool's choice comes before the text cursor, and so
    // does that of a page drawn earlier. page_canvas empties it at the start of the frame.
    if (!tab.tools.cursor && in.pointer && p.rect.contains(*in.pointer) &&
        text != tab.page_texts.end() && text->second) {
        const bool column =
            in.modifiers.alt || (frame.tools != nullptr &&
                                 frame.tools->tool.kind == settings::QuickTool::Kind::ColumnSelect);
        tab.tools.cursor = page_text_cursor(
            column, point_over_text(*text->second, p.placement.screen_to_shown_page(*in.pointer)));
    }
}

// The outline lies just outside the sheet, in the border colour a fifth darker.
void draw_outline(ImDrawList* draw, const CanvasFrame& frame, const PageDraw& p) {
    const ImU32 b = frame.colours.border;
    const auto dim = [](ImU32 c, int shift) {
        // Scales one channel by 0.8 with rounding and puts it back in its place: 200 becomes 160.
        // Alpha is scaled too, so an opaque border colour gives an outline with alpha 204.
        return static_cast<ImU32>(std::min(255.0f, ((c >> shift) & 0xff) * 0.8f + 0.5f)) << shift;
    };
    const ImU32 outline = dim(b, IM_COL32_R_SHIFT) | dim(b, IM_COL32_G_SHIFT) |
                          dim(b, IM_COL32_B_SHIFT) | dim(b, IM_COL32_A_SHIFT);
    draw->AddRect(ImVec2(p.rect.min.x - 0.25f, p.rect.min.y - 0.25f),
                  ImVec2(p.rect.max.x + 0.25f, p.rect.max.y + 0.25f), outline, 0, 0, 0.5f);
}

void draw_page(ImDrawList* draw, DocumentTab& tab, const CanvasFrame& frame, const PageDraw& p,
               const DocumentPages& document, CanvasOutput& out) {
    // The shadow reaches under the sheet's edge, so it must be drawn before the sheet covers that
    // part.
    shadow(draw, p.rect, frame.colours.shadow);
    draw->AddRectFilled(im(p.rect.min), im(p.rect.max), sheet_colour);
    const auto error = tab.render_errors.find(p.page);
    const bool failed = error != tab.render_errors.end();
    // A failed page makes no wish for an image, so it goes on showing its error until its entry
    // leaves tab.render_errors.
    if (failed) {
        failed_page(draw, frame.tools, p.rect, error->second);
    } else {
        const auto held = tab.page_renders.find(p.page);
        std::optional<std::uint64_t> held_key;
        // A stale image does not count as held when the plan is made, yet its texture is still
        // painted below, so the page keeps its old look instead of going blank until a new image
        // is stored.
        if (held != tab.page_renders.end() && held->second.key != stale_render_key) {
            held_key = held->second.key;
        }
        const PageImagePlan plan = plan_page_image(p.page, p.width, p.height, frame.display_scale,
                                                   frame.max_texture_side, held_key);
        out.wishes.push_back(plan.whole);
        if (held != tab.page_renders.end() && held->second.texture) {
            const Texture& texture = *held->second.texture;
            // A copy, because only the whole image is fitted to its own pixels; tiles, marks and
            // tools go on using the placement of the page's rectangle.
            PagePlacement placement = p.placement;
            if (!plan.capped && held->second.key == plan.whole.key) {
                // An exact image shows at its own pixels, not stretched by rounding.
                float w = texture.width / frame.pixels_per_point;
                float h = texture.height / frame.pixels_per_point;
                // The texture is not turned but the screen rectangle is, so at 90 or 270 degrees
                // its width runs down the screen.
                if (p.placement.view_rotation % 180 != 0) std::swap(w, h);
                placement.screen = {p.rect.min, {p.rect.min.x + w, p.rect.min.y + h}};
            }
            paint(draw, held->second.texture, page_texture_quad(placement, {0, 0, 1, 1}));
        } else {
            // try_emplace writes the time only on the page's first waiting frame and gives back
            // the stored one afterwards, so the wait adds up over frames and the text changes once
            // it passes slow_page_notice_seconds.
            const double since = tab.render_waits.try_emplace(p.page, frame.now).first->second;
            const std::string_view text = frame.now - since > slow_page_notice_seconds
                                              ? i18n::tr("Still rendering — this page is unusually complex…")
                                              : i18n::tr("Rendering…");
            ImFont* font = theme::font(theme::FontFamily::Proportional, 12);
            // Start and end are both passed, as a string_view need not end in a zero.
            const ImVec2 size = font->CalcTextSizeA(12, FLT_MAX, 0, text.data(), text.data() + text.size());
            draw->AddText(font, 12, ImVec2(p.rect.centre().x - size.x / 2, p.rect.centre().y - size.y / 2),
                          frame.colours.weak_text, text.data(), text.data() + text.size());
        }
        // Tiles go over the whole image, which shows through where a tile has not arrived. A page
        // lying only in the margin has no part in view to cut tiles for.
        if (plan.capped && p.visible) draw_tiles(draw, tab, frame, p, out);
    }
    // The page drawn without the paragraph or item open in place, and an added item being
    // dragged at its new place on the page drawn without it: the outline and the highlights then
    // lie over that page as over its own image. A failed page shows them too.
    if (frame.tools != nullptr) {
        const DrawnPage drawn{p.page, p.placement, document, frame.tools->comments_hidden};
        paint_editing_backdrop(draw, tab, *frame.tools, drawn);
        if (frame.input != nullptr) paint_dragged_item(draw, tab, *frame.tools, drawn, *frame.input);
    }
    // The sheet is finished (outline, highlights) before the tools, so their marks and grips
    // lie over it.
    draw_outline(draw, frame, p);
    // A page in the margin gets its image and outline ready for scrolling in, but no marks, and
    // its tools don't run.
    if (!p.visible) return;
    if (frame.tools != nullptr && frame.input != nullptr) {
        const DrawnPage drawn{p.page, p.placement, document, frame.tools->comments_hidden};
        paint_signature_drag_preview(draw, tab, *frame.tools, drawn, frame.visible, *frame.input);
    }
    // Hits, comparison marks and recent markups belong to the page's content, which an error
    // message has replaced; the selection and the tools still run on a failed page.
    if (!failed) draw_find_hits(draw, tab, p);
    draw_text_selection(draw, tab, p);
    if (!failed) draw_compare_highlights(draw, tab, p);
    if (!failed) draw_recent_markups(draw, tab, frame, p);
    // Last, so that what the tools draw lies over the marks.
    run_tools(draw, tab, frame, p, document, out);
}

}  // namespace

// The current page in continuous view: a pressed page wins, then the current page keeps its place
// while it is seen well enough, then the most visible page takes over. With no page in view the
// current one stays.
std::uint64_t followed_page(std::uint64_t current, std::optional<std::uint64_t> pressed,
                            std::optional<std::uint64_t> most_visible, float best_height,
                            std::optional<std::pair<float, float>> current_heights) {
    if (pressed) return *pressed;
    if (current_heights) {
        const auto [seen, full] = *current_heights;
        // Seen in full is enough even beside a taller page: with a best height of 500, a current
        // page seen for 300 of 300 stays, while one seen for 300 of 800 gives way. The half point
        // absorbs rounding, so the choice doesn't flicker between equal pages.
        if (seen >= best_height - 0.5f || seen >= full - 0.5f) return current;
    }
    return most_visible.value_or(current);
}

// Must run while an ImGui window is open, as it draws into that window's list, and `frame.layout`
// must not be null. The tab is changed on the way: page rectangles, tool state and, in continuous
// view, the current page.
CanvasOutput page_canvas(DocumentTab& tab, const CanvasFrame& frame) {
    CanvasOutput out;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const PageLayout& layout = *frame.layout;
    // Pages a little outside the view are drawn too, so their images are wished for before they
    // scroll in.
    const ScreenRect extended = grown(frame.visible, canvas_draw_margin);
    const float ppp = frame.pixels_per_point > 0 ? frame.pixels_per_point : 1;
    // These hold one frame's results and are filled again while the pages are drawn, so they are
    // emptied before the loop.
    tab.page_rects.clear();
    tab.tools.cursor.reset();
    tab.tools.band.reset();
    begin_text_select_frame(tab, frame.input != nullptr && frame.input->dragged);
    const DocumentPages document{frame.pages};

    std::optional<std::uint64_t> pressed;
    std::optional<std::uint64_t> most_visible;
    // Below zero, so a page that only touches the view's edge, seen for 0 points, can still become
    // the most visible when no other is: 0 is above -1 + 0.5.
    float best = -1;
    std::optional<std::pair<float, float>> current_heights;

    for (const std::uint64_t page : layout.shown_pages) {
        // The layout and the page list are indexed by the same number but may differ in length, so
        // both are checked.
        if (page >= layout.page_rects.size() || page >= frame.pages.size()) continue;
        const ScreenRect& r = layout.page_rects[page];
        const float ox = frame.content_origin.x;
        // Moves the layout's `shown_top` to the content's origin: a page at 5200 with `shown_top`
        // at 5000 lies 200 points below it.
        const float oy = frame.content_origin.y - layout.shown_top;
        // Both corners are snapped by themselves, so every edge falls on a whole pixel; the size
        // may then differ from the layout's by up to a pixel.
        const ScreenRect rect{{snap(ox + r.min.x, ppp), snap(oy + r.min.y, ppp)},
                              {snap(ox + r.max.x, ppp), snap(oy + r.max.y, ppp)}};
        if (!meets(rect, extended)) continue;
        // If two rectangles hold the press, the first page in layout order takes it.
        if (frame.press && !pressed && rect.contains({frame.press->x, frame.press->y})) {
            pressed = page;
        }
        const engine::PageInfo& info = frame.pages[page];
        PageDraw p;
        p.page = page;
        p.rect = rect;
        // Page sizes are divisors later on, so an empty page counts as 1 point wide and high.
        p.width = std::max(info.width, 1.0f);
        p.height = std::max(info.height, 1.0f);
        p.placement = {rect, p.width, p.height, tab.view_rotation};
        p.visible = meets(rect, frame.visible);
        if (p.visible) {
            out.visible.push_back(page);
            tab.page_rects.emplace_back(page, rect);
            const float seen = std::min(rect.max.y, frame.visible.max.y) -
                               std::max(rect.min.y, frame.visible.min.y);
            // A later page must show over half a point more to take the lead: after 400, a page
            // seen for 400.3 leaves the earlier one in place.
            if (seen > best + 0.5f) {
                best = seen;
                most_visible = page;
            }
            // Stays unset when the current page is out of view, and followed_page then moves on to
            // the most visible one.
            if (page == tab.current_page) current_heights = std::pair{seen, rect.height()};
        }
        draw_page(draw, tab, frame, p, document, out);
    }
    // Done after the loop, when the best height is known over all the pages in view. Outside
    // continuous view neither a press nor scrolling changes the page here.
    if (tab.continuous) {
        tab.current_page = followed_page(tab.current_page, pressed, most_visible, best, current_heights);
    }
    return out;
}

}  // namespace folionix::ui::canvas
