#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/comment_settings.hpp"

// The colour picker's named swatches and how a colour is matched and labelled, and the rules by
// which the comment tool options menus change a tool's saved style.
namespace folionix::ui::swatches {

using Rgb = settings::Rgb;

struct NamedSwatch {
    std::string_view name;  // English
    Rgb colour;
};

// The ten named swatches in grid order; the grid breaks its row after every fifth.
std::span<const NamedSwatch> named_swatches();
inline constexpr std::size_t swatches_per_row = 5;

// Each channel differs by less than 0.02.
bool colours_match(const Rgb& a, const Rgb& b);
// A channel as a byte: clamped to 0..1, times 255, halves away from zero; not a number gives 0.
std::uint8_t channel_byte(double channel);
// "#FF8A00".
std::string hex_label(const Rgb& colour);

// Whether the colour is one of the named swatches, by `colours_match`.
bool is_named_colour(const Rgb& colour);

// Colours applied lately from the picker's own editor, newest first, at most five: the colour
// goes to the front and any entry matching it leaves. A named colour, or one with a channel that
// is not a finite number, is not remembered.
inline constexpr std::size_t max_recent_colours = 5;
void remember_recent_colour(std::vector<Rgb>& recent, const Rgb& colour);

// What the comment tool bar keeps between frames.
struct CommentBarRecord {
    std::vector<Rgb> recent_colours;
    // The line colour chosen in this frame, for whoever reports it; reset every frame.
    std::optional<Rgb> chosen_colour;
};

}  // namespace folionix::ui::swatches

namespace folionix::ui::comment_style {

using settings::CommentStyle;
using settings::CommentToolKind;
using settings::Rgb;

// Rectangles, ovals, polygons, clouds, text boxes and callouts have an interior.
bool takes_fill(CommentToolKind tool);
// Text boxes, callouts, the drawing tools and the eraser have a line thickness.
bool takes_width(CommentToolKind tool);
// Whether a colour picked for the `active` tool recolours a selected comment made as
// `comment_tool` (a line comment also answers to the arrow tool).
bool recolours_comment(CommentToolKind active, std::optional<CommentToolKind> comment_tool);
// Text boxes and callouts may go without an outline; every other tool keeps at least 0.5 pt.
double min_width(CommentToolKind tool);
inline constexpr double max_width = 12;

// The tool's entry in the list, added with the tool's default look when the list has none (a
// fresh settings file stores no styles), so the menus always have an entry to change.
CommentStyle& ensure_style(std::vector<CommentStyle>& styles, CommentToolKind tool);

// The opacity slider's value: the opacity as a whole percentage.
int opacity_percent(double opacity);

// Each store changes the style of `tool` in the list and reports whether there was one; a tool
// without an entry keeps the list as it is.
bool store_colour(std::vector<CommentStyle>& styles, CommentToolKind tool, const Rgb& colour);
// `fill` is none for "No fill". A tool without an interior, or a colour that is not three finite
// numbers, stores no fill; a colour is clamped to 0..1.
bool store_fill(std::vector<CommentStyle>& styles, CommentToolKind tool,
                const std::optional<Rgb>& fill);
// From the slider's percentage: 0.1 to 1; a value that is not a number stores 1.
bool store_opacity(std::vector<CommentStyle>& styles, CommentToolKind tool, double percent);
// Between the tool's minimum and 12 points.
bool store_width(std::vector<CommentStyle>& styles, CommentToolKind tool, double width);

}  // namespace folionix::ui::comment_style
