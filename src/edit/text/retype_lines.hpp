// Retyping a paragraph in place: only the lines from the first changed one are written again, in
// the lines' own font and text state, each where its old line stood, so everything the user did
// not type keeps its bytes and its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/text/edit_progress.hpp"
#include "edit/text/text_run.hpp"

namespace folionix::edit {

// What retyping a paragraph would do: where the new lines end, and the room the paragraph has
// before the next text below it.
// Letters of a word set in an installed face: bytes [start, end) of `word`.
struct FallbackLetters {
    std::string word;
    std::size_t start = 0;
    std::size_t end = 0;
};

// One line of the paragraph as the retyping sets it.
struct PlannedLine {
    std::string text;  // the line's words, one space apart (after the line's own leading spaces)
    // The line is stretched to the paragraph's right edge (a justified line but the last).
    bool stretched = false;
    double right = 0;  // page x the stretched line ends at
    // Letters the line's font can't draw, set in an installed face of its family.
    std::vector<FallbackLetters> fallback_letters;
    // Page x each character of `text` but its spaces starts at: for a line the retyping sets
    // anew in the line's own font, by its widths and word gaps as the show written has them; for
    // a line kept, where the page draws them. Empty for a line with letters of another face, or
    // a kept line of several runs.
    std::vector<double> letter_x;
};

struct RetypePlan {
    std::vector<PlannedLine> lines;  // every line of the paragraph after the change
    std::size_t first_changed_line = 0;
    std::size_t line_count = 0;  // lines of the paragraph after the change
    double bottom = 0;           // page y of the last line's descent
    double room_bottom = 0;      // page y that text below the paragraph starts at (its top)
    bool overflows() const { return bottom < room_bottom - 0.5; }
};

// How the retyped lines break. A line of code keeps to one line however long it grows, past
// the page's margin up to its edge or the text beside it; a line that would pass those is
// refused rather than drawn over other text.
enum class LineBreaking : std::uint8_t { Wrap, KeepOneLine };

// Plans the retyping of `block` to the new text (its lines joined as `TextBlock::text` joins
// them), its lines broken as `breaking` says, as retype_lines would write them; none when the
// paragraph can't be retyped line by line: lines of several runs or fonts, turned text, a font
// that can't draw the new text, a changed spacing the old lines don't show, or a line kept to
// one line that would pass its room.
std::optional<RetypePlan> plan_retype(const cos::Document& document, std::size_t page_index,
                                      const std::vector<TextRun>& runs, const TextBlock& block,
                                      std::string_view new_text,
                                      LineBreaking breaking = LineBreaking::Wrap);

// Writes the plan's lines into the page's content; none when the paragraph can't be retyped
// (as for plan_retype), so the caller rewrites it the general way. `progress` is told the lines
// set again out of those the change may move.
std::optional<Result<void>> retype_lines(cos::Document& document, std::size_t page_index,
                                         const std::vector<TextRun>& runs, const TextBlock& block,
                                         std::string_view new_text,
                                         LineBreaking breaking = LineBreaking::Wrap,
                                         const ProgressStretch& progress = {});

}  // namespace folionix::edit
