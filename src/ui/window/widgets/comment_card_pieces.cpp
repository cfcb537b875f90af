/*
 * Small ImGui pieces from which comment cards, their filter menus and their style choices are put
 * together. They keep no state between frames: each takes plain values, and those that draw do so
 * at the cursor. Pieces that offer a choice write it straight into the caller's argument, and the
 * line ending and note icon choices also return whether the value really changed. Shapes painted
 * on the draw list take no room in the layout, so a Dummy of the same size accompanies them.
 */
#include "ui/window/widgets/comment_card_pieces.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "i18n/lookup.hpp"
#include "ui/bidi/bidi_display.hpp"
#include "ui/comments/card_order.hpp"
#include "ui/comments/comment_kinds.hpp"
#include "ui/comments/panel_state.hpp"
#include "ui/theme/interface_fonts.hpp"
#include "ui/widgets/form_controls.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui_services/icon_set.hpp"

namespace folionix::ui::comments {

namespace {

constexpr float author_points = 12;
constexpr float date_points = 11;
// Styles are numbered from 0 to 9.
constexpr std::uint8_t line_ending_styles = 10;

// A font that is not available leaves the current one in use. Push and pop hang on the same test,
// which keeps ImGui's font stack balanced.
void label_in(theme::FontFamily family, float points, const std::string& text) {
    ImFont* font = theme::font(family, points);
    if (font != nullptr)
        ImGui::PushFont(font);
    widgets::label(text);
    if (font != nullptr)
        ImGui::PopFont();
}

constexpr float badge_points = 26;
// Inside the 26 unit cell this leaves a margin of one unit around the disc.
constexpr float disc_radius = 12;
constexpr float badge_icon_points = 13;
constexpr float initials_points = 10.5f;

}  // namespace

// The subtype must match exactly, including case; anything not listed gets the speech bubble. The
// result views a string literal, so it stays valid after the call.
std::string_view card_kind_icon(std::string_view subtype) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 15> icons{{
        {"Ink", "pencil"},
        {"Line", "move-right"},
        {"Stamp", "stamp"},
        {"Caret", "text-select"},
        {"Square", "square"},
        {"Circle", "circle"},
        {"Redact", "rectangle-horizontal"},
        {"Polygon", "pen-tool"},
        {"PolyLine", "pen-tool"},
        {"Squiggly", "spline"},
        {"FreeText", "type"},
        {"Highlight", "highlighter"},
        {"Underline", "underline"},
        {"StrikeOut", "strikethrough"},
        {"FileAttachment", "paperclip"},
    }};
    for (const auto& [name, icon] : icons) {
        if (name == subtype)
            return icon;
    }
    return "message-square-text";
}

// Compares the untranslated status word, as status_row translates it only for display. No value
// means that the status has no icon or colour of its own.
std::optional<StatusStyle> status_style(std::string_view status) {
    if (status == "Accepted")
        return StatusStyle{"thumbs-up", IM_COL32(0x2d, 0x9d, 0x5b, 255)};
    if (status == "Rejected")
        return StatusStyle{"thumbs-down", IM_COL32(0xd3, 0x2f, 0x2f, 255)};
    if (status == "Cancelled")
        return StatusStyle{"circle-x", IM_COL32(0x8e, 0x8e, 0x8e, 255)};
    if (status == "Completed")
        return StatusStyle{"check", IM_COL32(0x2d, 0x9d, 0x5b, 255)};
    return std::nullopt;
}

void status_row(const StatusStyle& style, std::string_view status) {
    constexpr float icon_points = 13;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float line = ImGui::GetTextLineHeight();
    const float top = at.y + std::max(0.0f, (line - icon_points) / 2);
    icons::paint_icon(*ImGui::GetWindowDrawList(), ImVec2(at.x, top),
                      ImVec2(at.x + icon_points, top + icon_points), style.icon, icon_points,
                      style.colour);
    // Reserves the icon's room, so that the label lands beside it and not on top of it.
    ImGui::Dummy(ImVec2(icon_points, icon_points));
    ImGui::SameLine(0, 4);
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(style.colour));
    label_in(theme::FontFamily::Medium, 11.5f, std::string(i18n::tr(status)));
    ImGui::PopStyleColor();
}

// `hidden` lists the values switched off, so a value missing from it is ticked and an empty list
// shows everything. `spoken` replaces the label as the item's spoken name unless it is empty.
void filter_toggle_item(std::string_view label, const std::string& value,
                        std::vector<std::string>& hidden, std::string_view spoken) {
    const bool visible = std::find(hidden.begin(), hidden.end(), value) == hidden.end();
    // The value in the ID keeps two entries apart when their labels read the same.
    const std::string item = std::string(label) + "##filter-" + value;
    // The menu stays open while values are ticked and unticked.
    ImGui::PushItemFlag(ImGuiItemFlags_SelectableDontClosePopup, true);
    if (widgets::spoken_menu_item(item.c_str(), spoken.empty() ? label : spoken, nullptr, visible))
        toggle_hidden(hidden, value);
    ImGui::PopItemFlag();
}

std::uint32_t swatch_colour(const std::array<double, 3>& rgb) {
    const auto channel = [](double c) {
        // NaN is replaced first because clamp would let it through, and converting it to an
        // integer is undefined. Other values are limited and then truncated: 0.5 gives 127, 1.2
        // gives 255 and -1 gives 0.
        return static_cast<std::uint32_t>(std::clamp(std::isnan(c) ? 0.0 : c * 255, 0.0, 255.0));
    };
    return IM_COL32(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]), 255);
}

void colour_filter_item(const std::string& key, const std::optional<std::array<double, 3>>& colour,
                        std::vector<std::string>& hidden) {
    filter_toggle_item(i18n::tr(colour_name(colour, key)), key, hidden);
    // Without a colour there is nothing to show beside the entry, which still works as a filter.
    if (!colour)
        return;
    constexpr float side = 12;
    ImGui::SameLine();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const float top = at.y + std::max(0.0f, (ImGui::GetTextLineHeight() - side) / 2);
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(at.x, top), ImVec2(at.x + side, top + side),
                                              swatch_colour(*colour), 2);
    ImGui::Dummy(ImVec2(side, side));
}

// The count is muted so that it stands back behind the group's name.
void group_count_label(std::size_t count, const theme::Palette& palette) {
    ImGui::PushStyleColor(ImGuiCol_Text,
                          ImGui::ColorConvertU32ToFloat4(theme::packed(palette.text_muted)));
    widgets::label(std::to_string(count));
    ImGui::PopStyleColor();
}

// Keeps a bright icon readable on the light disc of kind_icon_badge. Dark mode and colours with a
// luminance of at most 150 pass through unchanged, alpha included. Pure red weighs about 54 and
// stays; yellow weighs about 237 and becomes 140, 140, 0, fully opaque.
std::uint32_t badge_icon_colour(std::uint32_t colour, bool dark) {
    const auto channel = [&](int shift) { return (colour >> shift) & 0xFFu; };
    const double luminance =
        0.2126 * channel(IM_COL32_R_SHIFT) + 0.7152 * channel(IM_COL32_G_SHIFT) +
        0.0722 * channel(IM_COL32_B_SHIFT);
    if (dark || luminance <= 150)
        return colour;
    const auto darkened = [&](int shift) {
        // Scales one channel and puts it back at its own position, so the three results can be
        // joined with a bitwise or: 255 * 0.55 is 140.25, cut to 140.
        return static_cast<std::uint32_t>(std::trunc(channel(shift) * 0.55)) << shift;
    };
    return darkened(IM_COL32_R_SHIFT) | darkened(IM_COL32_G_SHIFT) | darkened(IM_COL32_B_SHIFT) |
           (0xFFu << IM_COL32_A_SHIFT);
}

// Takes a fixed square of the layout and paints everything else inside it. Icon and text are
// independent: with both given the text lies over the icon, with neither only the disc shows.
void kind_icon_badge(std::uint32_t text_colour, bool dark, std::optional<std::string_view> icon,
                     std::optional<std::string_view> text, std::uint32_t icon_colour) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(badge_points, badge_points));
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    const ImVec2 centre(at.x + badge_points / 2, at.y + badge_points / 2);
    draw.AddCircleFilled(centre, disc_radius,
                         dark ? IM_COL32(85, 85, 85, 255) : IM_COL32(216, 216, 216, 255));
    // A name that the icon set does not hold is skipped, leaving the plain disc.
    if (icon && icons::icon_set().icons.contains(std::string(*icon))) {
        const float half = badge_icon_points / 2;
        icons::paint_icon(draw, ImVec2(centre.x - half, centre.y - half),
                          ImVec2(centre.x + half, centre.y + half), *icon, badge_icon_points,
                          badge_icon_colour(icon_colour, dark));
    }
    if (text && !text->empty()) {
        ImFont* font = theme::font(theme::FontFamily::Semibold, initials_points);
        if (font == nullptr)
            font = ImGui::GetFont();
        // The end pointer is passed along because a string_view need not end in a zero byte. The
        // huge width limit and the wrap width of 0 keep the text on one line, and its measured
        // size then centres it.
        const ImVec2 size = font->CalcTextSizeA(initials_points, 1e6f, 0, text->data(),
                                                text->data() + text->size());
        draw.AddText(font, initials_points, ImVec2(centre.x - size.x / 2, centre.y - size.y / 2),
                     text_colour, text->data(), text->data() + text->size());
    }
}

// A reply without an author is headed by the translated word "Reply".
void reply_header(const ReplyHeading& reply, const theme::Palette& palette) {
    // The toolkit draws left to right: a right-to-left name in display order is turned for it.
    const std::string author =
        reply.author ? bidi::display_as_drawn(bidi::to_visual_multiline(*reply.author))
                     : std::string(i18n::tr("Reply"));
    label_in(theme::FontFamily::Semibold, author_points, author);
    // Returns before the colour is pushed, so no pop is missed.
    if (!reply.date)
        return;
    ImGui::PushStyleColor(ImGuiCol_Text,
                          ImGui::ColorConvertU32ToFloat4(theme::packed(palette.text_muted)));
    label_in(theme::FontFamily::Proportional, date_points, *reply.date);
    ImGui::PopStyleColor();
}

// Returns true only when another style is picked; clicking the current one reports nothing. A
// value of 10 or more matches no option, so none is marked.
bool line_ending_choices(std::uint8_t& style) {
    bool changed = false;
    for (std::uint8_t option = 0; option < line_ending_styles; ++option) {
        // Separates the options by number, even if two of them had the same label.
        ImGui::PushID(option);
        const std::string label = line_ending_label(option);
        if (widgets::selectable(label.c_str(), option == style) && option != style) {
            style = option;
            changed = true;
        }
        ImGui::PopID();
    }
    return changed;
}

bool note_icon_choices(std::uint8_t& icon) {
    // The position in this list is the value stored, so 3 means "Insert". Reordering the names
    // would change what existing values stand for.
    static constexpr std::array<std::string_view, 7> names{
        "Comment", "Note", "Help", "Insert", "Key", "NewParagraph", "Paragraph"};
    bool changed = false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string label = std::string(names[i]) + "##note-icon";
        if (widgets::selectable(label.c_str(), i == icon) && i != icon) {
            icon = static_cast<std::uint8_t>(i);
            changed = true;
        }
    }
    return changed;
}

// Draws one combo per entry, side by side, the first named as the start and the rest as the end.
// An empty list draws nothing and returns false.
bool line_ending_row(std::vector<std::uint8_t>& endings) {
    constexpr float combo_width = 188;
    bool changed = false;
    for (std::size_t i = 0; i < endings.size(); ++i) {
        if (i > 0)
            ImGui::SameLine();
        ImGui::PushID(static_cast<int>(i));
        // The limit applies to the shown label only: a stored 12 reads like style 9 and remains 12
        // until the user picks another.
        const std::string shown =
            line_ending_label(std::min<std::uint8_t>(endings[i], line_ending_styles - 1));
        const std::string name = std::string(i18n::tr(i == 0 ? "Line start" : "Line end"));
        if (widgets::begin_combo("##line-ending", name, shown, combo_width)) {
            // The call stands left of the || so that the choices are drawn even after an earlier
            // combo has changed; the other way round they would be skipped in that frame.
            changed = line_ending_choices(endings[i]) || changed;
            widgets::end_combo();
        }
        ImGui::PopID();
    }
    return changed;
}

}  // namespace folionix::ui::comments
