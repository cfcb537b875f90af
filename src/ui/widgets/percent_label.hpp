#pragma once

#include <string>

#include "ui/theme/theme.hpp"

// The percentage beside a colour's opacity: "50%" in the medium face, a little fainter than the
// colour it is given.
namespace folionix::ui::widgets {

// `value` (0 to 1) times 100 with no decimals, halves going to the even neighbour, then "%":
// 0.125 reads "12%". Values outside 0 to 1 are held to it; one that is not a number reads "100%".
std::string percent_text(float value);
// The colour faded to 70 percent: each of its premultiplied channels times 0.7, rounded.
theme::Color percent_label_colour(theme::Color premultiplied);
// Draws the text at the cursor at 12 points and records it as a label.
void percent_label(float value, theme::Color premultiplied);

}  // namespace folionix::ui::widgets
