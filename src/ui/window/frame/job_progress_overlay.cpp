/*
 * Draws a centred card with a label, an animated bar and, for a job with a shared record, a Cancel
 * button. In each frame job_progress_overlay limits the raw fraction to 0..1, eases the bar
 * towards it with the from, to and since kept in the overlay, draws the card, and sets the job's
 * flag under its mutex after a click. The bar is painted at the eased value, while its recorded
 * node carries the real share. Without a label nothing is drawn and no repaint is requested.
 */
#include "ui/window/frame/job_progress_overlay.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"

namespace folionix::ui::widgets {

namespace {

constexpr double kAnimationSeconds = 0.2;
constexpr double kRepaintSeconds = 0.033;
constexpr float kCardWidth = 320;
constexpr float kBarHeight = 6;

// The bar: track and filled part, described as a progress indicator of the shown share.
void overlay_bar(float value, float shown_fraction) {
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + kCardWidth, min.y + kBarHeight);
    // The position was read before this call because Dummy moves the cursor. It also makes the
    // item that record_last_item describes.
    ImGui::Dummy(ImVec2(kCardWidth, kBarHeight));
    WidgetNode node;
    node.id = ImGui::GetID("##overlay-progress");
    node.role = "ProgressIndicator";
    node.value = fmt::format("{}", shown_fraction * 100.0f);
    record_last_item(std::move(node), false);
    const theme::Palette palette = theme::palette();
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    draw.AddRectFilled(min, max, theme::packed(theme::rgba(palette.border)), 3);
    const float fill = kCardWidth * value;
    // A fill of half a point or less is left out: a value of 0.001 would be 0.32 points wide.
    if (fill > 0.5f)
        draw.AddRectFilled(min, ImVec2(min.x + fill, max.y),
                           theme::packed(theme::rgba(palette.accent)), 3);
}

// The card's frame: centred over the window, sized to what it holds.
bool overlay_card(const JobProgressOverlay& overlay, float value) {
    const ImGuiViewport& view = *ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(
        ImVec2(view.WorkPos.x + view.WorkSize.x / 2, view.WorkPos.y + view.WorkSize.y / 2),
        ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(18, 14));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 8);
    constexpr ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
        ImGuiWindowFlags_NoNav;
    bool cancelled = false;
    if (begin_window("##job_progress_overlay", nullptr, flags))
        cancelled = progress_card(overlay, value);
    // Called whether or not begin_window returned true, as ImGui pairs every Begin with an End.
    end_window();
    ImGui::PopStyleVar(2);
    return cancelled;
}

}  // namespace

bool progress_card(const JobProgressOverlay& overlay, float value) {
    // The wrap limit matches the bar's width, so a long label grows the auto-sized card downwards
    // instead of sideways.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kCardWidth);
    label(overlay.label.value_or(""));
    ImGui::PopTextWrapPos();
    overlay_bar(value, overlay_fraction(overlay.fraction));
    if (!overlay.job) return false;
    const std::string cancel = std::string(i18n::tr("Cancel")) + "##overlay";
    const float width =
        ImGui::CalcTextSize(i18n::tr("Cancel").data()).x + ImGui::GetStyle().FramePadding.x * 2;
    // Right-aligns the button with the bar's end: a button 60 points wide starts 260 from the
    // content's left edge.
    ImGui::SetCursorPosX(ImGui::GetCursorStartPos().x + kCardWidth - width);
    return button(cancel.c_str());
}

float overlay_fraction(float fraction) {
    // This test comes first because clamp would let a NaN through. Infinities give 0 as well, not
    // 1.
    if (!std::isfinite(fraction)) return 0;
    return std::clamp(fraction, 0.0f, 1.0f);
}

float overlay_bar_value(JobProgressOverlay& overlay, float target, double now, bool animate) {
    if (!animate) {
        overlay.from = overlay.to = target;
        overlay.since = now;
        return target;
    }
    // The current position is worked out before the new target is looked at, so a change in
    // mid-move continues without a jump. Going from 0 to 0.5 with the target changed to 0.8 after
    // 0.1 s, the bar stands at 0.25, which becomes the new start; 0.1 s later it is at 0.525.
    const double elapsed = now - overlay.since;
    const float at = overlay.from + (overlay.to - overlay.from) *
                                        static_cast<float>(std::clamp(
                                            elapsed / kAnimationSeconds, 0.0, 1.0));
    if (target != overlay.to) {
        overlay.from = at;
        overlay.to = target;
        overlay.since = now;
        return at;
    }
    return at;
}

void job_progress_overlay(App& app, double now, WindowCommands& commands) {
    JobProgressOverlay& overlay = app.progress_overlay;
    if (!overlay.label) return;
    const float target = overlay_fraction(overlay.fraction);
    const float value = overlay_bar_value(overlay, target, now, app.theme.animations_on);
    const bool cancelled = overlay_card(overlay, value);
    // Requested even while the share stands still, so that progress made by the worker shows
    // without any input from the user.
    commands.request_repaint_after(kRepaintSeconds);
    if (cancelled && overlay.job) {
        // The worker sees the flag at its next stage report; the job's end clears the label.
        std::lock_guard lock(overlay.job->mutex);
        overlay.job->cancel_requested = true;
    }
}

}  // namespace folionix::ui::widgets
