/*
 * Draws the built-in stamps as clickable rows with a painted preview in each, then hands over to
 * the user's own stamps. A row is a toolkit selectable whose colours are made transparent; its
 * hovered and held states feed an animation, and the resulting factors decide the row's fill and
 * how far the preview shifts down. No selection is kept here: the chosen row is worked out each
 * frame from the application's quick tool, which a click replaces.
 */
#include "ui/window/menus/stamp_picker_rows.hpp"

#include <algorithm>
#include <cfloat>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <imgui.h>

#include "ui/frame/colour_mix.hpp"
#include "ui/panels/stamp_picker.hpp"
#include "ui/theme/motion.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/elided_label.hpp"
#include "ui/widgets/section_heading.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/menus/custom_stamp_rows.hpp"

namespace folionix::ui::menus {

namespace {

using panels::StampCategory;

// Fits the preview drawn by stamp_preview: 5 above, a box 28 high and 5 below make 38.
constexpr float row_height = 38;

// Reads `rgb` as 0xRRGGBB, so 0xCC2010 gives red 204, green 32 and blue 16; bits above the lowest
// 24 are ignored.
ImU32 stamp_colour(std::uint32_t rgb, std::uint8_t alpha = 255) {
    return IM_COL32((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff, alpha);
}

// `text` centred on `centre`, shortened with "…" to `width` and clipped to `clip`; nothing
// when not even "…" fits.
void centred_text(ImDrawList& draw, ImFont* font, float size, ImVec2 centre,
                  std::string_view text, float width, ImU32 ink, const ImVec4& clip) {
    // The end pointer is passed because a string_view need not end in a null character. FLT_MAX
    // and a wrap width of 0 keep the text on one line.
    const auto measure = [&](std::string_view t) {
        return font->CalcTextSizeA(size, FLT_MAX, 0, t.data(), t.data() + t.size()).x;
    };
    if (width <= 0)
        return;
    const std::string shown = widgets::elide_to_width(text, width, measure);
    if (shown.empty() || measure(shown) > width)
        return;
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, shown.c_str());
    draw.AddText(font, size, ImVec2(centre.x - extent.x / 2, centre.y - extent.y / 2), ink,
                 shown.c_str(), nullptr, 0, &clip);
}

// A signing stamp is a flag pointing left with a white label; the others are a tinted box
// outlined in their colour, a dynamic one with the line its placed copy fills in.
void stamp_preview(ImDrawList& draw, std::uint8_t kind, ImVec2 row_min, float row_width,
                   float press) {
    const panels::StampLook look = panels::stamp_look(kind);
    const StampCategory category = panels::stamp_category(kind);
    const float x0 = row_min.x + 8, y0 = row_min.y + 5 + press;
    // The box is 200 wide at most: a row 300 wide gives 200, one 120 wide gives 104. A row of 16
    // or less leaves no width, and nothing is drawn.
    const float x1 = x0 + std::min(row_width - 16, 200.0f), y1 = y0 + 28;
    const float ym = (y0 + y1) / 2;
    if (x1 <= x0)
        return;
    ImFont* font = theme::font(theme::FontFamily::Semibold, 11);
    const ImVec4 label_clip(x0 + 3, y0 + 3, x1 - 3, y1 - 3);
    if (category == StampCategory::SignHere) {
        // The point takes 0.45 of the height, 12.6 for a box 28 high.
        const float d = 0.45f * (y1 - y0);
        // Listed clockwise on screen from the tip, the winding ImGui's filled polygons need for
        // their smoothed edges.
        const ImVec2 outline[5] = {{x0, ym}, {x0 + d, y0}, {x1, y0}, {x1, y1}, {x0 + d, y1}};
        draw.AddConvexPolyFilled(outline, 5, stamp_colour(look.rgb));
        // Moved right by half the point's depth, so the label is centred on the rectangular part
        // of the flag and not on its whole width.
        centred_text(draw, font, 11, ImVec2((x0 + x1) / 2 + d / 2, ym), look.label, x1 - x0 - 10,
                     IM_COL32_WHITE, label_clip);
        return;
    }
    draw.AddRectFilled(ImVec2(x0, y0), ImVec2(x1, y1), stamp_colour(look.rgb, 26), 5);
    // Inset by half the 1.5 stroke, so the outline stays within the tinted box.
    draw.AddRect(ImVec2(x0 + 0.75f, y0 + 0.75f), ImVec2(x1 - 0.75f, y1 - 0.75f),
                 stamp_colour(look.rgb), 5, 0, 1.5f);
    const bool dynamic = category == StampCategory::Dynamic;
    centred_text(draw, font, 11, ImVec2((x0 + x1) / 2, dynamic ? ym - 4 : ym), look.label,
                 x1 - x0 - 10, stamp_colour(look.rgb), label_clip);
    if (dynamic) {
        centred_text(draw, theme::font(theme::FontFamily::Proportional, 7.5f), 7.5f,
                     ImVec2((x0 + x1) / 2, y1 - 6), panels::dynamic_by_line, x1 - x0 - 8,
                     stamp_colour(look.rgb), ImVec4(x0 + 2, y0 + 2, x1 - 2, y1 - 2));
    }
}

// The same small heading as the user's own stamps below them.
void category_heading(StampCategory category) {
    switch (category) {
        case StampCategory::Dynamic: widgets::section_heading("Dynamic"); return;
        case StampCategory::SignHere: widgets::section_heading("Sign Here"); return;
        case StampCategory::StandardBusiness: widgets::section_heading("Standard Business"); return;
    }
}

bool stamp_chosen(const AppCore& app, std::uint8_t kind) {
    return app.quick_tool.kind == settings::QuickTool::Kind::Stamp && app.quick_tool.sub == kind;
}

}  // namespace

void stamp_picker(AppCore& app) {
    for (const StampCategory category : panels::stamp_categories) {
        category_heading(category);
        for (const std::uint8_t kind : panels::stamps_in(category)) {
            const ImVec2 at = ImGui::GetCursorScreenPos();
            const float width = ImGui::GetContentRegionAvail().x;
            // The row is named by its label for automation; the preview shows it instead.
            const std::string id = fmt::format("{}##stamp-{}", panels::stamp_look(kind).label, kind);
            // The toolkit's row keeps the click and the accessible name; its background is
            // painted here from the animated factors instead.
            const bool chosen = stamp_chosen(app, kind);
            // Taken under the same ID stack as the selectable, so the animation is keyed by the
            // row's own ID. The text after "##" is not displayed but counts towards that ID, which
            // keeps two stamps with equal labels apart.
            const ImGuiID row_id = ImGui::GetID(id.c_str());
            // Four colours are pushed here, and the pop after the row has to match that number.
            for (const ImGuiCol hidden : {ImGuiCol_Text, ImGuiCol_Header, ImGuiCol_HeaderHovered,
                                          ImGuiCol_HeaderActive})
                ImGui::PushStyleColor(hidden, ImVec4(0, 0, 0, 0));
            const bool clicked = widgets::selectable(id.c_str(), chosen, 0, ImVec2(0, row_height), 0, "Button");
            ImGui::PopStyleColor(4);
            // These queries refer to the last submitted item, so they have to come before anything
            // else is added to the window.
            const bool held = ImGui::IsItemActive();
            const bool hovered = ImGui::IsItemHovered();
            const theme::Interaction f =
                theme::interaction_animation(row_id, hovered || held, held);
            if (hovered)
                ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
            // A row scrolled out of view skips only the painting; it has already taken its space
            // and advanced its animation.
            if (ImGui::IsItemVisible()) {
                ImDrawList& draw = *ImGui::GetWindowDrawList();
                const theme::Color fill = panels::stamp_row_fill(theme::palette(), chosen, f.hover, f.press);
                if (fill.a > 0)
                    draw.AddRectFilled(at, ImVec2(at.x + width, at.y + row_height),
                                       theme::packed(frame::straight(fill)), 6);
                stamp_preview(draw, kind, at, width, f.press);
            }
            // Replaces the whole quick tool, so nothing of the tool chosen before is carried over.
            // The row shows as chosen from the next frame, since `chosen` was read before the
            // click.
            if (clicked)
                app.quick_tool = settings::QuickTool{settings::QuickTool::Kind::Stamp, kind, 0};
        }
    }
    custom_stamps_section(app);
}

}  // namespace folionix::ui::menus
