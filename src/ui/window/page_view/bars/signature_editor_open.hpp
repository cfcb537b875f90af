#pragma once

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

namespace folionix::ui::fill_sign {

// Opens the Signature dialog on the saved signature (or initials) when there is one, else on a
// typed suggestion from the author name.
void open_signature_editor(App& app, bool initials);

}  // namespace folionix::ui::fill_sign
