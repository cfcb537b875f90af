/*
 * Turns a click on a displayed page into an edit that adds a stamp there. Both placing functions
 * go in the same order: without a stamp, permission or a pointer over the page they return an
 * empty result, then they set the crosshair, and they fill in the edit when the frame also has a
 * click. Positions are worked out on the page as shown and converted to user space last.
 */
#include "ui/canvas/tools/stamp_placement.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "annot/appearance/stamp_table.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"

namespace folionix::ui::canvas {

namespace {

constexpr std::uint8_t first_dynamic_stamp = 17;
constexpr std::uint8_t last_dynamic_stamp = 21;

bool clicked_on_page(const DrawnPage& drawn, const CanvasInput& in) {
    return in.pointer && drawn.placement.screen.contains(*in.pointer) && in.any_click();
}

}  // namespace

geom::Point displayed_point_to_user(const PageGeometry& geometry, ScreenPoint display) {
    // The page laid flat at one point per unit: its screen is its displayed page.
    const DocumentPages document{{&geometry, 1}};
    // The shown size is held to at least 1 even when the page's width or height is zero.
    const PagePlacement flat{{{0, 0}, {geometry.width, geometry.height}},
                             std::max(geometry.width, 1.0f),
                             std::max(geometry.height, 1.0f),
                             0};
    // The span holds one page, so the page number is 0 whatever its place in the document.
    return DrawnPage{0, flat, document}.screen_to_page_point(display);
}

std::string dynamic_stamp_byline(std::string_view author, const engine::DateTimeParts& now,
                                 std::string_view date) {
    // The sentence is looked up whole, so a translation can reorder its parts. Five past nine is
    // written 09:05.
    return i18n::fill_placeholders(
        i18n::tr("By {name} at {time}, {date}"),
        {{"name", std::string(author)},
         {"time", fmt::format("{:02}:{:02}", now.hour, now.minute)},
         {"date", std::string(date)}});
}

StampClick place_standard_stamp(std::uint8_t index, const DrawnPage& drawn, bool may_comment,
                                const CanvasInput& in, const std::string& author,
                                const std::string& byline) {
    StampClick out;
    // The index is checked here, before stamp_label_width and stamp_info are asked about it.
    if (!may_comment || index >= annot::kStandardStampCount || !in.pointer ||
        !drawn.placement.screen.contains(*in.pointer))
        return out;
    out.cursor = PointerShape::Crosshair;
    if (!clicked_on_page(drawn, in))
        return out;
    const PageGeometry& geometry = drawn.document.pages[drawn.page];
    const ScreenPoint d = drawn.placement.screen_to_shown_page(*in.pointer);
    const annot::StampSize size = annot::stamp_label_width(index);
    const auto half_w = static_cast<float>(size.width / 2);
    const auto half_h = static_cast<float>(size.height / 2);
    // A label 100 by 40 clicked at (300, 200) gets the displayed corners (250, 180) and (350,
    // 220).
    const geom::Point a = displayed_point_to_user(geometry, {d.x - half_w, d.y - half_h});
    const geom::Point b = displayed_point_to_user(geometry, {d.x + half_w, d.y + half_h});

    engine::comment_tool::Stamp stamp;
    // Converting can swap which corner has the smaller x or y, so the two are sorted again.
    stamp.rect = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    stamp.stamp = index;
    if (index >= first_dynamic_stamp && index <= last_dynamic_stamp)
        stamp.label = byline;
    const annot::Rgb colour = annot::stamp_info(index).colour;
    engine::NewComment comment;
    comment.style.colour = engine::Colour{colour.r, colour.g, colour.b};
    comment.style.opacity = 1;
    comment.style.width = 2;
    comment.page = drawn.page;
    comment.author = author;
    comment.geometry = std::move(stamp);
    out.edit = engine::EditOp::AddComment{std::move(comment)};
    return out;
}

StampClick place_custom_stamp(const settings::CustomStamp* stamp, const DrawnPage& drawn,
                              bool may_comment, const CanvasInput& in, const std::string& author) {
    StampClick out;
    if (stamp == nullptr || !may_comment || !in.pointer ||
        !drawn.placement.screen.contains(*in.pointer))
        return out;
    out.cursor = PointerShape::Crosshair;
    if (!clicked_on_page(drawn, in))
        return out;
    const geom::Point at = displayed_point_to_user(
        drawn.document.pages[drawn.page], drawn.placement.screen_to_shown_page(*in.pointer));
    engine::EditOp::AddStamp op;
    op.label = stamp->name;
    op.picture = engine::PictureSource{stamp->file, stamp->data, stamp->page};
    op.author = author;
    op.page = drawn.page;
    op.corner_a = {at.x, at.y};
    // Both corners are the click point: the edit carries a position but no size.
    op.corner_b = op.corner_a;
    out.edit = std::move(op);
    return out;
}

}  // namespace folionix::ui::canvas
