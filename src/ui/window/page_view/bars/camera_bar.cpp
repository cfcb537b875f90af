#include "ui/window/page_view/bars/camera_bar.hpp"

#include <array>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "i18n/lookup.hpp"
#include "ui/bars/camera_bar_rules.hpp"
#include "ui/bars/camera_job.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/gated.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/pill_button.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui::bars {

namespace {

constexpr std::array<std::string_view, camera::colour_mode::count> camera_mode_labels = {
    "Original", "Colour", "Greyscale", "Black and white"};
constexpr float camera_slider_width = 140;

void queue(DocumentTab& tab, std::uint8_t code, std::uint8_t argument = 0,
           std::string text = {}) {
    PendingAction action;
    action.code = code;
    action.argument = argument;
    action.text = std::move(text);
    tab.pending_action = std::move(action);
}

void camera_separator() {
    ImGui::SameLine();
    ImGui::SeparatorEx(ImGuiSeparatorFlags_Vertical);
    ImGui::SameLine();
}

// While the page is worked out in the background the bar says so at its end, with the one Cancel
// that stops the work. Stopping touches only the tool, never the document, so it needs no queue.
void enhancing_note(DocumentTab& tab) {
    if (!tab.tools.camera_job) return;
    ImGui::SameLine();
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Enhancing…"));
    ImGui::SameLine();
    if (widgets::pill_button("camera-stop", i18n::tr("Cancel"), false))
        camera::cancel_enhancement(tab.tools.camera_job, tab.tools.camera_tool);
}

void not_enhanced_items(DocumentTab& tab, bool allowed, bool two_rows) {
    const bool photo = tab.tools.camera.state != canvas::CameraFrame::State::NotSetUp;
    const bool idle = !tab.tools.camera_job;
    if (widgets::gated_pill_button(allowed && photo && idle, "Enhance page", true))
        queue(tab, PendingAction::enhance_camera);
    // While enhancing, the note's Cancel stops the work and keeps the frame; otherwise Cancel
    // leaves the tool. Two buttons of one name on one bar would leave the user guessing.
    if (idle) {
        // In a narrow view Cancel goes below.
        if (!two_rows) ImGui::SameLine();
        if (widgets::pill_button("camera-cancel", i18n::tr("Cancel"), false))
            queue(tab, PendingAction::leave_tool);
    }
    enhancing_note(tab);
}

// The mode buttons; true when the mode changed this frame.
bool mode_buttons(camera::CameraTool& tool, bool allowed) {
    bool changed = false;
    // The pills are taller than a line of text: their labels sit in the middle of them.
    ImGui::PushStyleVar(ImGuiStyleVar_SelectableTextAlign, ImVec2(0.5f, 0.5f));
    widgets::enabled_group(allowed, [&] {
        for (std::uint8_t m = 0; m < camera::colour_mode::count; ++m) {
            if (m > 0) ImGui::SameLine();
            const std::string label =
                fmt::format("{}##camera-mode", i18n::tr(camera_mode_labels[m]));
            const ImVec2 size(ImGui::CalcTextSize(widgets::shown_label(label.c_str()).data(),
                                                  nullptr, true)
                                      .x +
                                  16,
                              widgets::pill_height);
            if (widgets::selectable(label.c_str(), tool.mode == m, 0, size) &&
                camera::choose_mode(tool, m))
                changed = true;
        }
    });
    ImGui::PopStyleVar();
    return changed;
}

// The clean-up slider; reports how it was used this frame.
camera::BarFrameInput cleanup_slider(camera::CameraTool& tool, bool allowed) {
    camera::BarFrameInput used;
    ImGui::AlignTextToFramePadding();
    widgets::label(i18n::tr("Clean-up"));
    ImGui::SameLine();
    widgets::enabled_group(camera::cleanup_enabled(allowed, tool.mode), [&] {
        int level = tool.level;
        ImGui::SetNextItemWidth(camera_slider_width);
        // The bar floats on the input colour itself: the track takes the hover shade to show.
        ImGui::PushStyleColor(ImGuiCol_FrameBg, ImGui::GetStyleColorVec4(ImGuiCol_FrameBgHovered));
        const bool moved = ImGui::SliderInt("##camera-cleanup", &level, 0, camera::max_level, "%d",
                                            ImGuiSliderFlags_AlwaysClamp);
        ImGui::PopStyleColor();
        if (moved) tool.level = static_cast<std::uint8_t>(level);
        used.drag_ended = ImGui::IsItemDeactivatedAfterEdit();
        used.changed_undragged = ImGui::IsItemEdited() && !ImGui::IsItemActive();
        WidgetNode node;
        node.id = ImGui::GetItemID();
        node.role = "Slider";
        node.focusable = true;
        node.disabled = !camera::cleanup_enabled(allowed, tool.mode);
        node.label = std::string(i18n::tr("Clean-up"));
        node.value = std::to_string(tool.level);
        widgets::record_last_item(std::move(node), ImGui::IsItemActive());
    });
    return used;
}

void enhanced_items(DocumentTab& tab, camera::CameraTool& tool, bool allowed, bool two_rows) {
    camera::BarFrameInput used;
    used.mode_changed = mode_buttons(tool, allowed);
    camera_separator();
    const camera::BarFrameInput slider = cleanup_slider(tool, allowed);
    used.drag_ended = slider.drag_ended;
    used.changed_undragged = slider.changed_undragged;
    if (camera::wants_reenhance(tool, used)) queue(tab, PendingAction::apply_camera);
    // In a narrow view the page actions start a second row.
    if (!two_rows) camera_separator();
    // A turn made while a re-application runs would make its result stale and lose it.
    const bool idle = !tab.tools.camera_job;
    const std::string_view turn_left = i18n::tr("Rotate counterclockwise");
    if (widgets::icon_image_button(allowed && idle, "rotate-ccw", turn_left))
        queue(tab, PendingAction::rotate_camera, 0);
    ImGui::SameLine();
    if (widgets::icon_image_button(allowed && idle, "rotate-cw", i18n::tr("Rotate clockwise")))
        queue(tab, PendingAction::rotate_camera, 1);
    ImGui::SameLine();
    if (widgets::pill_button("camera-crop", i18n::tr("Crop pages"), false))
        queue(tab, PendingAction::run_command, 0, "page.crop");
    ImGui::SameLine();
    if (widgets::pill_button("camera-organize", i18n::tr("Organize pages"), false))
        queue(tab, PendingAction::run_command, 0, "page.organize");
    ImGui::SameLine();
    if (widgets::pill_button("camera-done", i18n::tr("Done"), true))
        queue(tab, PendingAction::leave_tool);
    enhancing_note(tab);
}

}  // namespace

void camera_page_bar(DocumentTab& tab, bool allowed, bool two_rows) {
    std::optional<camera::CameraTool>& tool = tab.tools.camera_tool;
    if (!tool || tool->mode == camera::colour_mode::not_enhanced) {
        not_enhanced_items(tab, allowed, two_rows);
        return;
    }
    enhanced_items(tab, *tool, allowed, two_rows);
}

}  // namespace folionix::ui::bars
