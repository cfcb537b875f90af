#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>

#include "print/layout.hpp"
#include "tolvo/print/print_options.hpp"
#include "ui/print/print_dialog_state.hpp"

namespace folionix::ui::print_ui {

// A print request made from the dialog: how the sheets are laid out and how they are sent.
struct PreparedJob {
    print::Layout layout;
    tolvo_print::PrintOptions options;
};

// The grid of a pages-per-sheet count: cells along the sheet's short side and along its long
// side. 2, 4, 6, 9 and 16 have their own; any other count takes the square's side rounded up
// as columns and as many rows as it needs.
std::pair<std::uint32_t, std::uint32_t> grid_of(std::uint32_t pages_per_sheet);

// The job the dialog's choices describe for a document of `page_count` pages with these page
// labels, sent to `printer` (none: saved as a PDF) under `title`; or the reason none can be
// made, in the interface language ("there are no pages to print", a page-selection error with
// its page filled in, the two-sided refusal of Cut and stack).
std::expected<PreparedJob, std::string> prepare_print_job(const PrintDialogState& state,
                                                          std::uint64_t page_count,
                                                          std::span<const std::string> labels,
                                                          const std::optional<std::string>& printer,
                                                          std::string title);

}  // namespace folionix::ui::print_ui
