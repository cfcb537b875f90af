#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>

#include "settings/app_state.hpp"
#include "ui/forms/field_selection.hpp"

// What the field-properties command acts on.
namespace folionix::ui::commands {

// A copy of the field selected in tab `tab`: the reference widget of its document's selection
// (`selections` is keyed by document id), or none when nothing is selected there. `tab` must
// be an index of `tabs`; the caller passes the current tab.
std::optional<forms::SelectedWidget> selected_field(
    std::span<const settings::DocumentTab> tabs, std::size_t tab,
    const std::map<std::uint64_t, forms::FieldSelection>& selections);

}  // namespace folionix::ui::commands
