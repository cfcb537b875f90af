#include "ui/window/overlays/paragraph_overlay.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/session/page_objects.hpp"
#include "ui/canvas/overlays/paragraph_editing.hpp"
#include "ui/canvas/overlays/queued_edit.hpp"
#include "ui/canvas/overlays/typed_boxes.hpp"
#include "ui/window/app.hpp"
#include "ui/window/overlays/page_overlays.hpp"
#include "ui/window/tab_view.hpp"

namespace folionix::ui::canvas {

namespace {

constexpr ImU32 paragraph_outline_blue = IM_COL32(0x14, 0x73, 0xe6, 255);
constexpr float paragraph_outline_width = 1.5f;

ImU32 opaque(const std::array<std::uint8_t, 3>& rgb) {
    return IM_COL32(rgb[0], rgb[1], rgb[2], 255);
}

// The paragraph as the editing library numbers it; none when the page has no such paragraph
// any more.
std::optional<ParagraphEditing> read_paragraph(const engine::OpenDocument& doc, std::uint64_t page,
                                               std::uint64_t block) {
    if (page >= doc.pages.size()) return std::nullopt;
    auto blocks = engine::page_paragraphs(doc, page);
    if (!blocks || block >= blocks->size()) return std::nullopt;
    const edit::TextBlock& b = (*blocks)[block];
    ParagraphEditing out;
    out.page = page;
    out.block = block;
    out.initial = out.text = b.text;
    out.font_size = b.font_size > 0 ? b.font_size : 12;
    out.colour = {colour_byte(b.fill_colour[0]), colour_byte(b.fill_colour[1]),
                  colour_byte(b.fill_colour[2])};
    out.bold = b.bold;
    out.rect = b.bounds;
    return out;
}

void commit(TabView& view) {
    const std::optional<ParagraphEditing> done = std::exchange(view.paragraph_edit, std::nullopt);
    view.tab.tools.paragraphs.open.reset();
    if (!done) return;
    if (auto op = paragraph_commit(*done)) replace_queued_edit(view.tab, std::move(*op));
}

}  // namespace

void paragraph_edit_step(App& app, TabView& view, const engine::OpenDocument& doc) {
    DocumentTab& tab = view.tab;
    const auto& open = tab.tools.paragraphs.open;
    const bool tool = app.tool == 0 && app.quick_tool.kind == settings::QuickTool::Kind::EditText;
    // Turning to another tool, or opening another paragraph, commits the one being edited.
    if (view.paragraph_edit &&
        (!tool || !open || open->first != view.paragraph_edit->page ||
         open->second != view.paragraph_edit->block)) {
        const bool reopen = tool && open.has_value();
        const auto next = open;
        commit(view);
        if (reopen) tab.tools.paragraphs.open = next;
    }
    if (!tool || !open) return;
    if (!view.paragraph_edit) {
        view.paragraph_edit = read_paragraph(doc, open->first, open->second);
        if (!view.paragraph_edit) {
            tab.tools.paragraphs.open.reset();
            return;
        }
    }
    ParagraphEditing& editing = *view.paragraph_edit;
    // A page scrolled away keeps the paragraph open until it is shown again.
    const std::optional<PagePlacement> placement = drawn_placement(tab, doc, editing.page);
    if (!placement) return;
    const DocumentPages document{{doc.pages.begin(), doc.pages.end()}};
    const ScreenRect rect = page_rect_to_screen(
        *placement, document, editing.page,
        {static_cast<float>(editing.rect[0]), static_cast<float>(editing.rect[1]),
         static_cast<float>(editing.rect[2]), static_cast<float>(editing.rect[3])});
    const float scale = paragraph_scale(rect.width(), static_cast<float>(editing.rect[2] - editing.rect[0]));
    const float font = paragraph_font_pixels(editing.font_size, scale, std::nullopt);
    const std::array<std::uint8_t, 3> backdrop = paragraph_backdrop(editing.colour);

    ImGui::SetNextWindowPos(ImVec2(rect.min.x, rect.min.y));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_Text, opaque(editing.colour));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, opaque(backdrop));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, opaque(backdrop));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, opaque(backdrop));
    bool lost_focus = false;
    const std::string area = fmt::format("##edit-text-line-{}", tab.document_id);
    if (ImGui::Begin(area.c_str(), nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing |
                         ImGuiWindowFlags_NoNav)) {
        ImGuiWindow* window = ImGui::GetCurrentWindow();
        ImGui::BringWindowToDisplayFront(window);
        ImGui::SetWindowFontScale(font / ImGui::GetFont()->FontSize);
        if (std::exchange(editing.focus, false)) {
            ImGui::SetKeyboardFocusHere();
            editing.caret_to_end = true;
        }
        // The text wraps at the paragraph's width; its lines grow the box downwards.
        const float width = std::max(rect.width(), 1.0f);
        const ImVec2 laid = ImGui::CalcTextSize(editing.text.c_str(), nullptr, false, width);
        const float height = std::max(rect.height(), laid.y + ImGui::GetTextLineHeight());
        // Typing goes on after the paragraph's last word, not before its first.
        const auto caret_to_end = [](ImGuiInputTextCallbackData* data) {
            auto* pending = static_cast<bool*>(data->UserData);
            if (*pending) {
                data->CursorPos = data->SelectionStart = data->SelectionEnd = data->BufTextLen;
                *pending = false;
            }
            return 0;
        };
        ImGui::InputTextMultiline("##edit-text", &editing.text, ImVec2(width, height),
                                  ImGuiInputTextFlags_CtrlEnterForNewLine |
                                      ImGuiInputTextFlags_NoHorizontalScroll |
                                      ImGuiInputTextFlags_CallbackAlways,
                                  caret_to_end, &editing.caret_to_end);
        lost_focus = ImGui::IsItemDeactivated();
        const ImVec2 min = ImGui::GetItemRectMin();
        const ImVec2 max = ImGui::GetItemRectMax();
        const float grow = 2 + paragraph_outline_width / 2;
        ImGui::GetForegroundDrawList()->AddRect(ImVec2(min.x - grow, min.y - grow),
                                                ImVec2(max.x + grow, max.y + grow),
                                                paragraph_outline_blue, 0, 0, paragraph_outline_width);
    }
    ImGui::End();
    ImGui::PopStyleColor(4);
    ImGui::PopStyleVar(5);
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) {
        view.paragraph_edit.reset();
        tab.tools.paragraphs.open.reset();
    } else if (lost_focus) {
        commit(view);
    }
}

}  // namespace folionix::ui::canvas
