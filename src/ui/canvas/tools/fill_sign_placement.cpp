#include "ui/canvas/tools/fill_sign_placement.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "fonts/signature_outlines.hpp"
#include "engine/commands/signature_edits.hpp"
#include "ui/canvas/overlays/typed_boxes.hpp"
#include "ui/fill_sign/new_comment_edit.hpp"
#include "ui/fill_sign/text_box.hpp"

namespace folionix::ui::canvas {

namespace {

struct MarkSize {
    double width, height;
};

// Check, cross, dot and line marks, centred on the click.
constexpr std::array<MarkSize, 4> mark_sizes{{{12, 12}, {12, 12}, {12, 12}, {36, 4}}};

}  // namespace

engine::Point fill_text_anchor(engine::Point at, double size, std::uint16_t rotation) {
    // Half the height of a one-line text box, so the click stays at its middle.
    const double d = 0.6 * size + 3;
    switch (rotation) {
    case 90: return {at.x - d, at.y};
    case 180: return {at.x, at.y - d};
    case 270: return {at.x + d, at.y};
    default: return {at.x, at.y + d};
    }
}

namespace {

// An upright offset (u to the reader's right, v up) as an offset on the turned page.
engine::Point turned_offset(double u, double v, std::uint16_t rotation) {
    switch (rotation) {
    case 90: return {-v, u};
    case 180: return {-u, -v};
    case 270: return {v, -u};
    default: return {u, v};
    }
}

// The typed text as high as it is when 150 points wide, at most 32 (24) points.
std::optional<engine::EditOp> typed_item(const settings::Typed& typed, engine::Point at,
                                         std::uint64_t page, std::uint16_t rotation,
                                         bool initials, const std::string& author) {
    const folionix::fonts::SignatureOutlines text =
        folionix::fonts::typed_signature_outlines(typed.text);
    if (text.outlines.empty()) return std::nullopt;
    double left = 0, right = text.advance, bottom = text.descent, top = text.ascent;
    for (const auto& outline : text.outlines)
        for (const folionix::fonts::OutlinePoint& p : outline) {
            left = std::min(left, p.x), right = std::max(right, p.x);
            bottom = std::min(bottom, p.y), top = std::max(top, p.y);
        }
    const double height = std::min(std::max(top - bottom, 0.1) * 150 / std::max(right - left, 0.01),
                                   initials ? 24.0 : 32.0);
    auto shape = engine::typed_signature_shape(at, typed.text, height, rotation);
    if (!shape) return std::nullopt;
    return fill_sign::new_comment_edit(page, std::move(*shape), {}, author);
}

}  // namespace

}  // namespace folionix::ui::canvas

namespace folionix::ui::fill_sign {

std::optional<engine::EditOp> drawn_signature_edit(std::uint64_t page, std::uint16_t rotation,
                                                   engine::Point at,
                                                   const settings::Strokes& strokes,
                                                   const std::string& author) {
    double lowest = INFINITY, highest = -INFINITY;
    for (const settings::Stroke& stroke : strokes)
        for (const settings::Point& p : stroke)
            if (std::isfinite(p[1])) {
                lowest = std::min<double>(lowest, p[1]);
                highest = std::max<double>(highest, p[1]);
            }
    if (!std::isfinite(lowest)) return std::nullopt;
    const double half = std::max(highest - lowest, 0.05) * canvas::pad_width_points / 2;
    engine::comment_tool::Signature ink;
    for (const settings::Stroke& stroke : strokes) {
        if (stroke.empty()) continue;
        engine::Stroke& to = ink.strokes.emplace_back();
        to.reserve(stroke.size());
        for (const settings::Point& p : stroke) {
            const engine::Point d = canvas::turned_offset(
                p[0] * canvas::pad_width_points, (p[1] - lowest) * canvas::pad_width_points - half, rotation);
            to.push_back({at.x + d.x, at.y + d.y});
        }
    }
    return new_comment_edit(page, std::move(ink), {}, author);
}

std::optional<engine::EditOp> place_saved_mark(std::uint64_t page,
                                               const engine::PageInfo& record, engine::Point at,
                                               const settings::SavedSignature& mark,
                                               bool initials, const std::string& author) {
    std::uint16_t rotation = record.rotation;
    if (rotation != 90 && rotation != 180 && rotation != 270) rotation = 0;
    if (const auto* drawn = std::get_if<settings::Drawn>(&mark))
        return drawn_signature_edit(page, rotation, at, drawn->strokes, author);
    if (const auto* typed = std::get_if<settings::Typed>(&mark))
        return canvas::typed_item(*typed, at, page, rotation, initials, author);
    return engine::signature_placement_op(std::get<settings::Image>(mark).picture, page, record,
                                          at, initials, author);
}

}  // namespace folionix::ui::fill_sign

namespace folionix::ui::canvas {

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
    const geom::Point p = drawn.screen_to_page_point(*in.pointer);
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
        out.edit = fill_sign::new_comment_edit(
            drawn.page, engine::comment_tool::Symbol{r, static_cast<std::uint8_t>(mark)}, {},
            page.author);
        break;
    }
    case FillSignTool::Date:
        if (!page.date_text.empty()) {
            out.edit = fill_sign::new_text_item(
                drawn.page, fill_text_anchor(at, page.text_size, rotation), page.date_text,
                page.text_size, rotation, page.author);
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
        out.edit = fill_sign::place_saved_mark(drawn.page, drawn.document.pages[drawn.page], at,
                                               **saved, initials, page.author);
        if (out.edit) out.signed_page = drawn.page;
        break;
    }
    case FillSignTool::Text: break;
    }
    return out;
}

}  // namespace folionix::ui::canvas
