#include "ui/window/frame/toasts.hpp"

#include <imgui.h>

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/toasts/toast_rules.hpp"
#include "ui/window/frame/job_cards.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/status_message.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::toasts {

namespace {

ImU32 packed_rgba(std::uint32_t rgba) { return theme::packed(rgba); }

ImVec4 colour_of(std::uint32_t rgba) { return ImGui::ColorConvertU32ToFloat4(packed_rgba(rgba)); }

// The bar's filled part with three light bands sweeping across it, clipped to the fill.
void bar(float width, float eased, float raw, const ProgressLook& look) {
    constexpr float height = 6;
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + width, min.y + height);
    ImGui::Dummy(ImVec2(width, height));
    // Screen readers and the automation channel learn the bar is a progress indicator and how
    // far the job is, unrounded.
    WidgetNode node;
    node.id = ImGui::GetID("##toast-progress");
    node.role = "ProgressIndicator";
    node.value = fmt::format("{}", std::clamp(raw, 0.0f, 1.0f) * 100.0f);
    widgets::record_last_item(std::move(node), false);
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    draw.AddRectFilled(min, max, packed_rgba(track_colour(look.text_colour)), 3);
    const float fill = bar_fill_width(width, eased);
    if (fill <= 0) return;
    const ImVec2 fill_max(min.x + fill, max.y);
    draw.AddRectFilled(min, fill_max, packed_rgba(look.accent), 3);
    if (!look.animations) return;
    const float x = highlight_offset(look.time, fill);
    constexpr std::uint32_t bands[3] = {0x1a1a1a1a, 0x38383838, 0x1a1a1a1a};
    draw.PushClipRect(min, fill_max, true);
    for (int i = 0; i < 3; ++i) {
        const float left = min.x + x - 48 + 16.0f * static_cast<float>(i);
        // Premultiplied white: the toolkit blends straight alpha, so the band is drawn as
        // white at the band's alpha.
        const std::uint32_t alpha = bands[i] & 0xff;
        draw.AddRectFilled(ImVec2(left, min.y), ImVec2(left + 16, max.y),
                           IM_COL32(255, 255, 255, alpha));
    }
    draw.PopClipRect();
}

}  // namespace

void progress_header(const ToastJob& job, std::uint32_t text_colour, float fraction, float width) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour_of(text_colour));
    const float top = ImGui::GetCursorPosY();
    widgets::label(job.title);
    ImGui::PopStyleColor();
    // The percentage in the medium face at 12 points, at 70 % of the title's strength, at the
    // right end of the row.
    const std::string percent = progress_percent(fraction) + "%";
    ImGui::PushFont(theme::font(theme::FontFamily::Medium, 12));
    const float percent_width = ImGui::CalcTextSize(percent.c_str()).x;
    ImGui::SameLine(ImGui::GetCursorStartPos().x + width - percent_width);
    ImGui::SetCursorPosY(top);
    const ImVec4 full = colour_of(text_colour);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(full.x, full.y, full.z, full.w * 0.7f));
    widgets::label(percent);
    ImGui::PopStyleColor();
    ImGui::PopFont();
}

void progress_cancel(std::uint32_t text_colour, bool& cancel_requested, float width) {
    const std::string label = std::string(i18n::tr("Cancel")) + "##toast";
    ImGui::PushFont(theme::font(theme::FontFamily::Medium, 12.5f));
    const float button_width = ImGui::CalcTextSize(i18n::tr("Cancel").data()).x +
                               ImGui::GetStyle().FramePadding.x * 2;
    ImGui::SetCursorPosX(ImGui::GetCursorStartPos().x + width - button_width);
    // The toast wears the opposite theme: the button's text takes the toast's own colour, and
    // its hover and press a tint of that colour (the window theme's would put light text on a
    // light fill).
    const ImVec4 text = colour_of(text_colour);
    ImGui::PushStyleColor(ImGuiCol_Text, text);
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(text.x, text.y, text.z, 0.0f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(text.x, text.y, text.z, 0.16f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(text.x, text.y, text.z, 0.28f));
    // Written every frame: a request lasts the frame of its click only.
    cancel_requested = widgets::button(label.c_str());
    ImGui::PopStyleColor(4);
    ImGui::PopFont();
}

void progress_toast_body(const ToastJob& job, float screen_width, float eased,
                         const ProgressLook& look, bool& cancel) {
    const float width = progress_body_width(screen_width);
    ImGui::Dummy(ImVec2(width, 0));
    progress_header(job, look.text_colour, job.fraction, width);
    ImGui::Dummy(ImVec2(0, 6 - ImGui::GetStyle().ItemSpacing.y * 2));
    bar(width, eased, job.fraction, look);
    if (!job.cancellable) return;
    ImGui::Dummy(ImVec2(0, 4 - ImGui::GetStyle().ItemSpacing.y * 2));
    progress_cancel(look.text_colour, cancel, width);
}

void notice_message(float screen_width, std::string_view text, const theme::Palette& palette) {
    // A short message keeps its own width: the notice is sized to what it holds.
    const float wrap = std::min(notice_wrap_width(screen_width),
                                ImGui::CalcTextSize(text.data(), text.data() + text.size()).x);
    ImGui::PushStyleColor(ImGuiCol_Text, colour_of(palette.dark ? 0x222226ff : 0xffffffff));
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::max(wrap, 1.0f));
    widgets::label(text);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

namespace {

// The status notice keeps clear of the progress toast of the same frame.
float shown_toast_height = 0;

}  // namespace

float progress_toast_height() {
    return shown_toast_height;
}

void job_toasts(exports::State& exports, ToolRecords& tools, bool animations_on, double time,
                std::optional<ToastJob> held, const std::function<void()>& cancel_held) {
    shown_toast_height = 0;
    std::optional<ShownCard> shown_job = toast_job_card(exports, tools, std::move(held));
    if (!shown_job) return;
    ToastJob job = std::move(shown_job->job);
    // The bar eases towards the reported fraction rather than jumping page by page.
    static float eased = 0;
    eased = animations_on ? eased + (job.fraction - eased) * 0.25f : job.fraction;
    if (job.fraction < eased) eased = job.fraction;

    const theme::Palette shown = theme::palette();
    const theme::Palette opposite = theme::palette_for(!shown.dark);
    ProgressLook look;
    look.text_colour = shown.dark ? 0x222226ff : 0xffffffff;
    look.accent = theme::rgba(shown.accent);
    look.animations = animations_on;
    look.time = time;

    const ImGuiViewport& view = *ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(view.WorkPos.x + view.WorkSize.x / 2,
                                   view.WorkPos.y + view.WorkSize.y - widgets::kProgressPanelMargin),
                            ImGuiCond_Always, ImVec2(0.5f, 1));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, colour_of(theme::rgba(opposite.popup_bg)));
    ImGui::PushStyleColor(ImGuiCol_Border, colour_of(theme::rgba(opposite.border)));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(14, 10));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 8);
    constexpr ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration |
                                       ImGuiWindowFlags_AlwaysAutoResize |
                                       ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    bool cancel = false;
    if (widgets::begin_window("##progress_toast", nullptr, flags)) {
        progress_toast_body(job, view.WorkSize.x, eased, look, cancel);
        shown_toast_height = ImGui::GetWindowHeight();
    }
    widgets::end_window();
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(2);
    if (cancel && shown_job->source == CardJob::Save) {
        if (cancel_held) cancel_held();
    } else if (cancel) {
        cancel_card_job(shown_job->source, exports, tools);
    }
}

}  // namespace folionix::ui::toasts
