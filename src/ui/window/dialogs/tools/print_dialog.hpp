#pragma once

#include <string>
#include <vector>

#include "pages/page_geometry.hpp"
#include "print/layout.hpp"
#include "ui/window/app.hpp"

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
PrintPreview print_preview(const printing::State& printing, const PrintDocumentFacts& facts,
                           const std::string& title);

// Starts what the dialog's primary button asked for: the print job for the chosen printer, or
// the save picker for the print-ready PDF. False, with the reason in the status line, when
// nothing started; the dialog then stays open.
bool start_print_job(App& app);

}  // namespace folionix::ui::dialogs
