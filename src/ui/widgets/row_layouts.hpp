#pragma once

#include <functional>

// The two row layouts that dialog groups and panels share.
namespace folionix::ui::widgets {

// A row of items on the current line, laid out left to right, one interactive row high at first,
// a text in it centred across that height as the fields beside it are. It is a group of the
// enclosing window, not an area of its own, so keyboard order, scrolling and hovering stay the
// dialog's. A disabled row keeps its size, so the dialog does not jump when the option changes.
void horizontal_row(const std::function<void()>& content);

// A row over the whole width and height left, its content (one interactive row high) centred
// across that height. `id` names the row's own area.
void centered_row(const char* id, const std::function<void()>& content);

}  // namespace folionix::ui::widgets
