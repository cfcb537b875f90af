/*
 * Computes where a signature goes on a page, either as a picture or as outlines of typed text.
 * Both paths size an upright box first and then let placed_box turn it for the page's rotation;
 * typed text also sends its points through turned_unit, which must follow the same turns or the
 * strokes would not fit their box. Numbers that give no visible box end in an empty result.
 */
#include "engine/commands/signature_edits.hpp"

#include <algorithm>
#include <cmath>

#include "fonts/signature_outlines.hpp"

namespace folionix::engine {

namespace {

// A point of the upright unit square as the same point of the unit square of the turned box.
Point turned_unit(double u, double v, std::uint16_t rotation) {
    // At 90 the text's left edge (u = 0) becomes the bottom of the box and its top (v = 1) the
    // left side, so (0, 0) goes to (1, 0).
    switch (rotation) {
    case 90: return {1 - v, u};
    case 180: return {1 - u, 1 - v};
    case 270: return {v, 1 - u};
    default: return {u, v};
    }
}

// A box w × h points whose left edge (as the reader sees it) is on the point, centred on it.
Rect placed_box(Point at, double w, double h, std::uint16_t rotation) {
    const double x = at.x, y = at.y;
    // Width and height swap axes at 90 and 270. For a 60 × 20 box at (100, 200), no rotation gives
    // 100, 190, 160, 210, while 90 gives 90, 200, 110, 260.
    switch (rotation) {
    case 90: return Rect{x - h / 2, y, x + h / 2, y + w};
    case 180: return Rect{x - w, y - h / 2, x, y + h / 2};
    case 270: return Rect{x - h / 2, y - w, x + h / 2, y};
    default: return Rect{x, y - h / 2, x + w, y + h / 2};
    }
}

}  // namespace

std::optional<Rect> signature_placement_rect(const signature_image::Picture& picture,
                                             const PageInfo& page, Point at, bool initials) {
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) return std::nullopt;
    const double width = picture.width, height = picture.height;
    const double across = 150 / width;
    const double up = (initials ? 24.0 : 32.0) / height;
    // The smaller ratio keeps the proportions within both limits: a 600 × 200 picture gets
    // min(0.25, 0.16) and becomes 96 × 32, or 72 × 24 as initials. Small pictures are enlarged the
    // same way.
    const double scale = std::isnan(up) ? across : std::min(across, up);
    const double w = width * scale, h = height * scale;
    // A picture without width or height would be placed as a stamp nobody can see, and the
    // placement reported as done.
    if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0)) return std::nullopt;
    return placed_box(at, w, h, page.rotation);
}

std::optional<comment_tool::SignatureBox> typed_signature_shape(Point anchor,
                                                                std::string_view text,
                                                                double height,
                                                                std::uint16_t rotation) {
    const fonts::SignatureOutlines laid_out = fonts::typed_signature_outlines(text);
    // Written as a negation so that an advance that is not a number is refused too.
    if (laid_out.outlines.empty() || !(laid_out.advance > 0)) return std::nullopt;
    // Starting from the advance, ascent and descent gives the box the full line height even for
    // low letters; the loop only widens it for points that reach outside.
    double left = 0, right = laid_out.advance, bottom = laid_out.descent, top = laid_out.ascent;
    for (const auto& outline : laid_out.outlines)
        for (const fonts::OutlinePoint& p : outline) {
            left = std::min(left, p.x), right = std::max(right, p.x);
            bottom = std::min(bottom, p.y), top = std::max(top, p.y);
        }
    // The minimums keep the divisions below from dividing by zero.
    const double box_w = std::max(right - left, 0.01), box_h = std::max(top - bottom, 0.1);
    const double scale = height / box_h;
    const double w = box_w * scale, h = box_h * scale;
    if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0) ||
        !std::isfinite(anchor.x) || !std::isfinite(anchor.y))
        return std::nullopt;
    // With a descent of -0.25 and an ascent of 0.75, the middle is 0.25, and a point on the
    // baseline lands at 0.25 of the box height.
    const double mid = (top + bottom) / 2;
    comment_tool::SignatureBox box{placed_box(anchor, w, h, rotation), {}};
    for (const auto& outline : laid_out.outlines) {
        Stroke& to = box.strokes.emplace_back();
        to.reserve(outline.size());
        for (const fonts::OutlinePoint& p : outline)
            to.push_back(turned_unit((p.x - left) / box_w, (p.y - mid) / box_h + 0.5, rotation));
    }
    return box;
}

std::optional<EditOp> signature_placement_op(const signature_image::Picture& picture,
                                             std::uint64_t page, const PageInfo& record,
                                             Point anchor, bool initials,
                                             const std::string& author) {
    if (!picture.png) return std::nullopt;
    const auto rect = signature_placement_rect(picture, record, anchor, initials);
    if (!rect) return std::nullopt;
    EditOp::AddStamp stamp;
    stamp.label = initials ? "Initials" : "Signature";
    stamp.picture = PictureSource{"signature.png", picture.png, 0};
    stamp.author = author;
    stamp.page = page;
    // The rectangle is already turned for the page, so its corners are used as they are.
    stamp.corner_a = {rect->x0, rect->y0};
    stamp.corner_b = {rect->x1, rect->y1};
    return EditOp{EditOp::Batch{initials ? "Add initials" : "Add signature",
                                {EditOp{std::move(stamp)}}}};
}

}  // namespace folionix::engine
