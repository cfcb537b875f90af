#pragma once

#include <optional>

namespace folionix::settings {
struct App;
}  // namespace folionix::settings

namespace folionix::ui::fill_sign {

struct SignatureEditor;

// Opens the Signature dialog on the saved signature (or initials) when there is one, else on a
// typed suggestion from the author name, into `editor`.
void open_signature_editor(settings::App& app, std::optional<SignatureEditor>& editor,
                           bool initials);

}  // namespace folionix::ui::fill_sign
