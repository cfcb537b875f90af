#pragma once

#include <cstdint>
#include <string_view>

#include "ui/canvas/screen_geometry.hpp"

// The question a floating editor asks after Escape over typed text: "Discard the typed text?"
// with "Keep editing" and "Discard".
namespace folionix::ui::canvas {

enum class DiscardAnswer { none, keep_editing, discard };

// The question and its buttons at the cursor, the buttons right-aligned in a row `width` wide.
DiscardAnswer discard_question_row(float width);

// The same in a small floating area of its own at `at` (its top-left corner, on screen), for
// editors whose own box has no room for it; `salt` and `document_id` keep the areas apart.
DiscardAnswer discard_question_area(std::string_view salt, std::uint64_t document_id,
                                    ScreenPoint at);

}  // namespace folionix::ui::canvas
