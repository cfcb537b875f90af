#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace folionix::ui::canvas {

// The inline field editor that the page view holds while the user types into a form field; it
// is committed before any command runs. A plain value: copies are deep and independent, and two
// editors compare equal member by member (a NaN position is never equal).
struct PendingEdit {
    std::string field_name;                  // full name of the field being edited
    std::string text;                        // the text in the editor
    std::vector<std::string> values;         // the field's values when editing began
    std::optional<std::string> picker_text;  // the editor text the date picker last read
    std::uint64_t widget = 0;                // the widget being edited
    std::uint32_t caret = 0;                 // caret position, in characters
    std::pair<float, float> click_point{};   // where the click that opened the editor landed
    std::int32_t picker_year = 0;            // the month the date picker shows ...
    std::uint32_t picker_month = 0;          // ... 1 to 12, 0 while the picker is closed
    std::uint32_t selection_anchor = 0;      // the other end of the selected range
    std::optional<std::array<float, 4>> picker_rect;  // the open date picker on screen
    bool focus_requested = false;  // the editor takes keyboard focus on its next frame
    bool select_all_on_focus = false;

    bool operator==(const PendingEdit&) const = default;
};

}  // namespace folionix::ui::canvas
