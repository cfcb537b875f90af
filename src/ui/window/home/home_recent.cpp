/*
 * Draws the list of recently opened files and carries out what the user clicks in it. recent_files
 * draws the heading, then one recent_row per entry; the rows change nothing themselves but note a
 * path in RecentRequests. Once the loop is over the requests are applied in the order open,
 * remove, clear. The remove button is a second item laid over its row, so the row allows overlap
 * and puts the layout cursor back afterwards.
 */
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/bidi/bidi_display.hpp"
#include "ui/frame/colour_mix.hpp"
#include "ui/home/home_rules.hpp"
#include "ui/widgets/elided_label.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/home/home_parts.hpp"
#include "ui/window/home/home_screen.hpp"
#include "ui/window/widgets/flat_button.hpp"
#include "ui/window/widgets/icon_button.hpp"

// The "Recent" section of Home: the recently opened files, newest first.
namespace folionix::ui::home {

namespace {

constexpr float recent_row_height = 46;

// What the rows asked for during this frame, empty when nothing was clicked. The paths are copies,
// so they stay valid when the list is edited.
struct RecentRequests {
    std::optional<std::string> open;
    std::optional<std::string> remove;
};

// The row's remove button, shown while the pointer is over the row; true when clicked.
bool remove_button(ImDrawList& painter, const theme::Palette& p, const ImRect& row,
                   const settings::RecentFile& entry) {
    // The 28 point square is centred on the row's height and ends 12 points before its right edge
    // (26 + 14 - 28). The 6 point inset below leaves a 16 point picture.
    const float cy = (row.Min.y + row.Max.y) / 2;
    ImGui::SetCursorScreenPos(ImVec2(row.Max.x - 26 - 14, cy - 14));
    const std::string name = i18n::fill_placeholders(i18n::tr("Remove {name} from Recent"),
                                                     {{"name", entry.name}});
    const auto button = pressable("remove|" + entry.path, ImVec2(28, 28), name);
    if (!button) return false;
    if (button->hovered) {
        painter.AddRectFilled(button->rect.Min, button->rect.Max, painted(p.pressed_bg), 6);
        widgets::tooltip(i18n::tr("Remove from Recent"));
    }
    icons::paint_icon(painter, ImVec2(button->rect.Min.x + 6, button->rect.Min.y + 6),
                      ImVec2(button->rect.Max.x - 6, button->rect.Max.y - 6), "x", 16,
                      painted(p.icon));
    return button->clicked;
}

void recent_row(ImDrawList& painter, const theme::Palette& p, const settings::RecentFile& entry,
                float width, RecentRequests& requests) {
    const auto row = pressable("recent|" + entry.path, ImVec2(width, recent_row_height),
                               entry.name.empty() ? entry.path : entry.name, true);
    if (!row) return;
    // Where the next row begins. The remove button moves the cursor into this row, so the position
    // is kept here and restored at the end.
    const ImVec2 after = ImGui::GetCursorScreenPos();
    const ImRect& r = row->rect;
    const float h = row->motion.hover;
    const float press = row->motion.press;
    // Tested against the rectangle instead of row->hovered, because the row can lose its hover to
    // the remove button on top of it, and the button would then vanish under the pointer.
    const bool over = ImGui::IsWindowHovered() && ImGui::IsMouseHoveringRect(r.Min, r.Max);
    // A row under the pointer lights up before its fade has begun.
    const theme::Color fill = over && h < 0.04f && press < 0.04f
                                  ? p.hover_bg
                                  : frame::mix(frame::fade(p.hover_bg, h), p.pressed_bg, press);
    if (fill.a > 0) painter.AddRectFilled(r.Min, r.Max, painted(fill), 8);
    if (row->clicked) requests.open = entry.path;
    if (over && remove_button(painter, p, r, entry)) requests.remove = entry.path;

    // The row's content moves down by the press amount while the background stays put; the details
    // text adds the same shift.
    const float top = r.Min.y + press;
    icons::paint_icon(painter, ImVec2(r.Min.x + 10, top + 11), ImVec2(r.Min.x + 34, top + 35),
                      "file-text", 22, pdf_red);
    const std::string details = detail_line(
        i18n::tr_plural(i18n::current_language(), entry.pages, "{n} page", "{n} pages"),
        size_label(entry.size));
    ImFont* small = theme::font(theme::FontFamily::Proportional, 12);
    const ImVec2 details_size = small->CalcTextSizeA(12, FLT_MAX, 0, details.c_str());
    // The details end 48 points from the right edge, clear of the remove button, which starts 40
    // points from it.
    const float details_left = r.Max.x - 48 - details_size.x;
    painter.AddText(small, 12, ImVec2(details_left, (r.Min.y + r.Max.y) / 2 + press - details_size.y / 2),
                    painted(p.text_secondary), details.c_str());
    // Width left for the name and path, from 46 points in to 16 before the details. In a row 600
    // wide with details 80 wide, details_left is 472 and the room is 410; a narrow row gives 0
    // instead of a negative width.
    const float room = std::max(details_left - 16 - (r.Min.x + 46), 0.0f);
    ImFont& medium = *theme::font(theme::FontFamily::Medium, 13.5f);
    widgets::paint_elided_label(painter, r.Min.x + 46, top + 15, bidi::as_drawn(entry.name),
                                medium, painted(p.text), room);
    widgets::paint_elided_label(painter, r.Min.x + 46, top + 32, bidi::as_drawn(entry.path),
                                *small, painted(p.text_muted), room);
    if (row->hovered)
        widgets::tooltip(entry.path);
    ImGui::SetCursorScreenPos(after);
}

}  // namespace

void clear_recent_button(bool& clear) {
    const std::string label(i18n::tr("Clear"));
    const std::string name(i18n::tr("Clear Recent Files"));
    clear = chrome::icon_text_button("Clear Recent Files", "trash-2", label, 30, name);
    // Asks about the last item, so it must directly follow the button.
    if (ImGui::IsItemHovered())
        widgets::tooltip(name);
}

void recent_heading(const std::vector<settings::RecentFile>& recent, bool& clear) {
    heading_label(i18n::tr("Recent"), theme::palette().text);
    // With no entries there is no button, and `clear` keeps the caller's value.
    if (recent.empty()) return;
    const float button_width = chrome::icon_text_button_width(i18n::tr("Clear"));
    // Pushes the button to the right edge of the content. When the window is too narrow the offset
    // becomes 0, which SameLine takes as directly after the heading.
    ImGui::SameLine(std::max(ImGui::GetContentRegionMax().x - button_width, 0.0f));
    clear_recent_button(clear);
}

void recent_files(AppCore& app, const theme::Palette& p, float width) {
    bool clear = false;
    recent_heading(app.settings.recent, clear);
    // The dummy's height and the item spacing that ImGui adds after it come to 8 points together.
    ImGui::Dummy(ImVec2(0, 8 - ImGui::GetStyle().ItemSpacing.y));
    if (app.settings.recent.empty()) {
        text_item(
            i18n::tr("Files you open in Quib Pro appear here. Drop a PDF anywhere to open it."),
            theme::FontFamily::Proportional, 13, p.text_secondary, width);
        return;
    }
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    RecentRequests requests;
    // A copy: the rows are drawn before the list may change.
    const std::vector<settings::RecentFile> recent = app.settings.recent;
    for (const settings::RecentFile& entry : recent) recent_row(painter, p, entry, width, requests);
    // Opening comes after the loop because it may change the list in the settings.
    if (requests.open) open_listed_file(app, *requests.open);
    // Edits the live list, not the copy, and drops each entry whose path matches exactly.
    if (requests.remove)
        std::erase_if(app.settings.recent,
                      [&](const settings::RecentFile& r) { return r.path == *requests.remove; });
    if (clear) commands::run_guarded(app.whole(), "file.clear_recent");
}

}  // namespace folionix::ui::home
