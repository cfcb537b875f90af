#include "ui/dialogs/script_panes.hpp"

#include <algorithm>
#include <functional>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "i18n/lookup.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/widgets.hpp"

namespace folionix::ui::dialogs {

namespace {

constexpr float kScriptNameWidth = 240;

ImVec4 pane_colour(theme::Color c) {
    return ImGui::ColorConvertU32ToFloat4(theme::packed(c));
}

// A framed scroll box (8-point margin, rounded, on the subtle fill) as wide as the space and as
// tall as its content, between `min_height` and `max_height`. The toolkit sizes a child before
// drawing it, so the content's height of the last frame is kept under the box's identity; the
// first frame starts at the smallest size.
void scroll_pane(const char* id, float min_height, float max_height, bool stick_to_bottom,
                 const theme::Palette& palette, const std::function<void()>& content) {
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID height_key = ImGui::GetID((std::string(id) + "-height").c_str());
    const float last = storage->GetFloat(height_key, 0);
    const float height = std::clamp(last, min_height, max_height);
    ImGui::PushStyleColor(ImGuiCol_ChildBg, pane_colour(palette.hover_bg));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 6);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8, 8));
    const bool shown = widgets::begin_child(id, ImVec2(ImGui::GetContentRegionAvail().x, height),
                                            false, ImGuiWindowFlags_AlwaysUseWindowPadding);
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();
    if (shown) {
        // Read before the content: the scroll position as the person left it last frame.
        const bool at_end = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 0.5f;
        content();
        // The box's own padding: a child without a border has none.
        storage->SetFloat(height_key, ImGui::GetCursorPosY() - ImGui::GetStyle().ItemSpacing.y +
                                          ImGui::GetCurrentWindow()->WindowPadding.y);
        if (stick_to_bottom && at_end)
            ImGui::SetScrollHereY(1.0f);
    }
    widgets::end_child();
}

}  // namespace

void js_console_output_list(std::span<const std::string> lines, const theme::Palette& palette) {
    if (lines.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, pane_colour(palette.text_secondary));
        widgets::label(i18n::tr("Output appears here."));
        ImGui::PopStyleColor();
        return;
    }
    // Script output lines up in columns as the script wrote it; a line longer than the box
    // goes on below rather than past its edge, where nothing would show it.
    ImGui::PushFont(theme::font(theme::FontFamily::Monospace, 13));
    ImGui::PushTextWrapPos(0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        widgets::label(lines[i]);
        ImGui::PopID();
    }
    ImGui::PopTextWrapPos();
    ImGui::PopFont();
}

void doc_js_script_list(std::span<const DocumentScript> scripts, const theme::Palette& palette,
                        DocumentScript& editing) {
    if (scripts.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, pane_colour(palette.text_secondary));
        widgets::label(i18n::tr("This document has no document-level scripts."));
        ImGui::PopStyleColor();
        return;
    }
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        const DocumentScript& script = scripts[i];
        if (widgets::selectable(script.name.c_str(), script.name == editing.name))
            editing = script;
        ImGui::PopID();
    }
}

void js_console_output_pane(std::span<const std::string> lines, const theme::Palette& palette) {
    scroll_pane("##js-console-output", kConsoleOutputMinHeight, kConsoleOutputMaxHeight, true,
                palette, [&] { js_console_output_list(lines, palette); });
}

void doc_js_name_row(std::string& name) {
    widgets::label(i18n::tr("Script Name:"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(kScriptNameWidth);
    widgets::input_text("##doc-js-script-name", name);
}

void doc_js_list_pane(std::span<const DocumentScript> scripts, const theme::Palette& palette,
                      DocumentScript& editing) {
    scroll_pane("##doc-js-script-list", 1, kScriptListMaxHeight, false, palette,
                [&] { doc_js_script_list(scripts, palette, editing); });
}

}  // namespace folionix::ui::dialogs
