#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include <imgui.h>

// Recorded wrappers of the toolkit's value controls (drop-downs, number fields, colour buttons,
// length-limited text fields) and the choice option, so the automation channel can find, click
// and type into them like the plain widgets.
namespace folionix::ui::widgets {

// One of a set of exclusive options over a one-byte (or 64-bit) field: shown selected when the
// field holds `value`; a click on it stores `value`. True only when the field changed, so a
// click on the option already chosen reports nothing.
bool choice_value(const char* label, std::uint8_t& field, std::uint8_t value);
bool choice_value(const char* label, std::uint64_t& field, std::uint64_t value);

// The same over an enumeration stored in one byte.
template <typename E>
bool choice_enum(const char* label, E& field, E value) {
    auto byte = static_cast<std::uint8_t>(field);
    const bool changed = choice_value(label, byte, static_cast<std::uint8_t>(value));
    field = static_cast<E>(byte);
    return changed;
}

// The rows of a short item list, as drawn inside an open drop-down: up to five (value, label)
// pairs, the list ending early at the first value 255. A row is shown selected while `field`
// holds its value; a click on a row of another value stores that value. True only when the field
// changed. Labels are shown as given.
inline constexpr std::uint8_t choice_list_end = 255;
struct ChoiceItem {
    std::uint8_t value = choice_list_end;
    std::string_view label;
};
bool choice_list5(std::uint8_t& field, const std::array<ChoiceItem, 5>& items);

// A drop-down showing `preview` while closed. `name` is what automation finds it by; `id` keeps
// the toolkit's memory of whether it is open. While open (true), draw the entries and then call
// end_combo. A click by the automation channel opens it.
bool begin_combo(const char* id, std::string_view name, std::string_view preview, float width = 0);
void end_combo();

// A number field dragged with the pointer or typed into (double-click), kept within
// [min, max]. True when the value changed.
bool drag_float(const char* id, std::string_view name, float& value, float speed, float min,
                float max, const char* format);
// A slider across the range, the handle at the value.
bool slider_float(const char* id, std::string_view name, float& value, float min, float max,
                  const char* format);
// The same whose value moves in whole `step`s counted from `min`, a typed value included; the
// track shows the value through `format`, its unit with it.
bool stepped_slider(const char* id, std::string_view name, float& value, float min, float max,
                    float step, const char* format);
// A slider's format: `number` (one printf conversion) then `suffix` shown as written.
std::string slider_format(std::string_view number, std::string_view suffix);
// `value` moved to the nearest whole step from `min` (halves up), kept within [min, max]; a
// value that is not a number gives `min`.
float snap_to_step(float value, float min, float max, float step);

// The same over a 64-bit real without bounds, `speed` per point dragged: a value typed in is
// kept to the last digit a float would lose.
bool drag_double(const char* id, std::string_view name, double& value, float speed,
                 const char* format);
// The same kept within [min, max].
bool drag_double(const char* id, std::string_view name, double& value, float speed, double min,
                 double max, const char* format);

// Called right after a drag field: a plain click on it (a press and release without moving)
// puts the caret in it for typing, as a double click does, so a number can be typed at once.
void type_on_click();

// The same over a whole number, `speed` per point dragged, shown through `format` (one %llu).
bool drag_u64(const char* id, std::string_view name, std::uint64_t& value, std::uint64_t min,
              std::uint64_t max, float speed = 1.0f, const char* format = "%llu");

// An opaque colour button that opens the toolkit's picker. True when the colour changed.
bool colour_button(const char* id, std::string_view name, std::array<std::uint8_t, 3>& rgb);

// The same over a colour whose parts run from 0 to 1, as documents and settings keep them.
bool colour_button(const char* id, std::string_view name, std::array<double, 3>& colour);

// A one-line text field `width` points wide (0: the toolkit's default) that holds at most
// `max_chars` characters, counted as code points: typed or pasted text beyond that is cut off.
// `name` is the label automation focuses it by; `hint` shows while it is empty. True when the
// text changed.
bool limited_text_field(const char* id, std::string_view name, std::string& text,
                        std::size_t max_chars, float width = 0, const char* hint = nullptr);

// The same field without a limit: its text grows with whatever is typed or pasted.
bool text_field(const char* id, std::string_view name, std::string& text, float width = 0,
                const char* hint = nullptr);

// The text cut to at most `max_chars` code points (a broken UTF-8 tail is dropped whole).
std::string_view first_code_points(std::string_view text, std::size_t max_chars);

}  // namespace folionix::ui::widgets
