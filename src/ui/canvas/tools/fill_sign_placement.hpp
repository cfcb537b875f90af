#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>

#include "engine/commands/edit_op.hpp"
#include "engine/commands/signature_edits.hpp"
#include "settings/signature_forms.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/tools/canvas_input.hpp"

// Placing Fill & Sign items with a click: marks, dates, typed text and the saved signature or
// initials. The items are comments made through the edit they leave.
namespace folionix::ui::canvas {

enum class FillSignTool : std::uint8_t {
    Text = 0, Check = 1, Cross = 2, Dot = 3, Line = 4, Date = 5, Signature = 6, Initials = 7
};

struct FillSignPage {
    const DrawnPage& drawn;
    bool may_comment = false;
    double text_size = 12;
    const std::optional<settings::SavedSignature>* signature = nullptr;
    const std::optional<settings::SavedSignature>* initials = nullptr;
    std::string date_text;
    std::string author;
};

struct FillSignOutcome {
    std::optional<engine::EditOp> edit;
    std::optional<PointerShape> cursor;
    bool create_signature = false;  // the user must make a signature (or initials) first
    bool create_initials = false;
    std::optional<std::uint64_t> signed_page;
    bool pointer_taken = false;
};

// The text tool only shows its cursor here: its typing box is the Fill & Sign text entry's.
FillSignOutcome fill_sign_on_page(FillSignTool tool, const FillSignPage& page,
                                  const CanvasInput& in);

// Where typed text starts for a click: half its box (0.6 times the text size and 3 points)
// towards the top of the page as
// shown.
engine::Point fill_text_anchor(engine::Point at, double size, std::uint16_t page_rotation);

// Placed pictures and typed marks share the engine's fit.
using engine::signature_placement_rect;

// A drawn mark measures this many points per pad width.
inline constexpr double pad_width_points = 150;

// A saved mark placed with its left edge at the point, centred on it vertically and upright
// for the reader of the turned page: drawn strokes as ink, a typed text as the filled outlines
// of the signature typeface, a picture as a stamp. None when nothing could be drawn.
}  // namespace folionix::ui::canvas

// The builders of the Fill & Sign edits belong with the marks they place.
namespace folionix::ui::fill_sign {

std::optional<engine::EditOp> place_saved_mark(std::uint64_t page,
                                               const engine::PageInfo& record, engine::Point at,
                                               const settings::SavedSignature& mark,
                                               bool initials, const std::string& author);
std::optional<engine::EditOp> drawn_signature_edit(std::uint64_t page, std::uint16_t rotation,
                                                   engine::Point at,
                                                   const settings::Strokes& strokes,
                                                   const std::string& author);

}  // namespace folionix::ui::fill_sign

namespace folionix::ui::canvas {

}  // namespace folionix::ui::canvas
