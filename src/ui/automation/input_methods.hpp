#pragma once

#include <cstdint>

#include "ui/automation/link.hpp"

// The methods that act as the user's mouse and keyboard: they check every parameter, then queue
// their input batches for later frames and answer once those have been delivered.
namespace folionix::ui::control {

inline constexpr std::uint64_t default_drag_steps = 8;
inline constexpr std::uint64_t max_drag_steps = 200;

Outcome move_pointer(InputQueue& shared, const Json& params);
// ui.click when "x" and "y" are both numbers.
Outcome click_at(InputQueue& shared, const Json& params);
Outcome drag(InputQueue& shared, const Json& params, bool held_options);
Outcome type_text(InputQueue& shared, const Json& params);
Outcome press_key(InputQueue& shared, const Json& params);

}  // namespace folionix::ui::control
