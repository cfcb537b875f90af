/*
 * Matches, labels and remembers picker colours, and edits the saved styles of the comment tools.
 * Matching goes by tolerance, and both the named-colour test and the recent list rest on it. The
 * style functions work on a list the caller owns: ensure_style adds a missing entry, while the
 * store functions only look one up, so ensure_style has to run first for a tool that may have
 * none. Fill, opacity and width are brought into range before they are stored.
 */
#include "ui/widgets/colour_swatches.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/core.h>

namespace folionix::ui::swatches {

std::span<const NamedSwatch> named_swatches() {
    static constexpr std::array<NamedSwatch, 10> swatches{{
        {"Yellow", {1.0, 0.94, 0.0}},
        {"Orange", {1.0, 0.54, 0.0}},
        {"Red", {0.89, 0.13, 0.13}},
        {"Pink", {1.0, 0.37, 0.64}},
        {"Purple", {0.54, 0.25, 0.82}},
        {"Blue", {0.0, 0.47, 0.84}},
        {"Light blue", {0.36, 0.75, 0.98}},
        {"Green", {0.18, 0.62, 0.36}},
        {"Gray", {0.5, 0.5, 0.5}},
        {"Black", {0.0, 0.0, 0.0}},
    }};
    return swatches;
}

bool colours_match(const Rgb& a, const Rgb& b) {
    for (std::size_t i = 0; i < 3; ++i) {
        // A NaN channel compares false here, so it never matches.
        if (!(std::abs(a[i] - b[i]) < 0.02)) return false;
    }
    return true;
}

std::uint8_t channel_byte(double channel) {
    // Infinity gives 0 as well, not 255, because this test comes before the clamp.
    if (!std::isfinite(channel)) return 0;
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0, 1.0) * 255.0));
}

std::string hex_label(const Rgb& colour) {
    // Orange (1.0, 0.54, 0.0) becomes the bytes 255, 138 and 0: 0.54 × 255 is 137.7, rounded to
    // 138, which is 8A.
    return fmt::format("#{:02X}{:02X}{:02X}", channel_byte(colour[0]), channel_byte(colour[1]),
                       channel_byte(colour[2]));
}

bool is_named_colour(const Rgb& colour) {
    return std::ranges::any_of(named_swatches(), [&](const NamedSwatch& swatch) {
        return colours_match(swatch.colour, colour);
    });
}

void remember_recent_colour(std::vector<Rgb>& recent, const Rgb& colour) {
    // A NaN entry would match nothing, not even itself, so picking it again would add another copy
    // each time.
    if (!std::ranges::all_of(colour, [](double c) { return std::isfinite(c); })) return;
    if (is_named_colour(colour)) return;
    // More than one entry can go, since matching is not transitive: grays of 0.30 and 0.33 may
    // both be listed, and 0.315 matches both.
    std::erase_if(recent, [&](const Rgb& c) { return colours_match(c, colour); });
    recent.insert(recent.begin(), colour);
    if (recent.size() > max_recent_colours) recent.resize(max_recent_colours);
}

}  // namespace folionix::ui::swatches

namespace folionix::ui::comment_style {

namespace {

CommentStyle* style_of(std::vector<CommentStyle>& styles, CommentToolKind tool) {
    const auto found = std::find_if(styles.begin(), styles.end(),
                                    [&](const CommentStyle& s) { return s.tool == tool; });
    // Points into the vector's own storage, so it is good only until an entry is added or removed.
    return found == styles.end() ? nullptr : &*found;
}

}  // namespace

bool takes_fill(CommentToolKind tool) {
    switch (tool) {
    case CommentToolKind::FreeText:
    case CommentToolKind::Square:
    case CommentToolKind::Circle:
    case CommentToolKind::Polygon:
    case CommentToolKind::Cloud:
    case CommentToolKind::Callout: return true;
    default: return false;
    }
}

bool takes_width(CommentToolKind tool) {
    switch (tool) {
    case CommentToolKind::FreeText:
    case CommentToolKind::Ink:
    case CommentToolKind::Line:
    case CommentToolKind::Arrow:
    case CommentToolKind::Square:
    case CommentToolKind::Circle:
    case CommentToolKind::Polygon:
    case CommentToolKind::Polyline:
    case CommentToolKind::Cloud:
    case CommentToolKind::Callout:
    case CommentToolKind::Eraser: return true;
    default: return false;
    }
}

bool recolours_comment(CommentToolKind active, std::optional<CommentToolKind> comment_tool) {
    if (!comment_tool) return false;
    const auto line = [](CommentToolKind t) {
        return t == CommentToolKind::Line || t == CommentToolKind::Arrow;
    };
    // The line and arrow tools answer to each other in both directions; other tools need an exact
    // match.
    return *comment_tool == active || (line(*comment_tool) && line(active));
}

double min_width(CommentToolKind tool) {
    return tool == CommentToolKind::FreeText || tool == CommentToolKind::Callout ? 0.0 : 0.5;
}

// The reference points into the vector: a later call that adds another tool's entry may leave it
// dangling.
CommentStyle& ensure_style(std::vector<CommentStyle>& styles, CommentToolKind tool) {
    if (CommentStyle* style = style_of(styles, tool)) return *style;
    for (const CommentStyle& preset : settings::default_comment_styles()) {
        if (preset.tool == tool) return styles.emplace_back(preset);
    }
    return styles.emplace_back(CommentStyle{tool, {0, 0, 0}, 1.0, 1.0, std::nullopt});
}

int opacity_percent(double opacity) {
    // Shows the same full opacity that store_opacity writes for a value that is not finite.
    if (!std::isfinite(opacity)) return 100;
    return static_cast<int>(std::lround(std::clamp(opacity, 0.0, 1.0) * 100.0));
}

bool store_colour(std::vector<CommentStyle>& styles, CommentToolKind tool, const Rgb& colour) {
    CommentStyle* style = style_of(styles, tool);
    if (style == nullptr) return false;
    style->color = colour;
    return true;
}

bool store_fill(std::vector<CommentStyle>& styles, CommentToolKind tool,
                const std::optional<Rgb>& fill) {
    CommentStyle* style = style_of(styles, tool);
    if (style == nullptr) return false;
    const bool usable = fill && std::all_of(fill->begin(), fill->end(),
                                            [](double c) { return std::isfinite(c); });
    // Clearing the fill still returns true, as false is kept for a tool without an entry.
    if (!takes_fill(tool) || !usable) {
        style->fill.reset();
        return true;
    }
    Rgb clamped = *fill;
    for (double& c : clamped) c = std::clamp(c, 0.0, 1.0);
    style->fill = clamped;
    return true;
}

bool store_opacity(std::vector<CommentStyle>& styles, CommentToolKind tool, double percent) {
    CommentStyle* style = style_of(styles, tool);
    if (style == nullptr) return false;
    // Clamped after the division: 45 stores 0.45, while 5 gives 0.05 and is raised to 0.1.
    style->opacity = std::isfinite(percent) ? std::clamp(percent / 100.0, 0.1, 1.0) : 1.0;
    return true;
}

// For Ink, 0.2 is stored as 0.5 and 20 as 12; FreeText keeps 0.2. An infinite width ends at the
// minimum, not at 12.
bool store_width(std::vector<CommentStyle>& styles, CommentToolKind tool, double width) {
    CommentStyle* style = style_of(styles, tool);
    if (style == nullptr) return false;
    // A width that is not a number falls back to the tool's thinnest line.
    style->width = std::isfinite(width) ? std::clamp(width, min_width(tool), max_width)
                                        : min_width(tool);
    return true;
}

}  // namespace folionix::ui::comment_style
