/*
 * Lays out caller-supplied content in two ways: as single rows inside borderless child areas, and
 * as one two-column table per run of equally named settings. The grouped form first turns the flat
 * name list into index ranges, then hands each index back to the caller's `row`, so indices stay
 * those of the original list.
 */
#include "ui/widgets/row_bodies.hpp"

#include <imgui.h>

#include <string>

#include "ui/widgets/widgets.hpp"

namespace folionix::ui::widgets {

namespace {

constexpr float group_heading_gap = 4;
constexpr float grid_spacing_x = 10;
constexpr float grid_spacing_y = 4;

}  // namespace

void horizontal_row(const char* id, const std::function<void()>& content) {
    const float height = ImGui::GetFrameHeight();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    // The zero padding must be pushed before the child begins, as that is when it is read; it is
    // popped straight after so that the content gets the usual style.
    begin_child(id, ImVec2(ImGui::GetContentRegionAvail().x, height), false,
                ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleVar();
    ImGui::BeginGroup();
    content();
    ImGui::EndGroup();
    end_child();
}

void centered_row(const char* id, const std::function<void()>& content) {
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    begin_child(id, ImVec2(avail.x, std::max(avail.y, 1.0f)), false,
                ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleVar();
    // Half of the spare height goes above the row: 100 available and a 20-high row give 40. A
    // space lower than the row gives 0, not a negative position.
    ImGui::SetCursorPosY(std::max(0.0f, (avail.y - ImGui::GetFrameHeight()) / 2));
    ImGui::BeginGroup();
    content();
    ImGui::EndGroup();
    end_child();
}

// Only neighbours are merged: names A, A, B, A give A [0, 2), B [2, 3) and A [3, 4). The runs hold
// views into `group_names`, which must outlive them.
std::vector<SettingRun> group_runs(std::span<const std::string> group_names) {
    std::vector<SettingRun> runs;
    for (std::size_t i = 0; i < group_names.size(); ++i) {
        if (runs.empty() || runs.back().group != group_names[i]) {
            runs.push_back({group_names[i], i, i + 1});
        } else {
            runs.back().end = i + 1;
        }
    }
    return runs;
}

void printer_settings_groups(std::span<const std::string> group_names,
                             const std::function<void(std::size_t setting)>& row) {
    const std::vector<SettingRun> runs = group_runs(group_names);
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const SettingRun& run = runs[r];
        if (!run.group.empty()) {
            ImGui::Dummy(ImVec2(0, group_heading_gap));
            ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
            label(run.group);
            ImGui::PopStyleColor();
        }
        // The run's position, not its name, makes the id, so two runs with the same name still get
        // separate tables.
        const std::string id = "driver-group" + std::to_string(r);
        ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(grid_spacing_x / 2, grid_spacing_y / 2));
        if (ImGui::BeginTable(id.c_str(), 2, ImGuiTableFlags_SizingFixedFit)) {
            for (std::size_t i = run.first; i < run.end; ++i) {
                ImGui::TableNextRow();
                ImGui::TableSetColumnIndex(0);
                // `i` counts through the whole list, so items of equal name in different rows keep
                // distinct ids. `row` starts in column 0.
                ImGui::PushID(static_cast<int>(i));
                row(i);
                ImGui::PopID();
            }
            ImGui::EndTable();
        }
        ImGui::PopStyleVar();
    }
}

}  // namespace folionix::ui::widgets
