#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "forms/field.hpp"

// What the canvas paints itself for a widget whose value changed after its page image was
// drawn: the page shows the old value until the renderer's new image arrives.
namespace folionix::ui::canvas {

// A password field's value as shown: one bullet per character (code point), not per byte.
std::string masked_value(std::string_view value);

// The first value string, none when the field has no value.
const std::string* first_value(const folionix::forms::Field& field);

// A check box shows its mark for any first value other than "Off".
bool shows_check_mark(const folionix::forms::Field& field);

// A radio widget shows its dot when the group's first value is the widget's on-state name
// (neither present counts as equal).
bool shows_radio_dot(const folionix::forms::Field& field, const folionix::forms::Widget& widget);

// The rows of a list box widget as drawn: the first drawn option, how many rows its height
// holds, and the layout they use (the widget's own, else first row 0, margin 2, row height 13.8
// and font size 12 PDF units).
struct LiveListRows {
    folionix::forms::ListLayout layout;
    std::uint64_t first = 0;
    std::uint64_t visible = 1;
    std::vector<bool> selected;  // per option
};
LiveListRows live_list_rows(const folionix::forms::Field& field,
                            const folionix::forms::Widget& widget);

}  // namespace folionix::ui::canvas
