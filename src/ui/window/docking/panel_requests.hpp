#pragma once

#include <cstdint>
#include <optional>

#include "engine/session/open_document.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/dialogs/checker_results.hpp"

namespace folionix::ui {
struct AppCore;
struct ToolRecords;
}  // namespace folionix::ui

namespace folionix::ui::widgets {
struct SidePanelsState;
}  // namespace folionix::ui::widgets

// Requests of the side panel's pages that the host carries out after drawing them.
namespace folionix::ui::panels {

// One request of the Accessibility page: a fix, a skipped rule, a new run, the report, the
// options, or a finding's place. A skipped rule is kept in the check's report in `records`; a
// selected tag opens on the Tags page of `side_panels`.
void apply_checker_action(AppCore& app, ToolRecords& records, widgets::SidePanelsState& side_panels,
                          const a11y_ui::CheckerAction& action);

}  // namespace folionix::ui::panels
