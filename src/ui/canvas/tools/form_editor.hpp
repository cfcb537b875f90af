#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "forms/field.hpp"
#include "ui/canvas/page_coordinates.hpp"
#include "ui/canvas/tools/canvas_input.hpp"
#include "ui/canvas/tools/page_widgets.hpp"
#include "ui/forms/field_arrange.hpp"
#include "ui/forms/field_selection.hpp"
#include "ui/menus/canvas_handles.hpp"

// Preparing a form on the page: picking widgets, moving and resizing them by their corners,
// rubber-band selection and adding fields with the field tools. Every change of the document is
// one edit for the tab's pending slot.
namespace folionix::ui::canvas {

enum class FormDrag : std::uint8_t { NewField = 0, Band = 1, Move = 2, Resize = 3, None = 255 };

struct FormEditState {
    bool preparing = false;  // the tab is in form-preparation mode
    // The number of fields the document had when the last field was added, so the new one can
    // be selected once it exists.
    std::optional<std::uint64_t> pending_add_marker;
    ui::forms::FieldSelection selection;
    // The selection when a rubber band started.
    std::optional<ui::forms::FieldSelection> snapshot;
    std::uint64_t drag_page = 0;
    FormDrag drag = FormDrag::None;
    // Of a resize: the dragged corner moves the left (1) or right (0) edge, the top (1) or the
    // bottom (0) edge, on the screen.
    std::uint8_t corner_left = 0;
    std::uint8_t corner_top = 0;
    ScreenPoint band_start;
    ScreenPoint press;
    bool wait_for_release = false;  // presses are ignored until no button is down
};

// The tab is in form-preparation mode exactly while the application edits the form (see
// `ui::App::form_editing_active`); leaving it ends a drag under way.
void follow_form_editing(FormEditState& state, bool editing);

// Default size of a field placed by a click, width and height in points, by field tool.
inline constexpr std::array<std::array<double, 2>, 9> default_field_sizes{{
    {144, 22}, {14, 14}, {14, 14}, {144, 22}, {144, 54}, {72, 22}, {144, 108}, {108, 22}, {180, 36}}};

// The corner a resize drag holds (from corner_hit on the primary widget): the edges that move.
struct CornerHandle {
    std::uint8_t left = 0;
    std::uint8_t top = 0;
};

// A widget's screen rectangle as a move or resize drag leaves it (Shift keeps the ratio).
ScreenRect dragged_widget_rect(const ScreenRect& rect, FormDrag drag, CornerHandle corner,
                               ScreenPoint offset, bool keep_ratio);

// Toggles the widget in the selection with the modifier (the first becomes the primary), or
// makes it the only one.
void select_widget(ui::forms::FieldSelection& selection, const ui::forms::SelectedWidget& widget,
                   bool modifier);

struct FormEditPage {
    const DrawnPage& drawn;
    std::span<const folionix::forms::Field> fields;
    bool may_edit = false;
    // The field tool in use (0 text ... 8 signature); none: picking and moving.
    std::optional<std::uint8_t> field_tool;
};

struct FormEditOutcome {
    std::optional<engine::EditOp> edit;  // replaces a pending one
    std::optional<PointerShape> cursor;
    bool field_added = false;
    bool open_properties = false;
    bool pointer_taken = false;
};

// The form editor on one drawn page for this frame.
FormEditOutcome form_editor_on_page(FormEditState& state, const FormEditPage& page,
                                    const CanvasInput& in);

// The edit that adds a field of the tool's kind; a rectangle under 4 pixels either way gets the
// tool's default size with its top-left corner at the press, as the page is seen on the screen.
std::optional<engine::EditOp> add_field_edit(const DrawnPage& drawn, std::uint8_t tool,
                                             ScreenPoint press, ScreenPoint end,
                                             std::span<const folionix::forms::Field> fields,
                                             const ui::forms::FieldSelection& selection);

// The label of a widget in the editor: the part of the full name after its last dot.
std::string_view short_field_name(std::string_view full_name);

// What the editor draws of one widget this frame.
struct FormWidgetLook {
    ScreenRect rect;  // with a move or resize under way, where it will land
    bool primary = false;
    bool selected = false;
};
std::vector<FormWidgetLook> form_editor_looks(const FormEditState& state,
                                              std::span<const PageWidget> widgets,
                                              std::uint64_t page,
                                              std::optional<ScreenPoint> pointer, bool shift);

// Label text size: 9 points at actual size, between 7 and 13.
float form_label_size(float zoom);

// The dark box of a field's name label for a widget on screen and a name `text_width` by
// `text_height`: centred in the widget when it fits inside with its 6-point margins; otherwise
// (a check box, a radio button) just above it, or below when the page's top is too near, so
// that the label never hides the widget it names.
ScreenRect field_label_box(const ScreenRect& widget, float text_width, float text_height,
                           const ScreenRect& page);

}  // namespace folionix::ui::canvas
