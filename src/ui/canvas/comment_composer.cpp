#include "ui/canvas/comment_composer.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>

#include "i18n/lookup.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::canvas {

namespace {

// A box of the given size whose top-left corner is `at`, moved inside the page where it can be.
engine::Rect box_at(geom::Point at, double width, double height, const std::array<double, 4>& page) {
    double x0 = std::clamp(at.x, page[0], std::max(page[0], page[2] - width));
    double y1 = std::clamp(at.y, std::min(page[3], page[1] + height), page[3]);
    return {x0, y1 - height, x0 + width, y1};
}

}  // namespace

std::optional<engine::EditOp> composed_comment(const CommentComposer& c,
                                               const std::array<double, 4>& page_box,
                                               const std::string& author) {
    namespace tool = engine::comment_tool;
    const bool empty = c.text.find_first_not_of(" \t\r\n") == std::string::npos;
    switch (c.kind) {
    case CommentComposer::Note:
        return comment_edit(c.page, tool::StickyNote{{c.position.x, c.position.y}, 0}, c.text,
                            author);
    case CommentComposer::TextBox:
        if (empty) return std::nullopt;
        return comment_edit(c.page,
                            tool::TextBox{box_at(c.position, composed_box_width,
                                                 composed_box_height, page_box),
                                          12, c.text},
                            c.text, author);
    case CommentComposer::Callout: {
        if (empty) return std::nullopt;
        // The text box sits at the release point; the line runs to the press point.
        const engine::Rect r =
            box_at(c.position, composed_box_width, composed_box_height, page_box);
        const engine::Point knee{r.x0, (r.y0 + r.y1) / 2};
        return comment_edit(c.page, tool::Callout{r, knee, {c.value[0], c.value[1]}, 12, 0}, c.text,
                            author);
    }
    case CommentComposer::InsertedText: {
        if (empty) return std::nullopt;
        const double h = c.value[0] > 0 ? c.value[0] : 12;
        const engine::Rect r{c.position.x - h / 2, c.position.y - h / 2, c.position.x + h / 2,
                             c.position.y + h / 2};
        return comment_edit(c.page, tool::InsertedText{r}, c.text, author);
    }
    default: return std::nullopt;
    }
}

void comment_composer_window(CommentToolState& state, ScreenPoint at, bool& posted,
                             std::optional<engine::EditOp>& edit,
                             const std::array<double, 4>& page_box, const std::string& author) {
    posted = false;
    if (!state.composer) return;
    CommentComposer& c = *state.composer;
    // Beside the point, turned to its left or above it where the window's edge would cut it.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    constexpr float width = 260, height = 150;
    const ImVec2 pos(at.x + 8 + width > display.x ? at.x - 8 - width : at.x + 8,
                     at.y + 8 + height > display.y ? at.y - 8 - height : at.y + 8);
    ImGui::SetNextWindowPos(pos, ImGuiCond_Appearing);
    // Brought to the front when it opens, above the panels drawn after the page view.
    const ImGuiWindow* previous = ImGui::FindWindowByName("###comment-composer");
    if (previous == nullptr || !previous->WasActive) ImGui::SetNextWindowFocus();
    const theme::Palette p = theme::palette();
    // The field's frame stays for the window's body; the window's own colours only for Begin.
    ImGui::PushStyleColor(ImGuiCol_FrameBg, theme::packed(p.input_bg));
    ImGui::PushStyleColor(ImGuiCol_Border, theme::packed(p.border));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, theme::packed(p.popup_bg));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    bool open = true;
    const char* title = c.kind == CommentComposer::Note ? "Note###comment-composer"
                                                        : "Comment###comment-composer";
    const bool shown = ImGui::Begin(title, &open, ImGuiWindowFlags_NoCollapse |
                                                      ImGuiWindowFlags_NoSavedSettings |
                                                      ImGuiWindowFlags_AlwaysAutoResize);
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    if (!shown) {
        ImGui::PopStyleVar();
        ImGui::PopStyleColor(2);
        ImGui::End();
        if (!open) state.composer.reset();
        return;
    }
    if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
    ImGui::InputTextMultiline("##comment-text", &c.text, ImVec2(240, 80));
    const std::string post(i18n::tr("Post"));
    const std::string cancel(i18n::tr("Cancel"));
    // Registered buttons, so that automation and keyboard activation reach them too.
    const bool post_clicked = widgets::button(post.c_str());
    ImGui::SameLine();
    const bool cancel_clicked = widgets::button(cancel.c_str());
    ImGui::PopStyleVar();
    ImGui::PopStyleColor(2);
    ImGui::End();
    if (post_clicked) {
        edit = composed_comment(c, page_box, author);
        posted = true;
        state.composer.reset();
    } else if (cancel_clicked || !open) {
        state.composer.reset();
    }
}

}  // namespace folionix::ui::canvas
