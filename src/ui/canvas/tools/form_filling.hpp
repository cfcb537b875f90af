#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "forms/field.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/tools/canvas_input.hpp"
#include "ui/canvas/tools/page_widgets.hpp"

// Filling in form fields on the page with the select tool: the cursor over a field, check boxes
// and radio buttons toggled by a click, list-box rows picked, signature fields handed on, and
// the notices for fields that can't be filled. Text and drop-down fields are typed into by the
// inline editor, which the page view opens on a press.
namespace folionix::ui::canvas {

inline constexpr std::uint32_t field_flag_no_toggle_to_off = 0x4000;
inline constexpr std::uint32_t field_flag_multi_select = 0x200000;

// Why a click filled nothing: 0 filling is not allowed, 1 the field is read-only, 2 the push
// button has no action.
struct FillNotice {
    std::uint8_t kind = 0;
    std::string field;
    bool operator==(const FillNotice&) const = default;
};

struct FillPage {
    const DrawnPage& drawn;
    std::span<const folionix::forms::Field> fields;
    bool may_fill = false;
    // Another interaction owns the pointer here (an added item, a comment's grip, a comment that
    // is not text markup): the fields stay out.
    bool blocked = false;
};

struct FillOutcome {
    std::optional<engine::EditOp> edit;
    std::optional<PointerShape> cursor;
    std::optional<FillNotice> notice;
    std::optional<std::string> signature_field;  // a signature field was clicked
    bool pointer_taken = false;
};

FillOutcome fill_fields_on_page(const FillPage& page, const CanvasInput& in);

// The first row a list box shows: its top index unless that hides the selected rows.
std::uint64_t first_list_row(std::uint64_t top, std::span<const std::uint64_t> selected_rows,
                             std::uint64_t visible, std::uint64_t option_count);

// The rows a list box of this height shows: at least 1, at most 10,000.
std::uint64_t visible_list_rows(double height, double inset, double row_height);

// The new value of a list box after a click on `row`: the row alone, toggled in the list
// (Ctrl/Command), or the range from the last selected row (Shift) for multi-select lists.
std::vector<std::string> list_click_value(const folionix::forms::Field& field, std::uint64_t row,
                                          const Modifiers& modifiers);

}  // namespace folionix::ui::canvas
