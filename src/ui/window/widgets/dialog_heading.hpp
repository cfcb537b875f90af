#pragma once

#include <string>
#include <string_view>

// The heading of the signing dialogs and the labelled text field of their forms, drawn into the
// caller's current (normally vertical) layout.
namespace folionix::ui::sign_ui {

// The translated `english` title in the semibold face at 18 points, then a separator line with
// 4 points above it and 8 below, under which the dialog's content starts.
void dialog_heading(std::string_view english);

// `label` (already translated) over a text field bound to `value` spanning the whole width,
// single-line or, for `multi_line`, at least two rows high; automation finds the field under
// the label's text.
void labelled_text_field(std::string_view label, std::string& value, bool multi_line);

}  // namespace folionix::ui::sign_ui
