/*
 * Draws the comment tool bar, the style menus behind its buttons and the colour picker those menus
 * use. comment_tool_bar places the window and hands over to style_buttons, which opens and draws
 * the menus; each menu writes its choice through comment_style into the style list, where the next
 * frame reads it back. Items are submitted anew in each frame, and a click is reported only in the
 * frame it happens. The picker's open flag and its unfinished colour sit in the window's state
 * storage, which carries them from frame to frame.
 */
#include "ui/window/widgets/comment_style_menus.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <imgui_internal.h>

#include "i18n/lookup.hpp"
#include "settings/app_state.hpp"
#include "ui/canvas/canvas_colour.hpp"
#include "ui/commands/command_state.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/item_record.hpp"
#include "ui/widgets/percent_label.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/fill_colour_row.hpp"
#include "ui/window/widgets/icon_button.hpp"

namespace folionix::ui::widgets {

namespace {

// The item's side of 22 is twice the ring's radius of 11, and the disc ends at 9, leaving 2 points
// up to the ring's line. These three values have to change together.
constexpr float swatch_side = 22;
constexpr float swatch_radius = 9;
constexpr float ring_radius = 11;
constexpr ImU32 ring_colour = IM_COL32(0x14, 0x73, 0xe6, 0xff);
constexpr ImU32 swatch_outline = IM_COL32(0, 0, 0, 40);

ImU32 opaque_swatch_colour(const Rgb& c) {
    return IM_COL32(swatches::channel_byte(c[0]), swatches::channel_byte(c[1]),
                    swatches::channel_byte(c[2]), 0xff);
}

// Uses the toolkit's shifts, since the byte order of a packed colour is a build setting of ImGui.
// Alpha is dropped and the result lies on steps of 1/255: a byte of 51 gives 0.2.
Rgb colour_of_packed(ImU32 packed) {
    return {((packed >> IM_COL32_R_SHIFT) & 0xFF) / 255.0, ((packed >> IM_COL32_G_SHIFT) & 0xFF) / 255.0,
            ((packed >> IM_COL32_B_SHIFT) & 0xFF) / 255.0};
}

// What one swatch item learned in this frame. `pressed` is the toolkit's own press; record_swatch
// adds the driver's click to it.
struct SwatchArea {
    ImRect rect;
    bool pressed = false;
    bool hovered = false;
    ImGuiID id = 0;
};

// Claims a square at the cursor and runs the button logic on it, painting nothing. ItemSize takes
// the space before ItemAdd tests the clipping, so a swatch scrolled out of sight still holds its
// place in the row; it then yields no area, and the callers neither paint nor record it.
std::optional<SwatchArea> swatch_area(std::string_view id_text) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiID id = window->GetID(id_text.data(), id_text.data() + id_text.size());
    const ImVec2 pos = window->DC.CursorPos;
    const ImRect rect(pos, ImVec2(pos.x + swatch_side, pos.y + swatch_side));
    ImGui::ItemSize(rect);
    if (!ImGui::ItemAdd(rect, id)) return std::nullopt;
    bool hovered = false;
    bool held = false;
    const bool pressed = ImGui::ButtonBehavior(rect, id, &hovered, &held);
    if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    return SwatchArea{rect, pressed, hovered, id};
}

// Has to run before another item is submitted, because IsItemFocused asks about the latest one.
// Painting in between does not matter, as draw list calls submit no items.
bool record_swatch(const SwatchArea& area, std::string_view label, bool selected) {
    if (area.hovered)
        widgets::tooltip(label);
    WidgetNode node;
    node.id = area.id;
    node.role = "Button";
    node.clickable = node.focusable = true;
    node.label = std::string(label);
    node.selected = selected;
    record_last_item(std::move(node), ImGui::IsItemFocused());
    return area.pressed || driver_clicked(area.id);
}

// The "Other colour…" button: a plus on a disc of the text colour at 60 %, ringed while the
// editor is open or the pointer is over it.
bool other_colour_button(bool editor_open) {
    const auto area = swatch_area("other-colour");
    if (!area) return false;
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const ImVec2 centre = area->rect.GetCenter();
    ImVec4 text = ImGui::GetStyleColorVec4(ImGuiCol_Text);
    const ImU32 stroke = ImGui::ColorConvertFloat4ToU32(text);
    // `stroke` was taken above at the text's full alpha, so the plus stands out from the disc:
    // with an alpha of 1 the disc is painted at 0.6.
    text.w *= 0.6f;
    painter.AddCircleFilled(centre, swatch_radius, ImGui::ColorConvertFloat4ToU32(text), 24);
    painter.AddLine(ImVec2(centre.x - 4.5f, centre.y), ImVec2(centre.x + 4.5f, centre.y), stroke, 1.5f);
    painter.AddLine(ImVec2(centre.x, centre.y - 4.5f), ImVec2(centre.x, centre.y + 4.5f), stroke, 1.5f);
    if (editor_open || area->hovered) painter.AddCircle(centre, ring_radius, ring_colour, 24, 1.5f);
    return record_swatch(*area, i18n::tr("Other colour…"), editor_open);
}

}  // namespace

bool colour_swatch(std::string_view id_text, const Rgb& colour, std::string_view label,
                   bool selected) {
    const auto area = swatch_area(id_text);
    if (!area) return false;
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const ImVec2 centre = area->rect.GetCenter();
    painter.AddCircleFilled(centre, swatch_radius, opaque_swatch_colour(colour), 24);
    // A thin dark edge keeps white and pale swatches visible on a white menu.
    painter.AddCircle(centre, swatch_radius, swatch_outline, 24, 1.0f);
    if (selected || area->hovered) painter.AddCircle(centre, ring_radius, ring_colour, 24, 1.5f);
    return record_swatch(*area, label, selected);
}

// `picked` is written only on a click and otherwise left as it came, so the caller starts it
// empty. Without a current colour no swatch counts as selected.
void swatch_grid(const std::optional<Rgb>& current, std::optional<Rgb>& picked, bool& custom_editor,
                 ImGuiID edited_key) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6, 6));
    const auto named = swatches::named_swatches();
    for (std::size_t i = 0; i < named.size(); ++i) {
        const swatches::NamedSwatch& swatch = named[i];
        if (i % swatches::swatches_per_row != 0) ImGui::SameLine();
        const bool selected = current && swatches::colours_match(*current, swatch.colour);
        if (colour_swatch(swatch.name, swatch.colour, i18n::tr(swatch.name), selected)) {
            picked = swatch.colour;
        }
        // True once, for the last swatch of the first row: with five to a row, at index 4. The
        // button joins that line, and index 5 then starts the second row because 5 % 5 is 0 and
        // SameLine is skipped.
        if (i + 1 == swatches::swatches_per_row) {
            ImGui::SameLine();
            if (other_colour_button(custom_editor)) {
                // The start colour is written on closing as well as on opening, so an edit that
                // was not applied is gone when this button opens the editor again.
                custom_editor = !custom_editor;
                // The editor starts from the current colour, opaque black without one.
                ImGui::GetStateStorage()->SetInt(
                    edited_key, static_cast<int>(current ? opaque_swatch_colour(*current)
                                                         : IM_COL32(0, 0, 0, 0xff)));
            }
        }
    }
    ImGui::PopStyleVar();
}

void recent_colours_row(const std::vector<Rgb>& recent, const std::optional<Rgb>& current,
                        std::optional<Rgb>& picked) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6, 0));
    for (std::size_t i = 0; i < recent.size(); ++i) {
        if (i != 0) ImGui::SameLine();
        const std::string label = swatches::hex_label(recent[i]);
        // Every swatch here has the id text "recent", so the index keeps their ids apart, even for
        // two equal colours.
        ImGui::PushID(static_cast<int>(i));
        const bool selected = current && swatches::colours_match(*current, recent[i]);
        if (colour_swatch("recent", recent[i], label, selected)) picked = recent[i];
        ImGui::PopID();
    }
    ImGui::PopStyleVar();
}

// Clicks on swatches leave `recent` unchanged; only Apply passes a colour to
// remember_recent_colour. `current` may be empty: no swatch is ringed then and the editor starts
// from opaque black.
std::optional<Rgb> colour_picker(std::string_view id_text, const std::optional<Rgb>& current,
                                 std::vector<Rgb>& recent) {
    // Comes before the keys are made, so that the line and fill pickers get keys of their own even
    // within one window.
    ImGui::PushID(id_text.data(), id_text.data() + id_text.size());
    const ImGuiID edited_key = ImGui::GetID("edited-colour");
    const ImGuiID open_key = ImGui::GetID("custom-open");
    ImGuiStorage& storage = *ImGui::GetStateStorage();
    bool custom_open = storage.GetBool(open_key, false);
    std::optional<Rgb> picked;
    swatch_grid(current, picked, custom_open, edited_key);
    if (!recent.empty()) {
        label(i18n::tr("Recent colours"));
        recent_colours_row(recent, current, picked);
    }
    // The grid may have just toggled the flag, so the editor appears in the very frame of the
    // click. After a pick it is skipped, since it is about to close.
    if (custom_open && !picked) {
        // Used when the storage holds no edited colour yet. The storage keeps an int, so the
        // packed colour is cast there and back without losing bits: opaque black, 0xFF000000, is
        // kept as -16777216.
        const ImU32 start = current ? opaque_swatch_colour(*current) : IM_COL32(0, 0, 0, 0xff);
        const Rgb edited = colour_of_packed(static_cast<ImU32>(
            storage.GetInt(edited_key, static_cast<int>(start))));
        float channels[3] = {static_cast<float>(edited[0]), static_cast<float>(edited[1]),
                             static_cast<float>(edited[2])};
        ImGui::SetNextItemWidth(180);
        if (ImGui::ColorPicker3("##editor", channels,
                                ImGuiColorEditFlags_NoSidePreview | ImGuiColorEditFlags_NoAlpha)) {
            storage.SetInt(edited_key, static_cast<int>(opaque_swatch_colour(
                                           {channels[0], channels[1], channels[2]})));
        }
        // The editor changes its colour while dragged; the choice is made by this button.
        if (button((std::string(i18n::tr("Apply")) + "##custom-colour").c_str())) {
            // Read from storage again because `edited` was taken before the editor ran and misses
            // a change made in this frame.
            const Rgb applied = colour_of_packed(
                static_cast<ImU32>(storage.GetInt(edited_key, static_cast<int>(start))));
            swatches::remember_recent_colour(recent, applied);
            picked = applied;
        }
    }
    if (picked) custom_open = false;
    storage.SetBool(open_key, custom_open);
    ImGui::PopID();
    return picked;
}

}  // namespace folionix::ui::widgets

namespace folionix::ui::comments {

namespace {

// Push and pop depend on the same test, so a null font leaves the current one in use and the font
// stack balanced.
void style_menu_heading(std::string_view english) {
    ImFont* font = theme::font(theme::FontFamily::Semibold, 12);
    if (font != nullptr) ImGui::PushFont(font);
    widgets::label(i18n::tr(english));
    if (font != nullptr) ImGui::PopFont();
}

ImU32 opaque_colour(const Rgb& c) {
    return IM_COL32(swatches::channel_byte(c[0]), swatches::channel_byte(c[1]),
                    swatches::channel_byte(c[2]), 0xff);
}

// Gives the first entry for the tool, or null. The pointer leads into the vector, so it must not
// be kept across anything that may add a style.
const CommentStyle* bar_style_of(const std::vector<CommentStyle>& styles, CommentToolKind tool) {
    const auto found = std::find_if(styles.begin(), styles.end(),
                                    [&](const CommentStyle& s) { return s.tool == tool; });
    return found == styles.end() ? nullptr : &*found;
}

// The opacity slider gets 180 − 40 = 140 points and its percentage follows on the same line; the
// thickness slider takes the full 180.
constexpr float menu_width = 180;
constexpr float opacity_label_width = 40;

}  // namespace

// Runs between BeginPopup and EndPopup, as CloseCurrentPopup needs. Nothing is stored until the
// picker returns a colour, so dragging in the editor changes neither the style nor the popup.
// `chosen_colour` lasts one frame, as comment_tool_bar clears it at the start of the next.
void colour_menu(const Rgb& current, std::vector<CommentStyle>& styles, CommentToolKind tool,
                 swatches::CommentBarRecord& bar) {
    const std::optional<Rgb> picked =
        widgets::colour_picker("line-colour", current, bar.recent_colours);
    if (!picked) return;
    comment_style::store_colour(styles, tool, *picked);
    bar.chosen_colour = *picked;
    ImGui::CloseCurrentPopup();
}

void fill_menu(const std::optional<Rgb>& current, std::vector<CommentStyle>& styles,
               CommentToolKind tool, std::vector<Rgb>& recent) {
    style_menu_heading("Fill colour");
    const widgets::FillChange change = widgets::property_row(current, recent);
    // The change has two layers: an empty one means nothing was clicked and keeps the menu open,
    // while one that holds no colour is the choice of "No fill" and is stored like any other.
    if (!change) return;
    comment_style::store_fill(styles, tool, *change);
    ImGui::CloseCurrentPopup();
}

// Two scales meet here: `current` and the label use a fraction, the slider and store_opacity a
// percentage from 10 to 100 in steps of 5. Moving the slider to 55 stores 55 and shows 0.55 as the
// label's value.
void opacity_menu(double current, std::vector<CommentStyle>& styles, CommentToolKind tool) {
    style_menu_heading("Opacity");
    float percent = static_cast<float>(comment_style::opacity_percent(current));
    ImGui::SetNextItemWidth(menu_width - opacity_label_width);
    double shown = current;
    const std::string format = widgets::slider_format("%.0f", i18n::tr(" %"));
    if (widgets::stepped_slider("##opacity", i18n::tr("Opacity"), percent, 10, 100, 5, format.c_str())) {
        comment_style::store_opacity(styles, tool, percent);
        // `current` was read before the slider moved; without this line the label would show the
        // old value for a frame.
        shown = percent / 100.0;
    }
    ImGui::SameLine();
    widgets::percent_label(static_cast<float>(shown), theme::palette().text);
}

void thickness_menu(double current, CommentToolKind tool, std::vector<CommentStyle>& styles) {
    style_menu_heading("Line thickness");
    const float minimum = static_cast<float>(comment_style::min_width(tool));
    // A NaN or infinite width would give the slider no usable position, so the tool's minimum
    // stands in. It is stored only once the slider reports a change.
    float width = std::isfinite(current) ? static_cast<float>(current) : minimum;
    ImGui::SetNextItemWidth(menu_width);
    const std::string format = widgets::slider_format("%.1f", i18n::tr(" pt"));
    if (widgets::stepped_slider("##thickness", i18n::tr("Line thickness"), width, minimum,
                                static_cast<float>(comment_style::max_width), 0.5f, format.c_str()))
        comment_style::store_width(styles, tool, width);
}

namespace {

constexpr float bar_gap = 8;
constexpr float bar_button = 32;

// The look shown when the list has no entry for the tool; changes then go nowhere.
constexpr CommentStyle fallback_style{CommentToolKind::Note, {1.0, 0.82, 0.0}, 1.0, 1.0, std::nullopt};

// A 32-point square at the cursor for the bar's painted buttons, listed under `name`.
struct BarButton {
    ImRect rect;
    bool clicked = false;
    bool hovered = false;
};
// Works like swatch_area with the recording built in, so callers only paint over `rect` and pass
// `clicked` on. It is empty when the square is clipped, though the space is still taken.
std::optional<BarButton> bar_button_area(const char* id_text, const std::string& name) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiID id = window->GetID(id_text);
    const ImVec2 pos = window->DC.CursorPos;
    const ImRect rect(pos, ImVec2(pos.x + bar_button, pos.y + bar_button));
    ImGui::ItemSize(rect);
    if (!ImGui::ItemAdd(rect, id)) return std::nullopt;
    bool hovered = false;
    bool held = false;
    const bool pressed = ImGui::ButtonBehavior(rect, id, &hovered, &held);
    if (hovered) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        widgets::tooltip(name);
    }
    WidgetNode node;
    node.id = id;
    node.role = "Button";
    node.clickable = node.focusable = true;
    node.label = name;
    widgets::record_last_item(std::move(node), ImGui::IsItemFocused());
    return BarButton{rect, pressed || widgets::driver_clicked(id), hovered};
}

bool colour_button(const Rgb& colour) {
    const auto button = bar_button_area("line-colour-button", std::string(i18n::tr("Colour")));
    if (!button) return false;
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const ImVec2 centre = button->rect.GetCenter();
    painter.AddCircleFilled(centre, 9, opaque_colour(colour), 24);
    painter.AddCircle(centre, 9, IM_COL32(0, 0, 0, 50), 24, 1.0f);
    return button->clicked;
}

// The fill's square, or a red diagonal through it when there is no fill.
bool fill_button(const std::optional<Rgb>& fill) {
    const std::string_view name = fill ? i18n::tr("Fill colour") : i18n::tr("Fill colour: none");
    // The id text stays the same while the name follows the fill, so the button keeps its identity
    // when a fill is set or removed.
    const auto button = bar_button_area("fill-colour-button", std::string(name));
    if (!button) return false;
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    const ImVec2 c = button->rect.GetCenter();
    const ImVec2 min(c.x - 8, c.y - 8);
    const ImVec2 max(c.x + 8, c.y + 8);
    if (fill) {
        painter.AddRectFilled(min, max, opaque_colour(*fill), 2);
    } else {
        painter.AddLine(ImVec2(min.x, max.y), ImVec2(max.x, min.y), IM_COL32(0xd3, 0x2f, 0x2f, 0xff),
                        1.5f);
    }
    painter.AddRect(min, max, IM_COL32(0, 0, 0, 90), 2, 0, 1.0f);
    if (button->hovered) {
        painter.AddRect(ImVec2(button->rect.Min.x + 2, button->rect.Min.y + 2),
                        ImVec2(button->rect.Max.x - 2, button->rect.Max.y - 2), IM_COL32(0, 0, 0, 40),
                        6, 0, 1.0f);
    }
    return button->clicked;
}

// Opens the popup on a click of its button and closes it on a second one.
void toggle_popup(bool clicked, const char* popup) {
    if (!clicked) return;
    if (ImGui::IsPopupOpen(popup)) {
        // Level 0 closes the whole popup stack, including anything opened from within the menu;
        // `true` gives the focus back to the window beneath.
        ImGui::ClosePopupToLevel(0, true);
    } else {
        ImGui::OpenPopup(popup);
    }
}

void style_buttons(settings::App& app, commands::CommandState& command_state,
                   swatches::CommentBarRecord& bar, CommentToolKind tool) {
    std::vector<CommentStyle>& styles = app.settings.comment_styles;
    const CommentStyle* style = bar_style_of(styles, tool);
    // A copy, so what the menus store does not alter the values used in the rest of this frame;
    // the buttons show the change in the next one.
    const CommentStyle shown = style != nullptr ? *style : fallback_style;
    bool& keep = command_state.keep_tool_selected;
    if (icons::icon_button("keep-tool-selected", "pin", bar_button,
                           i18n::tr(keep ? "Keep tool selected: on" : "Keep tool selected"), keep)) {
        keep = !keep;
    }
    ImGui::SameLine();
    // The button comes before its popup, here and below, so a menu opened by a click is drawn in
    // the same frame. Both calls use the same name at the same id depth, which is how ImGui
    // matches them.
    toggle_popup(colour_button(shown.color), "##line-colour");
    if (ImGui::BeginPopup("##line-colour")) {
        colour_menu(shown.color, styles, tool, bar);
        ImGui::EndPopup();
    }
    if (comment_style::takes_fill(tool)) {
        ImGui::SameLine();
        toggle_popup(fill_button(shown.fill), "##fill-colour");
        if (ImGui::BeginPopup("##fill-colour")) {
            fill_menu(shown.fill, styles, tool, bar.recent_colours);
            ImGui::EndPopup();
        }
    }
    ImGui::SameLine();
    toggle_popup(icons::icon_button("opacity-button", "blend", bar_button, i18n::tr("Opacity")),
                 "##opacity");
    if (ImGui::BeginPopup("##opacity")) {
        opacity_menu(shown.opacity, styles, tool);
        ImGui::EndPopup();
    }
    if (comment_style::takes_width(tool)) {
        ImGui::SameLine();
        toggle_popup(icons::icon_button("thickness-button", "sliders-horizontal", bar_button,
                                        i18n::tr("Line thickness")),
                     "##thickness");
        if (ImGui::BeginPopup("##thickness")) {
            thickness_menu(shown.width, tool, styles);
            ImGui::EndPopup();
        }
    }
}

}  // namespace

void comment_tool_bar(settings::App& app, commands::CommandState& command_state,
                      swatches::CommentBarRecord& bar, float left, float top, bool at_foot) {
    // Cleared before the early return, so a colour picked in an earlier frame is not seen again
    // once another tool is active.
    bar.chosen_colour.reset();
    // The number is checked against the count before the cast below turns it into a tool.
    if (app.quick_tool.kind != settings::QuickTool::Kind::Comment ||
        app.quick_tool.sub >= settings::comment_tool_count) {
        return;
    }
    const auto tool = static_cast<CommentToolKind>(app.quick_tool.sub);
    // A settings file may hold no style for the tool: it starts from the tool's own look.
    comment_style::ensure_style(app.settings.comment_styles, tool);
    // The pivot (0, 1) puts the window's lower left corner at the given point, so its automatic
    // height need not be known: with `top` at 800 the bar ends at 792. Otherwise its upper edge
    // lies 8 points below `top`.
    if (at_foot)
        ImGui::SetNextWindowPos(ImVec2(left + bar_gap, top - bar_gap), ImGuiCond_Always,
                                ImVec2(0, 1));
    else
        ImGui::SetNextWindowPos(ImVec2(left + bar_gap, top + bar_gap));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoNav;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8, 6));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 8);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    const bool shown = widgets::begin_window("##comment-tool-bar", nullptr, flags);
    // Popped as soon as the window has begun, so the menus opened from the bar keep their usual
    // padding, corners and border.
    ImGui::PopStyleVar(3);
    if (shown) {
        // Kept in front of the page view, which is drawn before it every frame; not in front of
        // an open menu or drop-down, which the bar would cover.
        if (!ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel))
            ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        style_buttons(app, command_state, bar, tool);
    }
    widgets::end_window();
}

}  // namespace folionix::ui::comments
