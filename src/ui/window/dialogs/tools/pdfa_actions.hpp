#pragma once

namespace folionix::ui {
struct App;
}

// The PDF/A dialog's two actions on the current document.
namespace folionix::ui::pdfa {

// Checks the current document against the dialog's level and keeps the findings; a document
// that is not parsed is left not verified.
void verify(App& app);

// Applies the automatic repairs as one undoable change, verifies again and says in the status
// line what is left. False when the change failed (the edit path said why).
bool convert(App& app);

}  // namespace folionix::ui::pdfa
