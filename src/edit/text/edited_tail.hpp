// The part of a paragraph an edit of its words reaches: the lines from the one the change starts
// in to the paragraph's end. The lines above it keep their bytes and their places when only this
// part is written again.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "edit/text/text_run.hpp"

namespace folionix::edit {

struct EditedTail {
    TextBlock block;       // the paragraph's lines from the edited one on, as a block of its own
    std::string new_text;  // what those lines now say (the new text after the untouched lines)
    double pitch = 0;      // the whole paragraph's line pitch, for lines the tail grows by
};

// None when the change starts in the first line, when the paragraph's text is not its lines
// joined as grouping joins them, or when `new_text` doesn't keep the lines above unchanged.
std::optional<EditedTail> edited_tail(const TextBlock& block, const std::vector<TextRun>& runs,
                                      std::string_view new_text);

struct EditedLines {
    TextBlock block;        // the lines the change lies in, as a block of their own
    std::string new_text;   // what those lines now say
    std::size_t index = 0;  // the paragraph's line they start at
};

// `count` lines of the paragraph, starting with the one a change starts in, when the change lies
// in them: the text before and after those lines is the same in both texts. None when the
// change reaches past them (or into the separator between two lines), or when the paragraph's
// text is not its lines joined as grouping joins them.
std::optional<EditedLines> edited_lines(const TextBlock& block, const std::vector<TextRun>& runs,
                                        std::string_view new_text, std::size_t count);

// The one line of the paragraph an edit took out whole, its words and a space beside it, the
// rest kept: that line as a block of its own and an empty text. None for any other change.
std::optional<EditedLines> emptied_line(const TextBlock& block, const std::vector<TextRun>& runs,
                                        std::string_view new_text);

// A deletion across the break between two neighbouring lines, as a code editor makes it: the
// lines join into the first, every character not deleted kept as it was.
struct JoinedLines {
    std::size_t index = 0;  // the first of the two lines
    std::string text;       // what it now says
    // Where in `text` the second line's text follows on when the deletion took the break alone
    // (a Delete at the first line's end): its indentation stays there. None when the deletion
    // reached past it, over the indentation too.
    std::optional<std::size_t> break_at;
};

// None for any other change, or when the paragraph's text is not its lines joined as grouping
// joins them.
std::optional<JoinedLines> joined_lines(const TextBlock& block, std::string_view new_text);

// The paragraph's line `line` as a block of its own, saying what it says.
std::optional<TextBlock> line_block(const TextBlock& block, const std::vector<TextRun>& runs,
                                    std::size_t line);

// The paragraph's text with line `line` taken out, with the space that joined it to the line
// before (to the one after, for the first line).
std::optional<std::string> text_without_line(const TextBlock& block, std::size_t line);

}  // namespace folionix::edit
