#pragma once

#include <vector>

#include "engine/office/office_model.hpp"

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
// column.
std::vector<Paragraph> page_paragraphs(const std::vector<const TextRun*>& runs, double body);

}  // namespace folionix::engine::office
