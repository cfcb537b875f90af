#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "print/layout.hpp"
#include "tolvo/print/print_options.hpp"
#include "ui/print/print_dialog_state.hpp"

namespace folionix::ui::print_ui {

// What the print thread hands the printer beside the imposed sheets: the title, the printer's
// options, the printer, copies, collation, grey and two-sided.
using PrinterRequest = tolvo_print::PrintOptions;

// The grid of a pages-per-sheet count: cells along the sheet's short side and along its long
// side. 2, 4, 6, 9 and 16 have their own; any other count takes the square's side rounded up
// as columns and as many rows as it needs.
std::pair<std::uint32_t, std::uint32_t> grid_of(std::uint32_t pages_per_sheet);

// How the dialog's choices lay out the sheets of a document of `page_count` pages with these
// page labels, for the chosen printer (none: saved as a PDF, which must carry the grey itself);
// or the reason none can be made, in the interface language ("there are no pages to print", a
// page-selection error with its page filled in, the two-sided refusal of Cut and stack).
std::expected<print::Layout, std::string> prepare_print_job(
    const PrintDialogState& state, std::uint64_t page_count, std::span<const std::string> labels);

// How the job is sent to the chosen printer under `title`: the printer's own options when they
// were chosen for it, then the paper's form name as "media"; copies (0 as 1, at most 999),
// collate, grey and two-sided as chosen.
PrinterRequest printer_request(const PrintDialogState& state, std::string title);

}  // namespace folionix::ui::print_ui
