#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Small bodies that dialogs and panels hand to the toolkit's containers: rows laid out across
// the available width, and the grouped grids of a printer's own settings.
namespace folionix::ui::widgets {

// A row as wide as the available width and one interactive row high, its items centred
// vertically. The toolkit lays out left to right only.
void horizontal_row(const char* id, const std::function<void()>& content);

// The row's content centred across the whole available height.
void centered_row(const char* id, const std::function<void()>& content);

// Runs of consecutive settings with the same group name (compared byte for byte): [first, end)
// indices into the list, with the run's group name.
struct SettingRun {
    std::string_view group;
    std::size_t first = 0;
    std::size_t end = 0;
};
std::vector<SettingRun> group_runs(std::span<const std::string> group_names);

// One grid per run, each with an identity of its own ("driver-group" and the run's position),
// under its group name in the weak text colour when it has one. `row` draws one setting.
void printer_settings_groups(std::span<const std::string> group_names,
                             const std::function<void(std::size_t setting)>& row);

}  // namespace folionix::ui::widgets
