#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <imgui.h>

// The rows the field dialogs are built from: two-column grids with translated labels, text
// fields automation can find by their label, and the flag, colour and alignment controls.
// English texts are translated where they are shown; ids stay English so they never change
// with the language.
namespace folionix::ui::dialogs::field_rows {

// "Translated##id-english".
std::string labelled(std::string_view english, std::string_view id);

bool begin_grid(const char* id, float spacing_x, float spacing_y);
void end_grid();
// Starts a grid row: the label cell, then the cursor in the control cell.
void grid_label(std::string_view english);

// A single-line text field `width` points wide, found by automation as `name`.
bool text_field(const char* id, std::string_view name, std::string& text, float width);
// The same with a grey hint while empty, and a multi-line field of `size` points; both are found by
// automation as `name`.
bool hint_text_field(const char* id, std::string_view name, std::string_view hint,
                     std::string& text);
bool multiline_field(const char* id, std::string_view name, std::string& text, ImVec2 size,
                     std::string_view hint = {});
// Enter (or the keypad's) was pressed this frame.
bool enter_pressed();
bool checkbox_row(std::string_view english, bool& value);

// A check box over one bit of the field flags; `inverted` shows it ticked while the bit is clear.
bool flag_checkbox(std::string_view english, std::uint32_t& flags, std::uint32_t mask,
                   bool inverted);

// A colour button over components from 0 to 1.
bool colour_row(const char* id, std::string_view name, std::array<double, 3>& colour);
// "No color" (ticked while absent; unticking gives black) and the colour button.
bool optional_colour_row(const char* id, std::optional<std::array<double, 3>>& colour);
// A drop-down over a one-byte value found by automation as `name`; a value beyond the labels
// shows the last one, and no entry is marked until one is picked. `choices` draws the list when
// given, else the labels are listed.
bool clamped_combo(const char* id, std::string_view name,
                   std::span<const std::string_view> labels, std::uint8_t& value, float width,
                   bool (*choices)(std::uint8_t&) = nullptr);
// The list of the alignment combo box: Left (0), Center (1), Right (2).
bool alignment_choices(std::uint64_t& alignment);
// Left, Center, Right over a quadding value (shown "Left" at 0 or less, "Right" at 2 or more).
bool alignment_combo(std::uint64_t& alignment);
// Thin (1), Medium (2), Thick (3) over a border width, shown by the nearest band above it.
// The list of the "Line Thickness:" combo box: Thin (1), Medium (2), Thick (3).
bool thickness_choices(double& width);
bool thickness_combo(double& width);

// The plain "Delete" button that ends a row of the Actions list; true when clicked.
bool action_delete_button();

// "Delete" (hover text "Delete {o}") and, past the first option, "Up" for the option `text` at
// `index` of a list: a click records the index as the one to delete or to move up one place.
void option_item_menu(std::string_view text, std::size_t index,
                      std::optional<std::size_t>& remove, std::optional<std::size_t>& raise);

}  // namespace folionix::ui::dialogs::field_rows
