#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The rules of the text box laid over a text form field while it is filled in on the page: its
// size at the page's scale, where a click puts the caret, how a length limit holds, and how the
// keys and focus of a frame end the edit.
namespace folionix::ui::canvas {

// Field flags of a text field that the box follows.
inline constexpr std::uint32_t kFieldMultilineFlag = 1u << 12;
inline constexpr std::uint32_t kFieldPasswordFlag = 1u << 13;

// The box's font stays readable when zoomed far out and within the toolkit's glyph sizes.
inline constexpr float kFieldEditorMinFont = 3;
inline constexpr float kFieldEditorMaxFont = 64;
// Inner margins of the box in interface points: narrow, so the text sits where the field's own
// appearance puts it.
inline constexpr float kFieldEditorMarginX = 3;
inline constexpr float kFieldEditorMarginY = 1;

inline constexpr std::uint32_t kFieldCombFlag = 1u << 24;

// The text an open editor should show once the field's value changed under it (a calculation
// or a script ran after the edit began, as when Tab leaves one input of a total for the total
// itself): the new value while nothing was typed yet; none to keep the editor as it is. Typed
// text is the user's and is never replaced.
std::optional<std::string> refreshed_editor_text(std::string_view opened, std::string_view typed,
                                                 std::string_view value);

// How the interface's proportional font measures text at a size (points): one line's width, and
// the height of the text wrapped at a width.
struct FieldTextMeasure {
    std::function<float(std::string_view text, float size)> line_width;
    std::function<float(std::string_view text, float size, float wrap_width)> wrapped_height;
};

// The editor's font size in PDF points for a text field whose widget is `width` by `height`
// page units: the size its default appearance `da` names (at most 300), else one that fits
// `text` in the widget less 3 points each side, from 12 down to 4.
float field_editor_font_size(std::string_view da, std::uint32_t field_flags,
                             std::optional<std::uint32_t> max_length, double width, double height,
                             std::string_view text, const FieldTextMeasure& measure);

struct FieldEditorBox {
    float font_points = 0;  // interface points
    float width = 0;
    std::uint32_t rows = 1;
    bool multiline = false;
    bool password = false;
    std::optional<std::uint32_t> char_limit;  // in characters (code points)

    bool operator==(const FieldEditorBox&) const = default;
};

// The box for a field widget `rect_width` by `rect_height` interface points, whose default
// appearance asks for `font_size` PDF points, at `view_scale` interface points per PDF point.
FieldEditorBox field_editor_box(float rect_width, float rect_height, float font_size,
                                float view_scale, bool multiline, std::uint32_t field_flags,
                                std::optional<std::uint32_t> max_length);

// The bytes to delete after an edit so that `text` holds at most `limit` characters: the excess
// just before the caret (byte offset `caret`), which is what was just typed or pasted. Nothing
// when the text is within the limit.
std::optional<std::pair<std::size_t, std::size_t>> over_limit_span(std::string_view text,
                                                                   std::size_t caret,
                                                                   std::uint32_t limit);

// The character position (in code points) nearest to a point given relative to the top-left
// of the laid-out text: its line from `y` and `line_height`, then the boundary nearest to `x`.
// `width_of` measures one character of a line; a run's width is the sum of its characters'.
using TextWidth = std::function<float(std::string_view)>;
std::size_t nearest_char_index(std::string_view text, float x, float y, float line_height,
                               const TextWidth& width_of);

// What the keys and focus of one frame do to the edit.
enum class FieldEditorEnd : std::uint8_t {
    Editing,         // nothing: go on editing
    Cancel,          // Escape: the page view drops the edit
    NextField,       // Tab
    PreviousField,   // Shift+Tab
    IntoDatePicker,  // focus went to the field's date picker: keep the edit open
    TakeFocusBack,   // the page view asked to keep the focus: take it back next frame
    Commit,          // focus went elsewhere: store the value
};

struct FieldEditorFrame {
    bool escape = false;  // pressed this frame
    bool tab = false;
    bool enter = false;
    bool shift = false;  // held
    bool lost_focus = false;
    bool multiline = false;
    bool pointer_in_date_picker = false;
    bool keep_focus = false;
};

FieldEditorEnd field_editor_end(const FieldEditorFrame& frame);

}  // namespace folionix::ui::canvas
