// The notices beside the open paragraph: the question whether typed text may run into the text
// below it, and the note over a scan's recognised text.
#include "ui/window/overlays/paragraph_overlay_parts.hpp"
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "edit/text/caret_place.hpp"
#include "edit/text/detected_alignment.hpp"
#include "edit/text/invisible_cover.hpp"
#include "engine/session/edit_previews.hpp"
#include "engine/session/page_objects.hpp"
#include "engine/session/paragraph_source.hpp"
#include "fonts/font_name.hpp"
#include "jobs/background_result.hpp"
#include "ui/canvas/editor_background.hpp"
#include "ui/canvas/overlays/discard_question.hpp"
#include "ui/canvas/overlays/paragraph_editing.hpp"
#include "ui/canvas/overlays/queued_edit.hpp"
#include "ui/canvas/overlays/typed_boxes.hpp"
#include "ui/canvas/overlays/typed_text_rule.hpp"
#include "ui/canvas/overlays/wide_characters.hpp"
#include "ui/window/overlays/editor_fonts.hpp"
#include "ui/window/overlays/page_overlays.hpp"
#include "ui/window/overlays/paragraph_format_bar.hpp"
#include "ui/window/overlays/notice_card.hpp"
#include "ui/text/preview_placement.hpp"
#include "ui/text/text_edit_start.hpp"
#include "i18n/lookup.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/canvas/tab_view.hpp"

namespace folionix::ui::canvas {

namespace {

// Where the notice goes: just below the paragraph's frame (and the format bar, when that sits
// below it), so it covers neither the paragraph it talks about nor the text its end runs into
// more than it must; above the frame (and bar) when it would leave the view there; always
// inside the view.
constexpr float notice_margin = 6;  // between the notice and the frame or the view's edge

ImVec2 notice_place(const ScreenRect& frame, const std::array<float, 4>& bar, const ScreenRect& view,
                    ImVec2 size) {
    constexpr float gap = notice_margin;
    const bool bar_below = bar[3] > bar[1] && bar[1] >= frame.max.y - 1;
    const bool bar_above = bar[3] > bar[1] && bar[3] <= frame.min.y + 1;
    float y = (bar_below ? bar[3] : frame.max.y) + gap;
    if (y + size.y > view.max.y) y = (bar_above ? bar[1] : frame.min.y) - gap - size.y;
    y = std::clamp(y, view.min.y, std::max(view.min.y, view.max.y - size.y));
    const float x = std::clamp(frame.min.x, view.min.x, std::max(view.min.x, view.max.x - size.x));
    return {x, y};
}

// The notice by the paragraph's frame, with its two answers, on the window's popup background.
OverflowAnswer overflow_notice(const DocumentTab& tab, const ScreenRect& frame,
                               const std::array<float, 4>& bar) {
    const std::string name = fmt::format("##paragraph-overflow-{}", tab.document_id);
    // Its size as last drawn places it; the first frame guesses.
    const ImGuiWindow* last = ImGui::FindWindowByName(name.c_str());
    const ImVec2 size = last != nullptr ? last->Size : ImVec2(320, 60);
    ImGui::SetNextWindowPos(notice_place(frame, bar, tab.view_rect, size));
    OverflowAnswer answer = OverflowAnswer::None;
    if (const NoticeCard card(name, true); card.open()) {
        // The whole question, never shortened: Keep leaves the text over what lies below. A view
        // narrower than it has it in several lines, not cut at its edge.
        const std::string_view question =
            i18n::tr("The text no longer fits its box and runs into the text below.");
        const ImGuiStyle& style = ImGui::GetStyle();
        const float room = tab.view_rect.width() - 2 * style.WindowPadding.x - 2 * notice_margin;
        const bool wraps =
            room > 0 && ImGui::CalcTextSize(question.data(), question.data() + question.size()).x > room;
        if (wraps) ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + room);
        widgets::label(question);
        if (wraps) ImGui::PopTextWrapPos();
        if (widgets::button(std::string(i18n::tr("Keep")).append("##overflow-keep").c_str()))
            answer = OverflowAnswer::Keep;
        ImGui::SameLine();
        if (widgets::button(std::string(i18n::tr("Undo")).append("##overflow-undo").c_str()))
            answer = OverflowAnswer::Undo;
    }
    return answer;
}

// While a paragraph of a scan's invisible text layer is open, a note by its frame says what it
// is: the user clicked on a picture and got its recognised text.
void scan_text_notice(const DocumentTab& tab, const ScreenRect& frame,
                      const std::array<float, 4>& bar) {
    const std::string name = fmt::format("##paragraph-scan-text-{}", tab.document_id);
    const ImGuiWindow* last = ImGui::FindWindowByName(name.c_str());
    const ImVec2 size = last != nullptr ? last->Size : ImVec2(420, 30);
    ImGui::SetNextWindowPos(notice_place(frame, bar, tab.view_rect, size));
    if (const NoticeCard card(name, false); card.open()) {
        widgets::label(i18n::tr("This text is recognised from a scan: it lies invisible over the "
                                "page's picture, and an edit draws it visibly."));
    }
}

}  // namespace

// The question whether the typed text may run into the text below it, or else the note over a
// scan's recognised text, beside the outline.
OverflowAnswer paragraph_notices(const DocumentTab& tab, EditState& editing,
                                 const ScreenRect& frame) {
    const std::string& joined = joined_typing(editing);
    if (editing.overflow_asked_for && *editing.overflow_asked_for != joined)
        editing.overflow_asked_for.reset();  // typed on: asked again at the next commit
    const OverflowAnswer answer = editing.overflow_asked_for
                                      ? overflow_notice(tab, frame, editing.format_bar)
                                      : OverflowAnswer::None;
    if (!editing.overflow_asked_for && editing.source && editing.source->block.invisible)
        scan_text_notice(tab, frame, editing.format_bar);
    return answer;
}

}  // namespace folionix::ui::canvas
