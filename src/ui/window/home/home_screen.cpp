/*
 * Lays out the Home page from top to bottom: greeting, tools card, pinned folders, recent files
 * and privacy note, each section starting where the one before left the cursor. The tools card
 * paints its background after its content, using draw list channels to keep it behind.
 * open_listed_file serves the sections that list files by switching to a tab that already holds
 * the path before opening a new one.
 */
#include "ui/window/home/home_screen.hpp"

#include <imgui.h>

#include "i18n/lookup.hpp"
#include "ui/files/same_path.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/home/home_parts.hpp"
#include "ui/widgets/section_heading.hpp"

namespace folionix::ui::home {

namespace {

constexpr float card_margin = 18;
constexpr float card_radius = 12;

void home_gap(float points) { ImGui::Dummy(ImVec2(0, points - ImGui::GetStyle().ItemSpacing.y)); }

// The card drawn behind the recommended tools once their height is known.
void tools_card(AppCore& app, const theme::Palette& p, float width) {
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const ImVec2 top = ImGui::GetCursorScreenPos();
    // The card's height is unknown until the tools are laid out, so they go to channel 1 and the
    // background later to channel 0, which the merge puts underneath. A draw list's channels
    // cannot be split twice at once, so the tools must not split this one.
    painter.ChannelsSplit(2);
    painter.ChannelsSetCurrent(1);
    ImGui::SetCursorScreenPos(ImVec2(top.x + card_margin, top.y + card_margin));
    // The group makes the tools one item, whose lower edge gives the card's height.
    ImGui::BeginGroup();
    recommended_tools(app, p, std::max(width - 2 * card_margin, 0.0f));
    ImGui::EndGroup();
    const float bottom = ImGui::GetItemRectMax().y + card_margin;
    painter.ChannelsSetCurrent(0);
    painter.AddRectFilled(top, ImVec2(top.x + width, bottom), painted(p.popup_bg), card_radius);
    painter.AddRect(top, ImVec2(top.x + width, bottom), painted(p.border), card_radius, 0, 1);
    painter.ChannelsMerge();
    ImGui::SetCursorScreenPos(ImVec2(top.x, bottom));
    // An empty item at the card's lower edge makes the window count the card in its content size.
    ImGui::Dummy(ImVec2(width, 0));
}

}  // namespace

void open_listed_file(AppCore& app, const std::string& path) {
    for (std::size_t i = 0; i < app.tabs.size(); ++i) {
        const engine::OpenDocument* doc = app.engine.find(app.tabs[i].document_id);
        // Tabs whose document is not found or has no path are passed over; the first match wins.
        if (doc != nullptr && doc->path && files::same_path(*doc->path, path)) {
            app.active_tab = i;
            return;
        }
    }
    app.open_path(path);
}

void home_screen(const theme::Palette& p, AppCore& app, float width) {
    text_item(i18n::tr("Welcome to Quib Pro"), theme::FontFamily::Semibold, 24, p.text);
    text_item(i18n::tr("Open a PDF or choose a tool to begin."), theme::FontFamily::Proportional,
              14, p.text_secondary, width);
    home_gap(36);
    tools_card(app, p, width);
    home_gap(26);
    pinned_folders(app, p, width);
    home_gap(26);
    recent_files(app, p, width);
    home_gap(20);
    widgets::section_heading("Privacy");
    text_item(i18n::tr("Quib Pro works offline. No telemetry, no account, and no cloud processing "
                       "unless you add a provider."),
              theme::FontFamily::Proportional, 13, p.text_secondary, width);
}

void body_callback(const theme::Palette& p, AppCore& app, float width) {
    home_screen(p, app, width);
}

}  // namespace folionix::ui::home
