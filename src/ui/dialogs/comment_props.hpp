#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "annot/comment_list.hpp"
#include "annot/edit/comment_style.hpp"
#include "engine/commands/edit_op.hpp"
#include "settings/comment_settings.hpp"

// The comment properties dialog's record: what the comment had when the dialog opened and what
// the user made of it, and the edits that confirming turns the differences into.
namespace folionix::ui::comment_props {

using Rgb = std::array<double, 3>;

// The values of the Appearance tab.
struct Appearance {
    std::optional<Rgb> colour;
    double opacity = 1;
    std::optional<double> width;
    std::optional<std::string> border_style;  // BS S name; present with the width
    std::optional<Rgb> fill;
    std::optional<double> font_size;
    bool operator==(const Appearance&) const = default;
};

struct CommentPropsForm {
    engine::CommentRef comment;
    std::string subtype;
    std::optional<std::vector<std::uint8_t>> line_endings;
    std::optional<std::vector<std::uint8_t>> line_endings_before;
    std::uint8_t note_icon = 255;  // 0 Comment ... 6 Paragraph; 255: the comment has no icon
    std::uint8_t note_icon_before = 255;
    Appearance appearance;
    Appearance appearance_before;
    std::string author;
    std::string author_before;
    std::string subject;
    std::string subject_before;
    std::optional<std::string> modified;
    bool appearance_editable = false;
    bool fillable = false;
    bool make_default = false;
    bool locked = false;
    bool locked_before = false;
    std::uint8_t tab = 0;  // 0 Appearance, 1 General, 2 Review History
};

// The form for a comment as the document holds it.
CommentPropsForm form_for(const annot::CommentStyle& style, engine::CommentRef comment);

// One edit per changed group, in the order the document accepts them: an unlock first (a
// locked comment refuses every other change), the look, the texts, a lock last.
std::vector<engine::EditOp> comment_edits(const CommentPropsForm& form);

// What confirming applies: nothing, the one edit, or the batch "Change comment properties".
std::optional<engine::EditOp> confirmed_edit(const CommentPropsForm& form);

// The comment tool whose default style this comment can become; a line with an arrow end is
// the arrow tool's.
std::optional<settings::CommentToolKind> tool_for(std::string_view subtype,
                                                  const std::optional<std::vector<std::uint8_t>>& ends);

// A PDF date ("D:20240131094500+01'00'") as "2024-01-31 09:45"; text that is no PDF date is
// shown as it stands, and no date as "—".
std::string date_text(const std::optional<std::string>& pdf_date);

// The comment's review history, one line per reply that set a state, in list order:
// "{state} — {author}  {date}". Empty when the comment is gone or has no id.
std::vector<std::string> review_lines(const std::vector<annot::Comment>& list,
                                      engine::CommentRef comment);

// The tool's name in messages ("New {tool} comments will look like this one"), English.
std::string_view tool_label(settings::CommentToolKind tool);

// Makes the appearance the default of the tool; false when the tool has no stored style.
bool make_style_default(std::vector<settings::CommentStyle>& styles,
                        settings::CommentToolKind tool, const Appearance& look);

}  // namespace folionix::ui::comment_props
