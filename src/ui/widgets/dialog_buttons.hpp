#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The row of buttons that ends a modal dialog: the primary action at the right edge, secondary
// actions to its left.
namespace folionix::ui::widgets {

// Left edges of buttons placed from `right_edge` leftwards, in the order given (the first one
// touches the right edge), `spacing` apart.
std::vector<float> right_to_left_positions(std::span<const float> widths, float right_edge,
                                           float spacing);

// Draws the row across the available width and returns the English label of the button clicked
// in this frame (the last one when several were). Labels are English and shown translated, so
// callers compare the result with the English text whatever the interface language.
std::optional<std::string> dialog_buttons(std::string_view primary,
                                          std::span<const std::string_view> secondary);

}  // namespace folionix::ui::widgets
