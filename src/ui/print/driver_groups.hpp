#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "tolvo/print/print_options.hpp"
#include "ui/print/print_dialog_state.hpp"

namespace folionix::ui::print_ui {

// A run of driver settings of one group that stand next to each other: the dialog draws a
// heading (when the group has a name) and one grid per run.
struct DriverRun {
    std::string group;
    std::size_t first = 0;
    std::size_t count = 0;
    bool operator==(const DriverRun&) const = default;
};

// The settings cut where the group name changes (compared byte for byte), in order: a group
// that comes back later is a run of its own.
std::vector<DriverRun> driver_runs(std::span<const tolvo_print::DriverSetting> settings);

// The value a driver setting shows and is printed with: the one chosen in the dialog for that
// printer, else the driver's default.
const std::string& chosen_value(const PrintDialogState& state,
                                const tolvo_print::DriverSetting& setting);

}  // namespace folionix::ui::print_ui
