#pragma once

#include <string_view>
#include <vector>

#include "engine/office/office_model.hpp"
#include "engine/office/written_words.hpp"

// Runs of a page gathered into the paragraphs a reader sees: the pieces of one line in reading
// order, then the lines of one column that follow each other at the spacing of their type.
namespace folionix::engine::office {

// Lines and paragraphs still open when a run is placed; older ones are closed. Keeps the work
// per page bounded however many runs it has.
inline constexpr std::size_t kOpenLines = 64;

struct Paragraph {
    std::vector<Span> spans;  // in reading order
    std::uint8_t heading = 0;
};

// The runs' paragraphs, given the runs from the top of the page down, or, when every run
// carries the text extraction's line, in that reading order. Turned runs stay alone, and
// headings never join body text. In reading order a list item's first line starts a paragraph,
// and an item goes on across a column break when its text runs on at its hang in the next
// column. A word broken at a line's end is judged by how `written` (when given) spells it.
std::vector<Paragraph> page_paragraphs(const std::vector<const TextRun*>& runs, double body,
                                       const WrittenWords* written = nullptr);

// Whether a paragraph's text opens a figure's or a table's caption: its label and number
// ("Figure 11.", "Table 2:", "Fig. 3", German "Abbildung 3.1:").
bool opens_caption(std::string_view text);

// Whether the paragraph `after`, the first of a page, carries on `before`, the last of the page
// before, cut by the page break: body text of one size whose first line opens with a small
// letter, or, after a full last line that ends no sentence, stands flush with the paragraph's
// further lines (no indent, no list mark). Only runs that carry the text extraction's lines
// tell where a line starts.
bool goes_on_over_page(const std::vector<Span>& before, const std::vector<Span>& after);

// `after`'s spans appended to `before` as the paragraph's next line.
void join_over_page(std::vector<Span>& before, const std::vector<Span>& after,
                    const WrittenWords* written = nullptr);

}  // namespace folionix::engine::office
