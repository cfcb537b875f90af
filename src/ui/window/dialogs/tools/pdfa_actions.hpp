#pragma once

namespace folionix::ui {
struct AppCore;
}

namespace folionix::ui::pdfa {
struct PdfaState;
}

// The PDF/A dialog's two actions on the current document.
namespace folionix::ui::pdfa {

// Checks the current document against the dialog's level and keeps the findings; a document
// that is not parsed is left not verified.
void verify(AppCore& app, PdfaState& state);

// Applies the automatic repairs as one undoable change, verifies again and says in the status
// line what is left. False when the change failed (the edit path said why).
bool convert(AppCore& app, PdfaState& state);

}  // namespace folionix::ui::pdfa
