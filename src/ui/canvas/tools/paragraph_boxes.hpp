#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "geom/rect.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/tools/canvas_input.hpp"

// The paragraphs of a page under "Edit text & images": each shown as a thin box that can be
// moved by its body, made narrower or wider by its side grips, and opened for editing by a
// click. The editing itself belongs to the paragraph overlay, which reads `open`.
namespace folionix::ui::canvas {

enum class ParagraphGrip : std::uint8_t { Body = 0, Left = 1, Right = 2, None = 255 };

struct ParagraphDrag {
    std::uint64_t page = 0;
    std::uint64_t paragraph = 0;
    std::uint64_t revision = 0;
    ScreenPoint press;
    ParagraphGrip grip = ParagraphGrip::None;
};

// One paragraph of the page: its number among the page's paragraphs, its text and its box on
// the screen (already grown by 2 pixels).
struct ParagraphBox {
    std::uint64_t index = 0;
    std::string text;
    ScreenRect box;
    geom::Rect rect;  // the paragraph's bounds in PDF units
};

// Said on a click on letters drawn as filled shapes, English.
inline constexpr std::string_view form_text_refusal =
    "This text is part of a graphic placed on the page (a form XObject), and only the page's own "
    "text can be edited. Click beside the text to select the graphic.";
inline constexpr std::string_view shape_text_refusal =
    "This text is drawn as shapes and can't be edited as text. Recognize Text can turn it into "
    "text you can edit.";

struct ParagraphToolState {
    std::optional<ParagraphDrag> drag;
    // The paragraph open for editing (page, paragraph), for the paragraph overlay.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> open;
    // Where the click that opened it was, for the overlay to put the caret there.
    std::optional<ScreenPoint> opened_at;
    // The open paragraph's text box had the keyboard in the last frame: typing goes in at its
    // caret (before, it is kept for the box).
    bool typing = false;
    // The open paragraph's preview drew its characters where the page or the commit sets them
    // in the last frame (not yet, while the commit of what was just typed is being made).
    bool preview_laid = false;
    // The paragraph committed last is still drawn as it was typed: its page is not drawn with
    // the edit yet.
    bool landing = false;
    // Why the paragraph clicked last could not be opened, for the window to say once.
    std::optional<std::string> refusal;
    // The page whose text drawn as shapes was clicked last, for the window to offer text
    // recognition of it once.
    std::optional<std::uint64_t> recognition_offer;
    // The other paragraphs of the open paragraph's page on screen, as last drawn: the floating
    // format bar keeps off them.
    std::vector<ScreenRect> around_open;
    // The tool palette's frame as last drawn, which the format bar keeps off too; none while
    // the palette is hidden.
    std::optional<ScreenRect> palette;
};

// The paragraph box under a point, topmost (last) first, and which part of it: with grips, a
// band from 6 pixels above to 6 below the box, and zones reaching 6 pixels outside each side
// edge and min(width / 4, 6) inside it; the nearer edge wins where both match.
std::optional<std::pair<std::size_t, ParagraphGrip>> paragraph_at(
    std::span<const ParagraphBox> boxes, ScreenPoint at, bool grips);

// The box as a drag by `dx` leaves it: moved, or one side moved but never closer than 12 pixels
// to the other.
ScreenRect dragged_paragraph_box(const ScreenRect& box, ParagraphGrip grip, ScreenPoint offset);

// Height of the side grips of a box: half its height, 14 to 28 pixels.
float paragraph_grip_height(float box_height);

struct ParagraphPage {
    const DrawnPage& drawn;
    std::span<const ParagraphBox> paragraphs;
    std::uint64_t revision = 0;
    // Drawn text no paragraph holds, as its font doesn't say which letters it shows (on screen).
    std::span<const ScreenRect> unreadable = {};
    // Lines whose letters are drawn as filled shapes, so no text is there to edit (on screen).
    std::span<const ScreenRect> shapes = {};
    // Text drawn inside Form XObjects, which the page's own content does not hold (on screen).
    std::span<const ScreenRect> in_forms = {};
};

struct ParagraphOutcome {
    std::optional<engine::EditOp> edit;
    std::optional<PointerShape> cursor;
    bool pointer_taken = false;
    // The paragraph under the pointer, to be outlined, and whether its grips are shown.
    std::optional<std::size_t> hovered;
    bool grips = false;
    // While a drag lasts: the box where it would land.
    std::optional<ScreenRect> dragged;
};

ParagraphOutcome paragraph_tool_on_page(ParagraphToolState& state, const ParagraphPage& page,
                                        const CanvasInput& in);

}  // namespace folionix::ui::canvas
