// The numbers of a rewritten paragraph's layout: width limits, line starts, writing direction.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "edit/error.hpp"
#include "edit/text/replacement_width.hpp"
#include "edit/text/text_block_edit.hpp"
#include "edit/text/text_run.hpp"

namespace folionix::edit {

inline constexpr double kMaxParagraphWidth = 14400;  // the largest page side
inline constexpr double kPageMargin = 36;

// The requested width within [minimum, 14400]; refused when no such width exists (a minimum
// above the maximum or not a number) or the request is no finite number.
Result<double> clamp_width(double requested, double minimum);

// The greatest of `start` and the widths of the text's line-feed pieces; NaN widths are ignored.
double widest_line_width(std::string_view text, const WidthSetup& setup, double start);

// The union of the runs' line extents; none for no runs.
std::optional<Box> runs_line_extent(const std::vector<const TextRun*>& runs);

// The run's unit writing direction in page space, (1, 0) when it has none.
std::array<double, 2> paragraph_run_direction(const TextRun& run);

// How far a horizontal paragraph's first line (`first` its first run) starts right of its other
// lines, page units: an indent of up to six ems counts, else 0 (a glyph's side bearing, a line
// beside a drop cap). Lines set again from the left keep it on the first line only.
double first_line_indent(const TextBlock& block, const TextRun& first);

// The signed distance of the run's baseline from the parallel line through the page origin.
double run_baseline_offset(const TextRun& run);

struct LineAlignment {
    ParagraphAlign alignment = ParagraphAlign::Left;  // never Auto
    double width = 0;                                 // wrapping width, page units
    double alignment_width = 0;                       // what right alignment measures from
    double scale = 1;                                 // page units per text-space unit
    bool single_rtl_run = false;
    bool mostly_rtl = false;
};

// The start offset of a line of measured width `line_width` (page units) in text space.
double line_start_offset(double line_width, const LineAlignment& setup);

Error error_paragraph_not_movable();
Error error_paragraph_width();

}  // namespace folionix::edit
