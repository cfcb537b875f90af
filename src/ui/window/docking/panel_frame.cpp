#include "ui/window/docking/panel_frame.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "i18n/bidi_display.hpp"
#include "i18n/lookup.hpp"
#include "ui/frame/floating_look.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/card_shadow.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/files/file_actions.hpp"

namespace folionix::ui::widgets {
namespace {

constexpr float kSideMargin = 36;
constexpr float kTopMargin = 28;
constexpr float kCardWidth = 280;
constexpr float kCardHeight = 62;
constexpr float kCardGap = 14;
constexpr float kCardRadius = 10;

// The folder a recent file lies in, shown under its name.
std::string folder_of(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

// One recent file as a card: name above, folder below, its shadow rising under the pointer.
bool recent_card(const settings::RecentFile& recent, const theme::Palette& p) {
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 max(min.x + kCardWidth, min.y + kCardHeight);
    const ImGuiID id = ImGui::GetID(recent.path.c_str());
    ImGui::ItemSize(ImRect(min, max));
    if (!ImGui::ItemAdd(ImRect(min, max), id))
        return false;
    bool hovered = false, held = false;
    const bool pressed = ImGui::ButtonBehavior(ImRect(min, max), id, &hovered, &held);
    WidgetNode node;
    node.id = id;
    node.role = "Button";
    node.label = recent.name.empty() ? recent.path : recent.name;
    node.description = recent.path;
    node.clickable = node.focusable = true;
    record_last_item(std::move(node), ImGui::IsItemFocused());

    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const float hover = eased_factor(ImGui::GetID("hover", nullptr) ^ id, hovered || held);
    const float press = eased_factor(ImGui::GetID("press", nullptr) ^ id, held);
    card_shadow(painter, p, {min.x, min.y, max.x, max.y}, hover, press);
    painter.AddRectFilled(min, max, theme::packed(p.popup_bg), kCardRadius);
    painter.AddRect(min, max, theme::packed(hovered ? p.accent : p.border), kCardRadius, 0, 1);

    const float inner = kCardWidth - 32;
    const std::string stored = recent.name.empty()
                                   ? std::filesystem::path(recent.path).filename().string()
                                   : recent.name;
    // Right-to-left names in display order with Arabic letters joined: the toolkit draws one
    // glyph per character from left to right.
    const std::string name = i18n::bidi::as_drawn(stored);
    ImFont* strong = theme::font(theme::FontFamily::Semibold, 13);
    ImGui::PushFont(strong);
    ImGui::RenderTextEllipsis(&painter, ImVec2(min.x + 16, min.y + 12),
                              ImVec2(min.x + 16 + inner, min.y + 30), min.x + 16 + inner,
                              min.x + 16 + inner, name.c_str(), nullptr, nullptr);
    ImGui::PopFont();
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(
                                             theme::packed(p.text_secondary)));
    const std::string folder = folder_of(recent.path);
    ImGui::RenderTextEllipsis(&painter, ImVec2(min.x + 16, min.y + 34),
                              ImVec2(min.x + 16 + inner, max.y - 6), min.x + 16 + inner,
                              min.x + 16 + inner, folder.c_str(), nullptr, nullptr);
    ImGui::PopStyleColor();
    return pressed || driver_clicked(id);
}

void home_screen(App& app, float width) {
    const theme::Palette p = theme::palette();
    ImGui::PushFont(theme::font(theme::FontFamily::Semibold, 17));
    label(i18n::tr("Welcome"));
    ImGui::PopFont();
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(
                                             theme::packed(p.text_secondary)));
    label(i18n::tr("Open a PDF by dropping it on the window."));
    ImGui::PopStyleColor();
    if (!app.settings.recent.empty()) {
        ImGui::Dummy(ImVec2(0, 10));
        ImGui::PushFont(theme::font(theme::FontFamily::Semibold, 13));
        label(i18n::tr("Recent files"));
        ImGui::PopFont();
        ImGui::Dummy(ImVec2(0, 4));
        // As many cards side by side as the width holds, at least one.
        const int columns =
            std::max(1, static_cast<int>((width + kCardGap) / (kCardWidth + kCardGap)));
        const std::vector<settings::RecentFile> recent = app.settings.recent;
        for (std::size_t i = 0; i < recent.size(); ++i) {
            if (i % static_cast<std::size_t>(columns) != 0)
                ImGui::SameLine(0, kCardGap);
            else if (i > 0)
                ImGui::Dummy(ImVec2(0, kCardGap - ImGui::GetStyle().ItemSpacing.y));
            if (recent_card(recent[i], p))
                app.open_path(recent[i].path);
        }
    }
    ImGui::Dummy(ImVec2(0, 8));
    files::pinned_folders_home(app, ImGui::GetCursorPosX());
}

}  // namespace

void panel_frame(App& app, float width, float height) {
    if (width <= 0 || height <= 0)
        return;
    // A panel floated off the left column lands over the start of the content: begin past it.
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    std::vector<frame::AreaBox> windows;
    for (const auto& window : app.settings.docking.layout.floating) {
        const auto& r = window.rect;
        windows.push_back({r[0], r[1], r[0] + r[2], r[1] + r[3]});
    }
    const float inset = frame::inset_past_floating(
        {origin.x, origin.y, origin.x + width, origin.y + height}, windows,
        kCardWidth + 2 * kSideMargin);
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(kSideMargin, kTopMargin));
    // The whole tab scrolls, whatever the content's height.
    begin_child("##home-panel", ImVec2(width, height), false,
                ImGuiWindowFlags_AlwaysUseWindowPadding);
    // Indenting by nothing would indent by the style's default step.
    if (inset > 0)
        ImGui::Indent(inset);
    home_screen(app, std::max(width - 2 * kSideMargin - inset, 0.0f));
    if (inset > 0)
        ImGui::Unindent(inset);
    ImGui::Dummy(ImVec2(0, kTopMargin - ImGui::GetStyle().ItemSpacing.y));
    end_child();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
}

}  // namespace folionix::ui::widgets
