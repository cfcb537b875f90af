#pragma once

#include <optional>

#include "ui/dialogs/dialog_outcome.hpp"

namespace folionix::ui {
struct AppCore;
}  // namespace folionix::ui

namespace folionix::ui::fill_sign {

struct EditorTextures;
struct SignatureEditor;

// The body of the Signature dialog: tabs, the current tab's pad or preview, and Apply, which
// keeps the mark as the saved signature or initials.
void signature_editor_body(AppCore& app, std::optional<SignatureEditor>& signature_editor,
                           EditorTextures& textures, ui::dialogs::DialogOutcome& outcome);

}  // namespace folionix::ui::fill_sign
