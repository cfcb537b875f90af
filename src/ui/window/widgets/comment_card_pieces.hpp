#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/theme/theme.hpp"

#include <vector>

// Pieces of the comment cards and their menus.
namespace folionix::ui::comments {

// What a reply's header shows: its author and its date, already in display form.
struct ReplyHeading {
    std::optional<std::string> author;
    std::optional<std::string> date;
};

// The author (in display order when written right to left), or "Reply" without one, in
// semibold 12 points; then the date at 11 points in the muted colour.
void reply_header(const ReplyHeading& reply, const theme::Palette& palette);

// The icon of a comment's kind on its card, by the exact subtype name; "message-square-text"
// for a note and any subtype without an icon of its own.
std::string_view card_kind_icon(std::string_view subtype);

// How a card shows a review status: its icon and its colour (RGBA, opaque). None for "None"
// and any text other than the four statuses, which show no status row.
struct StatusStyle {
    std::string_view icon;
    std::uint32_t colour;
};
std::optional<StatusStyle> status_style(std::string_view status);

// The status row: the icon as a 13-point image in the status colour, then the translated status
// in the medium font at 11.5 points in the same colour.
void status_row(const StatusStyle& style, std::string_view status);

// A checkable menu row that keeps the menu open: ticked while `value` is not in `hidden`;
// toggling it takes the value out of the list or puts it in. `spoken` lists a label that was
// turned for drawing (a right-to-left name) in reading order.
void filter_toggle_item(std::string_view label, const std::string& value,
                        std::vector<std::string>& hidden, std::string_view spoken = {});

// A comment colour as a swatch fills it: each channel × 255, limited to 0..255 and truncated,
// opaque (RGBA, red in the low byte).
std::uint32_t swatch_colour(const std::array<double, 3>& rgb);

// One row of the filter menu's colours: the toggle named after the colour's preset, "#" and
// its key, or "No colour"; then, for a colour, its 12-point swatch.
void colour_filter_item(const std::string& key, const std::optional<std::array<double, 3>>& colour,
                        std::vector<std::string>& hidden);

// A page group's comment count in decimal digits, in the muted text colour.
void group_count_label(std::size_t count, const theme::Palette& palette);

// The colour a kind icon is painted in on a badge (RGBA, red in the low byte): in the light
// theme a light colour (luminance above 150 of 255) would vanish on the light disc, so each of
// its channels is cut to 0.55 (truncated) and it is made opaque; otherwise it is kept as given.
std::uint32_t badge_icon_colour(std::uint32_t colour, bool dark);

// A round badge of 26 points in the current layout (it senses only hovering): a grey disc, then
// the icon of the built-in set 13 points large when given, then the text when given, centred in
// semibold 10.5 points. Cards show the kind icon in the comment's colour, replies the initials.
void kind_icon_badge(std::uint32_t text_colour, bool dark, std::optional<std::string_view> icon,
                     std::optional<std::string_view> text, std::uint32_t icon_colour);

// The ten line-ending styles as menu rows, the current one shown selected. Picking another one
// stores it in `style`; true then.
bool line_ending_choices(std::uint8_t& style);

// The seven note icons by their PDF names (not translated), the current one selected; picking
// another stores its index; true then.
bool note_icon_choices(std::uint8_t& icon);

// One 188-point combo per line end ("line-ending" and its position), each listing the ten
// styles; picking one stores it in that position only; true then.
bool line_ending_row(std::vector<std::uint8_t>& endings);

}  // namespace folionix::ui::comments
