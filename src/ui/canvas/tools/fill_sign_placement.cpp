#include "ui/canvas/tools/fill_sign_placement.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "ui/canvas/overlays/typed_boxes.hpp"

namespace folionix::ui::canvas {

namespace {

struct MarkSize {
    double width, height;
};

// Check, cross, dot and line marks, centred on the click.
constexpr std::array<MarkSize, 4> mark_sizes{{{12, 12}, {12, 12}, {12, 12}, {36, 4}}};

engine::EditOp new_comment(std::uint64_t page, engine::NewComment::Geometry geometry,
                           std::string author) {
    engine::NewComment comment;
    comment.style.colour = engine::Colour{0, 0, 0};
    comment.style.width = 1.5;
    comment.page = page;
    comment.author = std::move(author);
    comment.geometry = std::move(geometry);
    return engine::EditOp{engine::EditOp::AddComment{std::move(comment)}};
}

}  // namespace

engine::Point fill_text_anchor(engine::Point at, double size, std::uint16_t rotation) {
    const double d = 0.6 * size;
    switch (rotation) {
    case 90: return {at.x - d, at.y};
    case 180: return {at.x, at.y - d};
    case 270: return {at.x + d, at.y};
    default: return {at.x, at.y + d};
    }
}

namespace {

// A saved picture placed at the point as a stamp; drawn and typed marks are not pictures.
std::optional<engine::EditOp> picture_item(const settings::SavedSignature& saved, engine::Point at,
                                           std::uint64_t page, std::uint16_t rotation,
                                           bool initials, const std::string& author) {
    const auto* image = std::get_if<settings::Image>(&saved);
    if (image == nullptr || !image->picture.png) return std::nullopt;
    const auto rect = signature_placement_rect(image->picture.width, image->picture.height, at,
                                               rotation, initials);
    if (!rect) return std::nullopt;
    engine::EditOp::AddStamp stamp;
    stamp.label = initials ? "Initials" : "Signature";
    stamp.picture = engine::PictureSource{"signature.png", image->picture.png, 0};
    stamp.author = author;
    stamp.page = page;
    stamp.corner_a = {rect->x0, rect->y0};
    stamp.corner_b = {rect->x1, rect->y1};
    return engine::EditOp{engine::EditOp::Batch{initials ? "Add initials" : "Add signature",
                                                {engine::EditOp{std::move(stamp)}}}};
}

}  // namespace

std::optional<engine::Rect> signature_placement_rect(double width, double height,
                                                     engine::Point at, std::uint16_t rotation,
                                                     bool initials) {
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) return std::nullopt;
    const double across = 150 / width;
    const double up = (initials ? 24.0 : 32.0) / height;
    const double scale = std::isnan(up) ? across : std::min(across, up);
    const double w = width * scale, h = height * scale;
    if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0)) return std::nullopt;
    const double x = at.x, y = at.y;
    switch (rotation) {
    case 90: return engine::Rect{x - h / 2, y, x + h / 2, y + w};
    case 180: return engine::Rect{x - w, y - h / 2, x, y + h / 2};
    case 270: return engine::Rect{x - h / 2, y - w, x + h / 2, y};
    default: return engine::Rect{x, y - h / 2, x + w, y + h / 2};
    }
}

std::expected<engine::Point, std::string> view_delta_to_page(const PageGeometry& page, double dx,
                                                             double dy) {
    const double fx = dx / std::max<double>(page.width, 0.001);
    const double fy = dy / std::max<double>(page.height, 0.001);
    double ux = fx, uy = fy;
    switch (page.rotation) {
    case 90: ux = fy, uy = -fx; break;
    case 180: ux = -fx, uy = -fy; break;
    case 270: ux = -fy, uy = fx; break;
    default: break;
    }
    const double x = ux * (page.x1 - page.x0);
    const double y = uy * -(page.y1 - page.y0);
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return std::unexpected(std::string("the move must be finite and non-zero"));
    }
    return engine::Point{x, y};
}

FillSignOutcome fill_sign_on_page(FillSignTool tool, const FillSignPage& page,
                                  const CanvasInput& in) {
    FillSignOutcome out;
    const DrawnPage& drawn = page.drawn;
    if (!page.may_comment || !in.pointer || !drawn.placement.screen.contains(*in.pointer)) {
        return out;
    }
    out.cursor = tool == FillSignTool::Text ? PointerShape::Text : PointerShape::Crosshair;
    if (!in.any_click() || tool == FillSignTool::Text) return out;
    out.pointer_taken = true;
    const geom::Point p = drawn.screen_to_page(*in.pointer);
    const engine::Point at{p.x, p.y};
    const std::uint16_t rotation = drawn.document.pages[drawn.page].rotation;
    switch (tool) {
    case FillSignTool::Check:
    case FillSignTool::Cross:
    case FillSignTool::Dot:
    case FillSignTool::Line: {
        const auto mark = static_cast<std::size_t>(tool) - 1;
        const MarkSize size = mark_sizes[mark];
        const engine::Rect r{at.x - size.width / 2, at.y - size.height / 2, at.x + size.width / 2,
                             at.y + size.height / 2};
        out.edit = new_comment(drawn.page,
                               engine::comment_tool::Symbol{r, static_cast<std::uint8_t>(mark)},
                               page.author);
        break;
    }
    case FillSignTool::Date:
        if (!page.date_text.empty()) {
            out.edit = fill_text_item(drawn.page, fill_text_anchor(at, page.text_size, rotation),
                                      page.text_size, rotation, page.date_text, page.author);
        }
        break;
    case FillSignTool::Signature:
    case FillSignTool::Initials: {
        const bool initials = tool == FillSignTool::Initials;
        const std::optional<settings::SavedSignature>* saved =
            initials ? page.initials : page.signature;
        if (saved == nullptr || !saved->has_value()) {
            (initials ? out.create_initials : out.create_signature) = true;
            break;
        }
        out.edit = picture_item(**saved, at, drawn.page, rotation, initials, page.author);
        if (out.edit) out.signed_page = drawn.page;
        break;
    }
    case FillSignTool::Text: break;
    }
    return out;
}

}  // namespace folionix::ui::canvas
