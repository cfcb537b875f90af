/*
 * Turns borders, pictures and text lines into page items, each handed to record_item, whose error
 * ends the call at once. The order of the calls is the drawing order: a fill comes before its
 * edges and an underline before its text. Pictures also add to a byte total kept across the whole
 * layout.
 */
#include <algorithm>

#include "base/white_space.hpp"
#include "xfa/layout/layout.hpp"
#include "xfa/picture_decode.hpp"

namespace folionix::xfa {

Result<void> Layout::draw_border(const Border& border, const Rect& rect) {
    if (border.presence != Presence::Visible)
        return {};
    if (border.fill) {
        if (auto recorded = record_item(FillItem{rect.x, rect.y, rect.w, rect.h, *border.fill});
            !recorded)
            return recorded;
    }
    const double right = rect.x + rect.w;
    const double bottom = rect.y + rect.h;
    for (int side = 0; side < 4; ++side) {
        const Edge& edge = border.edges[side];
        const double t = edge.thickness;
        // Written as a negated test so that a thickness that is not a number is skipped along with
        // zero and negative ones.
        if (edge.presence != Presence::Visible || !(t > 0))
            continue;
        LineItem line;
        switch (side) {
            case 0:
                // Sides run top, right, bottom, left. Each line is moved in by half its thickness
                // so the stroke stays inside the rectangle: a top edge 2 thick at y 100 is drawn
                // at 101 and covers 100 to 102.
                line.x1 = rect.x, line.y1 = line.y2 = rect.y + t / 2, line.x2 = right;
                break;
            case 1:
                line.x1 = line.x2 = right - t / 2, line.y1 = rect.y, line.y2 = bottom;
                break;
            case 2:
                line.x1 = rect.x, line.y1 = line.y2 = bottom - t / 2, line.x2 = right;
                break;
            default:
                line.x1 = line.x2 = rect.x + t / 2, line.y1 = rect.y, line.y2 = bottom;
                break;
        }
        line.width = t;
        // Relief edges have no PDF stroke of their own: a mid grey reads as one.
        line.colour = edge.stroke == Stroke::Raised ? Rgb{0.55, 0.55, 0.55} : edge.color;
        // Dotted edges are drawn dashed, as a line item has no dotted form.
        line.dashed = edge.stroke == Stroke::Dashed || edge.stroke == Stroke::Dotted;
        if (auto recorded = record_item(line); !recorded)
            return recorded;
    }
    return {};
}

Result<void> Layout::place_picture(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                   std::string content_type, const Rect& rect) {
    const std::uint64_t size = bytes ? bytes->size() : 0;
    // The sum stops at the maximum instead of wrapping round to a small total that would pass the
    // limit. Each placement counts in full, even when the bytes are shared.
    picture_bytes_ = picture_bytes_ > UINT64_MAX - size ? UINT64_MAX : picture_bytes_ + size;
    if (picture_bytes_ > kMaxLayoutPictureBytes)
        return std::unexpected(
            XfaError::message("the form's pictures are too large together to lay out"));
    Rect at = rect;
    if (bytes) {
        const auto pixels = image_size(*bytes);
        // A picture whose size cannot be read or is out of range is still recorded, stretched over
        // the full rectangle. The zero tests also protect the divisions below.
        if (pixels && pixels->width > 0 && pixels->height > 0 && pixels->width <= kMaxPictureSide &&
            pixels->height <= kMaxPictureSide &&
            std::uint64_t{pixels->width} * pixels->height <= kMaxPicturePixels && rect.w > 0 &&
            rect.h > 0) {
            // The smaller ratio keeps the proportions: 200 by 100 pixels in a 100 by 100 rectangle
            // gives 0.5, so 100 by 50, placed at the top-left corner.
            const double s = std::min(rect.w / pixels->width, rect.h / pixels->height);
            at.w = std::max(s * pixels->width, 0.0);
            at.h = std::max(s * pixels->height, 0.0);
        }
    }
    return record_item(
        PictureItem{std::move(content_type), std::move(bytes), at.x, at.y, at.w, at.h});
}

Result<void> Layout::emit_text_lines(std::vector<TextItem> lines) {
    for (TextItem& line : lines) {
        // Handled before the blank test, so an underlined run of spaces still shows its line.
        if (line.underline) {
            const double width = text_width(line.text, line.size, line.typeface, line.bold);
            // At size 10 the line lies 1 point below the baseline and is 0.6 thick; below size 5
            // the thickness stays at 0.3.
            const double y = line.y + 0.1 * line.size;
            LineItem under{line.x,      y,    line.x + width, y, std::max(0.06 * line.size, 0.3),
                           line.colour, false};
            if (auto recorded = record_item(under); !recorded)
                return recorded;
        }
        if (base::trim_white_space(line.text).empty())
            continue;
        if (auto recorded = record_item(std::move(line)); !recorded)
            return recorded;
    }
    return {};
}

}  // namespace folionix::xfa
