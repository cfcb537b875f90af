#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folionix::settings {

// The comment tools of the interface, by value.
enum class CommentToolKind : std::uint8_t {
    Note, FreeText, Highlight, Underline, Strikeout, Squiggly, Ink, Line, Arrow, Square, Circle,
    Polygon, Polyline, Cloud, Callout, Caret, Replace, Attach, Eraser,
};
inline constexpr int comment_tool_count = 19;

enum class CommentToolGroup : std::uint8_t { Notes, Markup, Drawing };

// "comment.note", ...: how commands and the stored settings name a tool.
std::string_view tool_identifier(CommentToolKind kind);
std::optional<CommentToolKind> tool_from_identifier(std::string_view identifier);
CommentToolGroup tool_group(CommentToolKind kind);

using Rgb = std::array<double, 3>;

// The look of new comments made with one tool.
struct CommentStyle {
    CommentToolKind tool;
    Rgb color;
    double opacity = 1.0;
    double width = 1.0;
    std::optional<Rgb> fill;

    bool operator==(const CommentStyle&) const = default;
};

struct CommentSettings {
    std::string author;
    std::vector<CommentStyle> comment_styles;
    bool hide_empty_highlight_hover = false;
    // The remembered tool of each group; never stored.
    std::array<CommentToolKind, 3> last_comment_tool;

    // Author from USER, USERNAME, LOGNAME (the first that is UTF-8 and not blank, kept as
    // written), else "Guest"; one default style per tool.
    static CommentSettings defaults();
};

// The 19 default styles in their stored order.
std::vector<CommentStyle> default_comment_styles();

}  // namespace folionix::settings
