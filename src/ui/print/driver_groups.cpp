/*
 * Splits a printer's driver settings into drawable runs and looks up the value in force for each
 * setting.
 */
#include "ui/print/driver_groups.hpp"

namespace folionix::ui::print_ui {

std::vector<DriverRun> driver_runs(std::span<const tolvo_print::DriverSetting> settings) {
    std::vector<DriverRun> runs;
    for (std::size_t i = 0; i < settings.size(); ++i) {
        // Groups A, A, B, A give runs starting at 0, 2 and 3 with counts 2, 1 and 1.
        if (runs.empty() || runs.back().group != settings[i].group)
            runs.push_back({settings[i].group, i, 0});
        ++runs.back().count;
    }
    return runs;
}

const std::string& chosen_value(const PrintDialogState& state,
                                const tolvo_print::DriverSetting& setting) {
    const auto chosen = state.printer_options.find(setting.name);
    // The reference points into state or setting, so it must not outlive either.
    return chosen != state.printer_options.end() ? chosen->second : setting.default_value;
}

}  // namespace folionix::ui::print_ui
