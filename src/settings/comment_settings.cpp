/*
 * Holds the fixed facts about the comment tools, namely identifiers, groups and default looks, and
 * builds the settings used when nothing else is given. The identifier and group tables are indexed
 * by the numeric value of `CommentToolKind`, so both must follow the order of that enum.
 */
#include "settings/comment_settings.hpp"

#include <cstdlib>

#include "base/white_space.hpp"
#include "platform/utf8.hpp"

namespace folionix::settings {

namespace {

using enum CommentToolKind;
using enum CommentToolGroup;

// An entry out of place would make stored settings and commands name a different tool, in both
// directions of the lookup.
constexpr std::array<std::string_view, comment_tool_count> identifiers = {
    "comment.note",    "comment.freetext", "comment.highlight", "comment.underline",
    "comment.strikeout", "comment.squiggly", "comment.ink",     "comment.line",
    "comment.arrow",   "comment.square",   "comment.circle",    "comment.polygon",
    "comment.polyline", "comment.cloud",   "comment.callout",   "comment.caret",
    "comment.replace", "comment.attach",   "comment.eraser",
};

constexpr std::array<CommentToolGroup, comment_tool_count> groups = {
    Notes, Notes, Markup, Markup, Markup, Markup, Drawing, Drawing, Drawing, Drawing,
    Drawing, Drawing, Drawing, Drawing, Notes, Markup, Markup, Notes, Drawing,
};

constexpr Rgb red{0.89, 0.13, 0.13};
constexpr Rgb blue{0, 0.47, 0.84};
constexpr Rgb ink_blue{0, 0.4, 0.87};
constexpr Rgb black{0, 0, 0};

std::string author_from_environment() {
    for (const char* name : {"USER", "USERNAME", "LOGNAME"}) {
        const char* value = std::getenv(name);
        // `getenv` gives null for an unset variable, so that test has to come before the text is
        // looked at.
        if (value == nullptr || !platform::is_valid_utf8(value)) continue;
        if (base::trim_white_space(value).empty()) continue;
        return value;
    }
    return "Guest";
}

}  // namespace

std::string_view tool_identifier(CommentToolKind kind) {
    // `at` throws for a value outside the enum, such as one cast from an unchecked number.
    return identifiers.at(static_cast<std::size_t>(kind));
}

std::optional<CommentToolKind> tool_from_identifier(std::string_view identifier) {
    for (std::size_t i = 0; i < identifiers.size(); ++i) {
        if (identifiers[i] == identifier) return static_cast<CommentToolKind>(i);
    }
    return std::nullopt;
}

CommentToolGroup tool_group(CommentToolKind kind) { return groups.at(static_cast<std::size_t>(kind)); }

// The list order differs from the enum's, so look a style up by its `tool` field, not by index.
// Each style starts fully opaque and without a fill.
std::vector<CommentStyle> default_comment_styles() {
    auto style = [](CommentToolKind tool, Rgb color, double width) {
        return CommentStyle{tool, color, 1.0, width, std::nullopt};
    };
    return {
        style(Eraser, ink_blue, 2),        style(Replace, red, 1),
        style(Attach, blue, 1),            style(Polygon, red, 2),
        style(Polyline, red, 2),           style(Cloud, red, 2),
        style(Callout, black, 1),          style(Caret, blue, 1),
        style(Note, {1, 0.82, 0}, 1),      style(FreeText, black, 0),
        style(Highlight, {1, 0.94, 0}, 1), style(Underline, blue, 1),
        style(Strikeout, red, 1),          style(Squiggly, {0.18, 0.62, 0.36}, 1),
        style(Ink, ink_blue, 2),           style(Line, red, 2),
        style(Arrow, red, 2),              style(Square, red, 2),
        style(Circle, red, 2),
    };
}

CommentSettings CommentSettings::defaults() {
    // The three remembered tools stand in the order of `CommentToolGroup`: one each for Notes,
    // Markup and Drawing.
    return CommentSettings{author_from_environment(), default_comment_styles(), false,
                           {Note, Highlight, Ink}};
}

}  // namespace folionix::settings
