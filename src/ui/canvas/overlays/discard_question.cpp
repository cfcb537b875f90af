/*
 * Draws the question and its two buttons anew each frame and reports the button pressed in that
 * frame. The floating version measures the question and runs the row version inside its area, so
 * both share one layout. No answer is kept between frames: the caller has to act on it when it
 * arrives.
 */
#include "ui/canvas/overlays/discard_question.hpp"

#include <imgui.h>

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "ui/canvas/page_view_helpers.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::canvas {

DiscardAnswer discard_question_row(float width) {
    widgets::label(i18n::tr("Discard the typed text?"));
    const std::string keep_label(i18n::tr("Keep editing"));
    const std::string discard_label(i18n::tr("Discard"));
    const ImGuiStyle& style = ImGui::GetStyle();
    // Both widths are needed before either button is drawn: in a row of 300, buttons of 100 and 60
    // with spacing 8 start 132 further right. A row too narrow for the pair starts at the cursor.
    const float keep_width = ImGui::CalcTextSize(keep_label.c_str()).x + style.FramePadding.x * 2;
    const float discard_width =
        ImGui::CalcTextSize(discard_label.c_str()).x + style.FramePadding.x * 2;
    // The toolkit lays rows out left to right only: start where the right-aligned pair begins.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() +
                         std::max(width - keep_width - discard_width - style.ItemSpacing.x, 0.0f));
    DiscardAnswer answer = DiscardAnswer::none;
    if (widgets::button(keep_label.c_str()))
        answer = DiscardAnswer::keep_editing;
    ImGui::SameLine();
    if (widgets::button(discard_label.c_str()))
        answer = DiscardAnswer::discard;
    return answer;
}

DiscardAnswer discard_question_area(std::string_view salt, std::uint64_t document_id,
                                    ScreenPoint at) {
    DiscardAnswer answer = DiscardAnswer::none;
    const FloatingArea area{fmt::format("##{}-discard-{}", salt, document_id), ImVec2(at.x, at.y)};
    show_popup_area(area, [&] {
        // A string_view need not end in a zero byte, so the measurement below is given both ends.
        const std::string_view question = i18n::tr("Discard the typed text?");
        const float width =
            ImGui::CalcTextSize(question.data(), question.data() + question.size()).x;
        answer = discard_question_row(width);
    });
    return answer;
}

}  // namespace folionix::ui::canvas
