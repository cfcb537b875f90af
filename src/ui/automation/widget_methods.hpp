#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/automation/link.hpp"

// Finding widgets in the last frame's widget tree, and the methods that act on one: ui.inspect,
// ui.click by id or label, ui.focus.
namespace folionix::ui::control {

// Enabled nodes accepting a click whose lower-cased label equals `lowered` (already lower-cased).
std::vector<std::uint64_t> find_clickable_by_label(const WidgetTree& tree,
                                                   std::string_view lowered);
// Enabled nodes accepting focus whose label equals `label`, ASCII letters compared without case.
std::vector<std::uint64_t> find_focusable_by_label(const WidgetTree& tree, std::string_view label);

// The description of one widget that ui.inspect lists.
Json widget_record(const WidgetNode& node, std::size_t depth, bool focused);

inline constexpr std::uint64_t default_inspect_limit = 500;

Outcome inspect(InputQueue& shared, const Json& params);
// The widget branch of ui.click (taken when x and y are not both numbers).
Outcome click_widget(InputQueue& shared, const Json& params);
Outcome focus(InputQueue& shared, const Json& params);

}  // namespace folionix::ui::control
