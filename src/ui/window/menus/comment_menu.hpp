#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "annot/comment_list.hpp"
#include "ui/canvas/menu_requests.hpp"
#include "ui/widgets/colour_swatches.hpp"

// The "Set status" and "Colour" entries of a comment's context menu. Neither body changes the
// document: each leaves one edit in the caller's command slot (dropping any edit there) and
// closes the menu; the page view applies the edit after the frame.
namespace folionix::ui::widgets {

// The "Set status" body: the review states in the order None, Accepted, Cancelled, Completed,
// Rejected; a click queues the status edit with the state's code, recorded under `author`.
void fixed_choice_menu(canvas::MenuCommand& slot, std::uint64_t page, std::uint64_t comment,
                       std::string_view author);

}  // namespace folionix::ui::widgets

namespace folionix::ui::chrome {

// The "Colour" body: the colour picker started from the comment's colour (none when it has
// none); an applied colour queues the comment's recolouring.
void colour_popup_body(const annot::Comment& comment, canvas::MenuCommand& slot, std::uint64_t page,
                       std::uint64_t index, std::vector<swatches::Rgb>& recent);

}  // namespace folionix::ui::chrome

namespace folionix::ui::canvas {

// The entries "Set status" and then "Colour", each a submenu opening its body beside it. The
// caller disables them with a disabled scope around the call.
void comment_menu(MenuCommand& slot, std::uint64_t page, std::uint64_t index, std::string_view author,
                  const annot::Comment& comment, std::vector<swatches::Rgb>& recent);

}  // namespace folionix::ui::canvas
