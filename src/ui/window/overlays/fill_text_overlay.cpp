#include "ui/window/overlays/fill_text_overlay.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/document/document_facts.hpp"
#include "settings/app_state.hpp"
#include "ui/canvas/overlays/fill_text_field.hpp"
#include "ui/canvas/overlays/queued_edit.hpp"
#include "ui/canvas/overlays/typed_boxes.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/menus/canvas_handles.hpp"
#include "ui/window/overlays/page_overlays.hpp"

namespace folionix::ui::canvas {

namespace {

constexpr ImU32 fill_text_ink = IM_COL32(0, 0, 0, 255);
constexpr ImU32 fill_text_ground = IM_COL32(230, 230, 230, 230);

bool fill_text_tool(const settings::App& app, std::uint8_t tool) {
    return tool == 0 && app.quick_tool.kind == settings::QuickTool::Kind::FillSign &&
           app.quick_tool.sub == 0;
}

void open_entry(const settings::App& app, TabView& view, const engine::OpenDocument& doc,
                ScreenPoint at) {
    DocumentTab& tab = view.tab;
    const auto hit = std::ranges::find_if(
        tab.page_rects, [&](const auto& entry) { return entry.second.contains(at); });
    if (hit == tab.page_rects.end()) return;
    const std::optional<PagePlacement> placement = drawn_placement(tab, doc, hit->first);
    if (!placement) return;
    const DocumentPages document{doc.pages};
    const DrawnPage drawn{static_cast<std::size_t>(hit->first), *placement, document};
    const geom::Point p = drawn.screen_to_page_point(at);
    FillTextEntry entry;
    entry.page = hit->first;
    entry.at = {p.x, p.y};
    entry.size = app.settings.fill_text_size;
    view.fill_text = std::move(entry);
}

void commit_entry(const settings::App& app, TabView& view, const engine::OpenDocument& doc) {
    std::optional<FillTextEntry> entry = std::exchange(view.fill_text, std::nullopt);
    if (!entry) return;
    std::vector<std::uint16_t> rotations;
    rotations.reserve(doc.pages.size());
    for (const auto& page : doc.pages) rotations.push_back(page.rotation);
    if (std::optional<engine::EditOp> edit =
            commit_text_entry(std::move(*entry), rotations, app.settings.author))
        replace_queued_edit(view.tab, std::move(*edit));
}

}  // namespace

void fill_text_step(const settings::App& app, std::uint8_t tool, TabView& view,
                    const engine::OpenDocument& doc, std::optional<ScreenPoint> press) {
    DocumentTab& tab = view.tab;
    if (view.fill_text) {
        FillTextEntry& entry = *view.fill_text;
        // A page scrolled away keeps the entry, with its text, until it is shown again.
        if (const std::optional<PagePlacement> placement = drawn_placement(tab, doc, entry.page)) {
            const DocumentPages document{doc.pages};
            const DrawnPage drawn{static_cast<std::size_t>(entry.page), *placement, document};
            const ScreenPoint at = drawn.page_to_screen({entry.at.x, entry.at.y});
            const float scale = page_scale(placement->screen.width(), placement->shown_width);
            const float font = fill_text_font(entry.size, scale);
            const float width = fill_text_width(entry.text, entry.size, scale);
            ImGui::SetNextWindowPos(ImVec2(at.x, at.y));
            ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
            ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
            ImGui::PushStyleVar(ImGuiStyleVar_WindowMinSize, ImVec2(1, 1));
            const std::string area = fmt::format("##fill-text-{}", tab.document_id);
            bool lost_focus = false;
            if (ImGui::Begin(area.c_str(), nullptr,
                             ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_AlwaysAutoResize |
                                 ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav)) {
                ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
                ImGui::SetWindowFontScale(font / ImGui::GetFont()->FontSize);
                ImGui::PushStyleColor(ImGuiCol_Text, fill_text_ink);
                ImGui::PushStyleColor(ImGuiCol_FrameBg, fill_text_ground);
                ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, fill_text_ground);
                ImGui::PushStyleColor(ImGuiCol_FrameBgActive, fill_text_ground);
                lost_focus = fill_text_field(entry.text, width,
                                             std::exchange(entry.focus_request, false));
                ImGui::PopStyleColor(4);
            }
            ImGui::End();
            ImGui::PopStyleVar(3);
            if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) {
                view.fill_text.reset();
            } else if (lost_focus) {
                commit_entry(app, view, doc);
            }
        }
    }
    if (press && fill_text_tool(app, tool) && engine::can_fill_forms(doc))
        open_entry(app, view, doc, *press);
}

}  // namespace folionix::ui::canvas
