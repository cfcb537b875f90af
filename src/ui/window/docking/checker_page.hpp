#pragma once

#include <cstdint>
#include <optional>

#include "ui/dialogs/accessibility_check.hpp"
#include "ui/dialogs/checker_results.hpp"

// The Accessibility page of the side panel: the kept report of the shown document by category
// and rule, its findings, explanations and the comparison with the run before. It changes only
// its own display choices and hands one request back for the panel host to carry out.
namespace folionix::ui::a11y_ui {

std::optional<CheckerAction> results_panel(CheckerState& state,
                                           std::uint64_t document);

}  // namespace folionix::ui::a11y_ui
