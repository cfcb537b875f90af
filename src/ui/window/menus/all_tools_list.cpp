/*
 * Draws the catalogue's tool groups as clickable rows, then a link that switches between a short
 * and a full list. The list walks the catalogue in order and hands each group to the row function,
 * which lays out, paints and records one row and reports whether it was clicked in this frame; a
 * click sends the group's id to the app. The list length follows a flag in the app that is read
 * before the rows and flipped after them, so a new length shows from the next frame.
 */
#include "ui/window/menus/all_tools_list.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/commands/tools_catalogue.hpp"
#include "i18n/lookup.hpp"
#include "ui/frame/colour_mix.hpp"
#include "ui/menus/tool_list.hpp"
#include "ui/panels/tool_options.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/motion.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/elided_label.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui::menus {

namespace {

namespace tl = ui::tool_list;

// The icon's box spans 6 to 26 from the row's left edge, so titles start 10 clear of it.
constexpr float group_title_left = 36;
constexpr float group_icon_side = 19;
constexpr float badge_points = 9.5f;
constexpr float note_points = 10.5f;
// The groups a collapsed list shows, "Use a certificate" the last of them.
constexpr std::size_t collapsed_groups = 14;

// Returns a reference, so callers need no null check. The fallback is ImGui's current font
// whatever `points` asks for, which is why the badge and the note also pass their size when they
// measure and draw.
ImFont& font_or_default(theme::FontFamily family, float points) {
    ImFont* f = theme::font(family, points);
    return f != nullptr ? *f : *ImGui::GetFont();
}

// Reads the colour as 0xRRGGBB and ignores the top byte: 0x336699 gives 51, 102, 153 at full
// alpha.
ImU32 opaque(std::uint32_t rgb) {
    return IM_COL32((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, 255);
}

// True when the row was clicked.
bool group_row(const engine::ToolGroup& group) {
    const theme::Palette palette = theme::palette();
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Hashed from the group's id and not its translated title, so the row keeps its identity when
    // the language changes. The end pointer bounds the text, so it needs no terminating zero.
    const ImGuiID id = window->GetID(group.id.data(), group.id.data() + group.id.size());
    const ImVec2 pos = window->DC.CursorPos;
    const float width = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    const ImRect rect(pos, ImVec2(pos.x + width, pos.y + tl::row_height));
    const std::optional<widgets::ClickableItem> item = widgets::add_clickable_item(id, rect);
    // Without an item the row is neither painted nor recorded, and it counts as not clicked.
    if (!item)
        return false;
    const auto [pressed, hovered, held] = *item;
    // `held` also counts as hover, so the highlight stays while the button is down even if the
    // pointer slides off the row.
    const theme::Interaction f = theme::interaction_animation(id, hovered || held, held);
    // Moves the icon, title, badge and note down together; the background stays in place.
    const float sink = f.press;
    ImDrawList& painter = *window->DrawList;
    const theme::Color fill = tl::row_fill(palette, f.hover, f.press);
    if (fill.a > 0)
        painter.AddRectFilled(rect.Min, rect.Max, theme::packed(frame::straight(fill)),
                              tl::row_radius);

    const ImVec2 icon_min(rect.Min.x + 6, rect.Min.y + 7 + sink);
    icons::paint_icon(painter, icon_min, ImVec2(icon_min.x + 20, icon_min.y + 20), group.icon,
                      group_icon_side, opaque(group.accent));

    const float cy = (rect.Min.y + rect.Max.y) / 2 + sink;
    // Width on the right that the title gives up: 8 when nothing is there. The badge's plate takes
    // its text plus 15, so 26 leaves a gap of 11; a note ends 10 from the edge, so 18 leaves 8.
    float right_room = 8;
    ImFont& badge_font = font_or_default(theme::FontFamily::Semibold, badge_points);
    const std::string badge = group.badge ? std::string(i18n::tr(*group.badge)) : std::string();
    // A badge never reaches over the group's icon: in a narrow row its text is cut instead.
    const float badge_room = std::max(width - group_title_left - 15, 1.0f);
    // In a row 200 wide the text may take 200 - 36 - 15 = 149. Its plate then starts at 200 - 5 -
    // 149 - 10 = 36, exactly where titles begin.
    const float badge_width =
        badge.empty() ? 0 : std::min(widgets::text_width(badge, badge_font, badge_points), badge_room);
    // A planned group names its milestone only while the pointer is over it.
    ImFont& note_font = font_or_default(theme::FontFamily::Medium, note_points);
    std::string note;
    // A badge wins over the note, so the two never share the right side. The note takes its room
    // only under the pointer, so a title that fits at rest may be shortened on hover.
    if (!badge.empty()) {
        right_room = badge_width + 26;
    } else if (const engine::ToolStatus status = engine::tools_catalogue::status_of(group);
               hovered && status.kind == engine::ToolStatus::Kind::Planned) {
        note = std::string(i18n::tr("Planned")) + " \u00b7 " + std::string(status.milestone);
        right_room = note_font.CalcTextSizeA(note_points, 10000, 0, note.c_str()).x + 18;
    }
    const std::string title(i18n::tr(group.title));
    const bool shortened = widgets::paint_text(
        painter, title, font_or_default(theme::FontFamily::Proportional, 13.5f),
        theme::packed(palette.text), rect.Min.x + group_title_left, cy,
        width - group_title_left - right_room);
    if (!badge.empty()) {
        const float right = rect.Max.x - 5;
        const float left = right - badge_width - 10;
        painter.AddRectFilled(ImVec2(left, cy - 8), ImVec2(right, cy + 8),
                              theme::packed(palette.accent_fill), 4);
        widgets::paint_text(painter, badge, badge_font, badge_points, IM_COL32(255, 255, 255, 255),
                            left + 5, cy, badge_width);
    }
    if (!note.empty()) {
        const ImVec2 size = note_font.CalcTextSizeA(note_points, 10000, 0, note.c_str());
        painter.AddText(&note_font, note_points, ImVec2(rect.Max.x - 10 - size.x, cy - size.y / 2),
                        theme::packed(palette.text_muted), note.c_str());
    }
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        // ImGui's internal timer counts how long the current item has been hovered, so a pointer
        // just passing over the list raises no tooltips.
        if (GImGui->HoveredIdTimer >= theme::tooltip_delay_seconds) {
            // A shortened title is given whole before the status.
            const std::string status = panels::group_status_text(engine::tools_catalogue::status_of(group));
            const std::string tip = shortened ? title + " \u2014 " + status : status;
            widgets::tooltip(tip);
        }
    }
    WidgetNode node;
    node.id = id;
    node.role = "Button";
    // The record carries the whole title even when the painted one was cut.
    node.label = title;
    node.description = panels::group_status_text(engine::tools_catalogue::status_of(group));
    node.clickable = node.focusable = true;
    widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    // A recorded click from the driver counts the same as one from the pointer.
    return widgets::driver_clicked(id) || pressed;
}

// "View more" or "View less" as a link; true when clicked.
bool more_toggle(std::string_view english) {
    const std::string text(i18n::tr(english));
    ImFont& font = font_or_default(theme::FontFamily::Medium, 13);
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // One fixed id serves both labels, so the link stays the same item when its text changes. A
    // second toggle in the same id scope would clash with it.
    const ImGuiID id = window->GetID("##view-more");
    const ImVec2 pos = window->DC.CursorPos;
    const ImVec2 size = font.CalcTextSizeA(13, 10000, 0, text.c_str());
    const ImRect rect(pos, ImVec2(pos.x + size.x, pos.y + size.y));
    // Space is reserved before the clipping test, so the content height stays the same when the
    // link is scrolled out of view.
    ImGui::ItemSize(rect);
    if (!ImGui::ItemAdd(rect, id)) return false;
    bool hovered = false;
    bool held = false;
    const bool pressed = ImGui::ButtonBehavior(rect, id, &hovered, &held);
    if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    window->DrawList->AddText(&font, 13, pos, theme::packed(theme::palette().accent_text),
                              text.c_str());
    WidgetNode node;
    node.id = id;
    node.role = "Button";
    node.label = text;
    node.clickable = node.focusable = true;
    widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    return widgets::driver_clicked(id) || pressed;
}

}  // namespace

void all_tools_list(settings::App& app) {
    // The minimum guards against a short catalogue: 20 groups collapse to 14, while 9 show as 9
    // either way.
    const std::size_t shown = app.tools_list_expanded
                                  ? engine::TOOLS_CATALOGUE.size()
                                  : std::min(collapsed_groups, engine::TOOLS_CATALOGUE.size());
    for (std::size_t i = 0; i < shown; ++i) {
        const engine::ToolGroup& group = engine::TOOLS_CATALOGUE[i];
        // The loop goes on after a click, so the remaining rows are still drawn in this frame.
        if (group_row(group))
            app.open_tool_panel(group.id);
    }
    // ImGui adds the item spacing after the dummy, so it is taken off first: with a spacing of 1,
    // a height of 3 adds 4 in all.
    ImGui::Dummy(ImVec2(0, 4 - ImGui::GetStyle().ItemSpacing.y));
    if (more_toggle(app.tools_list_expanded ? "View less" : "View more"))
        app.tools_list_expanded = !app.tools_list_expanded;
}

}  // namespace folionix::ui::menus
