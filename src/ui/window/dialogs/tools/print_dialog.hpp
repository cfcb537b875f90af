#pragma once

#include <string>
#include <vector>

#include "engine/session/open_document.hpp"
#include "pages/page_geometry.hpp"
#include "print/layout.hpp"
#include "ui/print/print_state.hpp"

namespace folionix::engine {
class Engine;
}  // namespace folionix::engine

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

// What the Print dialog reads of the document each frame and what its Print button starts.
namespace folionix::ui::dialogs {

struct PrintDocumentFacts {
    std::vector<folionix::pages::DisplaySize> sizes;  // each page as shown, in points
    std::vector<std::string> labels;        // one per page, or none without page labels
};
PrintDocumentFacts print_facts(const engine::OpenDocument& doc);

// The sheets the current choices make, or the reason there are none (translated); a layout the
// planner refuses gives no sheets and no text.
struct PrintPreview {
    std::vector<print::Sheet> sheets;
    std::string error;
};
PrintPreview print_preview(const printing::State& printing, const PrintDocumentFacts& facts);

// Label mode's printed areas: for each of `pages`, the inked part of the page as shown and
// whether its text runs upwards. A page that shows no ink, or cannot be drawn, has none.
std::vector<std::pair<std::uint64_t, print::PrintedArea>> find_label_areas(
    const engine::Engine& engine, const engine::OpenDocument& doc,
    const std::vector<folionix::pages::DisplaySize>& sizes,
    const std::vector<std::uint64_t>& pages);

// In Label mode, finds the printed areas again when the job's page list changed.
void refresh_label_areas(print_ui::PrintDialogState& state, const engine::Engine& engine,
                         const engine::OpenDocument& doc, const PrintDocumentFacts& facts);

// The chosen printer's own driver settings, a labelled grid per run of a group, once they were
// read for that printer; a choice is kept for the job in the dialog's printer options.
void printer_settings_groups(printing::State& printing);

}  // namespace folionix::ui::dialogs

namespace folionix::ui::print_ui {

// The dialog's button row: the primary "Print" (or "Save as PDF" with no printer chosen, and
// "Print" greyed while the printer list is still looked up), off unless the choices make at
// least one sheet; then "Cancel". Sets the flag of the button clicked this frame.
void print_buttons(const printing::State& printing, const dialogs::PrintPreview& preview,
                   bool& primary, bool& cancel);

// Starts what the dialog's primary button asked for: the print job for the chosen printer, or
// the save picker for the print-ready PDF. False, with the reason in the status line, when
// nothing started; the dialog then stays open. True too while the job waits for the user's
// typed text to go into the document: it starts, as the dialog was set, once that is in.
bool start_print(App& app);

// The card over the window while print jobs run: the oldest job's sheet as it is sent, unless
// another job (the optimiser) holds the card; taken down once the last print job ended, only
// when the print jobs had filled it.
void show_print_progress(App& app);

}  // namespace folionix::ui::print_ui
