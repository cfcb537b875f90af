// The printer's own settings in the Print dialog: one heading and grid per run of a group.
#include <fmt/format.h>
#include <imgui.h>

#include "ui/print/driver_groups.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/dialogs/fields/field_rows.hpp"
#include "ui/window/dialogs/prompt_layout.hpp"
#include "ui/window/dialogs/tools/print_dialog.hpp"

namespace folionix::ui::dialogs {

namespace {

constexpr float kComboWidth = 260;

// One setting's row: the driver's label, and its choices by the driver's labels.
void driver_row(print_ui::PrintDialogState& state, const tolvo_print::DriverSetting& setting) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::AlignTextToFramePadding();
    widgets::label(setting.label);
    ImGui::TableNextColumn();
    const std::string& value = print_ui::chosen_value(state, setting);
    std::string_view shown;
    for (const tolvo_print::DriverChoice& choice : setting.choices)
        if (choice.value == value)
            shown = choice.label;
    const std::string id = fmt::format("##driver-{}", setting.name);
    if (!widgets::begin_combo(id.c_str(), setting.label, shown, kComboWidth))
        return;
    // A driver may offer thousands of choices: only the rows in the list's view are laid out.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(setting.choices.size()));
    while (clipper.Step()) {
        for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
            const tolvo_print::DriverChoice& choice = setting.choices[static_cast<std::size_t>(i)];
            if (widgets::selectable(
                    fmt::format("{}##driver-{}-{}", choice.label, setting.name, choice.value)
                        .c_str(),
                    choice.value == value))
                state.printer_options[setting.name] = choice.value;
        }
    }
    widgets::end_combo();
}

}  // namespace

void printer_settings_groups(printing::State& printing) {
    print_ui::PrintDialogState& state = printing.dialog;
    // Settings read for another printer than the chosen one are not its settings.
    if (printing.dialog.printer.empty() || state.options_printer != printing.dialog.printer)
        return;
    const std::vector<tolvo_print::DriverSetting>& settings = printing.driver_settings;
    const std::vector<print_ui::DriverRun> runs = print_ui::driver_runs(settings);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const print_ui::DriverRun& run = runs[r];
        if (!run.group.empty()) {
            gap(4);
            ImGui::PushStyleColor(ImGuiCol_Text, theme::packed(theme::palette().text_muted));
            widgets::label(run.group);
            ImGui::PopStyleColor();
        }
        if (!field_rows::begin_grid(fmt::format("driver-group{}", r).c_str(), 10, 4))
            continue;
        for (std::size_t i = run.first; i < run.first + run.count; ++i)
            driver_row(state, settings[i]);
        field_rows::end_grid();
    }
}

}  // namespace folionix::ui::dialogs
