#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "engine/commands/edit_op.hpp"
#include "engine/session/open_document.hpp"
#include "ui/forms/field_selection.hpp"

// The Fields page of the side panel: the document's fields by page in tab order. It changes
// only the form-editing selection; what else a click asks for is handed back to the host.
namespace folionix::ui::forms {

// "{n} selected" over the distinct field names and "Properties…", which asks for the primary
// widget's properties (none without a primary).
void selection_summary_row(std::span<const std::string> names,
                           std::optional<SelectedWidget>& request,
                           const std::optional<SelectedWidget>& primary);

}  // namespace folionix::ui::forms

namespace folionix::ui::panels {

struct FieldsPanelResult {
    std::optional<forms::SelectedWidget> open_properties;
    std::optional<engine::EditOp> edit;  // a tab-order move
    // The page and the widget's rectangle (left, bottom, right, top in page space) to show.
    std::optional<std::pair<std::uint64_t, std::array<float, 4>>> show;
};

// `edit_mode`: the form is being prepared, so rows select and carry tab-order arrows.
// `extend`: Shift or Ctrl is held, so a click adds to the selection or takes out of it.
FieldsPanelResult fields_panel(const engine::OpenDocument& doc, std::span<const folionix::forms::Field> fields,
                               bool edit_mode, bool extend, forms::FieldSelection& selection);

}  // namespace folionix::ui::panels
