/*
 * Draws the recommended tool tiles and the "Open file" tile, and starts what was clicked.
 * tool_cards places the tiles in wrapping lines: it calls `place` to set the cursor, then draws
 * one tile there. A tile is a pressable area with a shared frame under its own icon and text, and
 * it reports its click as a bool. The clicks are collected while drawing and acted on after the
 * last tile, so a command cannot change state halfway through the row.
 */
#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/commands/tool_types.hpp"
#include "i18n/lookup.hpp"
#include "ui/frame/colour_mix.hpp"
#include "ui/home/home_rules.hpp"
#include "ui/widgets/card_shadow.hpp"
#include "ui/widgets/elided_label.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/home/home_parts.hpp"
#include "ui/window/home/home_screen.hpp"
#include "ui/window/widgets/icon_button.hpp"

// The recommended-tools card: a tile per recommended tool group and one that opens a file.
namespace folionix::ui::home {

namespace {

const ImVec2 tool_tile(190, 104);
const ImVec2 open_tile(170, 104);
constexpr float tile_gap = 14;
constexpr float tile_radius = 10;

// Unpacks red, green and blue from the low 24 bits and makes the colour opaque: 0x3366CC gives 51,
// 102, 204.
ImU32 accent_of(const engine::ToolGroup& group) {
    return IM_COL32((group.accent >> 16) & 0xff, (group.accent >> 8) & 0xff, group.accent & 0xff,
                    255);
}

// Shadow, fill and outline shared by both kinds of tile. The press colour is mixed over the hover
// result, so a held tile shows the press even while hovered. The frame stays in place; the callers
// shift their content by the press amount.
void tile_frame(ImDrawList& painter, const theme::Palette& p, const Pressable& tile,
                theme::Color rest) {
    const ImRect& r = tile.rect;
    widgets::card_shadow(painter, p, {r.Min.x, r.Min.y, r.Max.x, r.Max.y}, tile.motion.hover,
                         tile.motion.press);
    const theme::Color fill =
        frame::mix(frame::mix(rest, p.hover_bg, tile.motion.hover), p.pressed_bg, tile.motion.press);
    painter.AddRectFilled(r.Min, r.Max, painted(fill), tile_radius);
    painter.AddRect(r.Min, r.Max, painted(p.separator), tile_radius, 0, 1);
}

// True when the tile was clicked.
bool group_tile(ImDrawList& painter, const theme::Palette& p, const engine::ToolGroup& group) {
    const std::string title(i18n::tr(group.title));
    // The id is built from the group's id, not its translated title, so a change of language does
    // not alter it.
    const auto tile = pressable(fmt::format("tile-{}", group.id), tool_tile, title);
    if (!tile) return false;
    tile_frame(painter, p, *tile, p.popup_bg);
    const float left = tile->rect.Min.x;
    const float top = tile->rect.Min.y + tile->motion.press;
    const float bottom = tile->rect.Max.y + tile->motion.press;
    icons::paint_icon(painter, ImVec2(left + 14, top + 14), ImVec2(left + 36, top + 36), group.icon,
                      21, accent_of(group));
    ImFont& strong = *theme::font(theme::FontFamily::Semibold, 13.5f);
    // The title starts 44 points in and may be 132 wide (190 - 58), which leaves a margin of 14 on
    // the right.
    const bool cut = widgets::elided_label_at(painter, left + 44, top + 25, title, strong,
                                                 painted(p.text), tool_tile.x - 58).shortened;
    const std::string summary = tile_summary(group);
    ImFont* body = theme::font(theme::FontFamily::Proportional, 11.5f);
    const float wrap = tool_tile.x - 28;
    // Cuts the summary off above the "Use now" line. The text starts 46 points down and the clip
    // ends at 80 (104 - 24), so 34 points of it can show.
    painter.PushClipRect(tile->rect.Min, ImVec2(tile->rect.Max.x, bottom - 24), true);
    painter.AddText(body, 11.5f, ImVec2(left + 14, top + 46), painted(p.text_secondary),
                    summary.c_str(), nullptr, wrap);
    painter.PopClipRect();
    // The 34 is the visible height left by the clip above and must change with it. A taller
    // summary, like a shortened title, brings up the tooltip with the full text.
    const bool summary_cut = body->CalcTextSizeA(11.5f, FLT_MAX, wrap, summary.c_str()).y > 34;
    ImFont* medium = theme::font(theme::FontFamily::Medium, 12);
    const std::string use(i18n::tr("Use now"));
    painter.AddText(medium, 12, ImVec2(left + 14, bottom - 14 - 6), painted(p.accent_text),
                    use.c_str());
    if (tile->hovered && (cut || summary_cut))
        widgets::tooltip(title + "\n" + summary);
    return tile->clicked;
}

bool open_file_tile(ImDrawList& painter, const theme::Palette& p) {
    const std::string name(i18n::tr("Open file"));
    const auto tile = pressable("tile-open-file", open_tile, name);
    if (!tile) return false;
    // The sunken ground sets the tile apart from the white tool tiles beside it.
    tile_frame(painter, p, *tile, p.canvas_bg);
    // Icon and name are both placed from this point, so the press shift moves them together.
    const ImVec2 centre((tile->rect.Min.x + tile->rect.Max.x) / 2,
                        (tile->rect.Min.y + tile->rect.Max.y) / 2 + tile->motion.press);
    icons::paint_icon(painter, ImVec2(centre.x - 14, centre.y - 30), ImVec2(centre.x + 14, centre.y - 2),
                      "folder-open", 26, painted(p.icon));
    ImFont* strong = theme::font(theme::FontFamily::Semibold, 13);
    const ImVec2 size = strong->CalcTextSizeA(13, FLT_MAX, 0, name.c_str());
    painter.AddText(strong, 13, ImVec2(centre.x - size.x / 2, centre.y + 22 - size.y / 2),
                    painted(p.text), name.c_str());
    return tile->clicked;
}

}  // namespace

void recommended_tools(AppCore& app, const theme::Palette& p, float width) {
    text_item(i18n::tr("Recommended tools"), theme::FontFamily::Semibold, 15, p.text);
    ImGui::Dummy(ImVec2(0, 10 - ImGui::GetStyle().ItemSpacing.y));
    tool_cards(app, p, width);
}

void tool_cards(AppCore& app, const theme::Palette& p, float width) {
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const float left = ImGui::GetCursorPosX();
    float used = 0;
    bool first = true;
    std::optional<std::string_view> chosen;
    bool open = false;
    // Tiles fill a line left to right and wrap onto the next when the card is full.
    const auto place = [&](float tile_width) {
        // In a card 764 wide, tool tiles bring `used` to 190, 394 and 598; a fourth would need 802
        // and wraps. The first tile is placed even when it is wider than the card.
        if (!first && used + tile_gap + tile_width <= width) {
            ImGui::SameLine(0, tile_gap);
            used += tile_gap + tile_width;
        } else {
            // The spacing after the previous tile, this dummy and the spacing after it add up to
            // tile_gap: with a spacing of 4, that is 4 + 6 + 4 = 14.
            if (!first) ImGui::Dummy(ImVec2(0, tile_gap - 2 * ImGui::GetStyle().ItemSpacing.y));
            ImGui::SetCursorPosX(left);
            used = tile_width;
        }
        first = false;
    };
    for (const engine::ToolGroup* group : recommended_groups()) {
        place(tool_tile.x);
        if (group_tile(painter, p, *group)) chosen = group->id;
    }
    place(open_tile.x);
    open = open_file_tile(painter, p);
    if (chosen) app.open_tool_panel(*chosen);
    // run_command may be unset, and the click then does nothing.
    if (open && app.run_command) app.run_command(app.whole(), "file.open");
}

}  // namespace folionix::ui::home
