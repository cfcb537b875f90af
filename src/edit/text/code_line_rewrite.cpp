/*
 * Rewrites a one-line block on a copy of the document and commits the copy if the result still
 * fits. The room to the right is measured first and becomes the width of the rewrite. The page is
 * then read again, and its new runs are compared with the old ones and with that room. An error at
 * any step returns before the caller's document is replaced.
 */
#include "edit/text/code_line_rewrite.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/try.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/page_lookup.hpp"
#include "edit/text/run_geometry.hpp"
#include "edit/text/text_block_edit.hpp"
#include "pages/page_geometry.hpp"

namespace folionix::edit {
namespace {

// Baselines of one line lie this close (page units).
constexpr double kSameBaseline = 0.1;
// A line may reach this far past its room (page units): rounding, not a glyph.
constexpr double kRoomSlack = 0.5;

// Needs a first line with at least one run, whose index must be valid in `runs`.
double line_baseline(const TextBlock& block, const std::vector<TextRun>& runs) {
    return runs[block.lines.front().front()].origin[1];
}

}  // namespace

double code_line_room(const cos::Document& document, std::size_t page_index,
                      const std::vector<TextRun>& runs, const TextBlock& block) {
    const auto page = page_at(document, page_index);
    // The block's own right edge stands in when the page can't be found.
    double room = page ? pages::crop_box(page->dict, document).x1 : block.bounds[2];
    const std::set<std::size_t> mine(block.runs.begin(), block.runs.end());
    double end = block.bounds[0];
    for (const std::size_t r : block.runs)
        end = std::max(end, ink_end(runs[r]));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Box& b = runs[i].bounds;
        if (mine.contains(i) || runs[i].state.render_mode == 3 || runs[i].text.empty())
            continue;
        // Counts text that starts at or right of the line's ink end and overlaps the block's
        // height. Half a font size is left free before it: a neighbour at x 300 with size 10 gives
        // a room of 295.
        if (b[0] >= end - kRoomSlack && b[1] < block.bounds[3] && b[3] > block.bounds[1])
            room = std::min(room, b[0] - 0.5 * block.font_size);
    }
    return room;
}

bool kept_to_its_line(const std::vector<TextRun>& before, const std::vector<TextRun>& after,
                      const TextBlock& block, double room) {
    const double baseline = line_baseline(block, before);
    for (const TextRun& run : after) {
        if (run.text.find_first_not_of(" \t") == std::string::npos)
            continue;
        const double y = run.origin[1];
        if (std::ranges::none_of(before, [y](const TextRun& old) {
                return std::abs(old.origin[1] - y) < kSameBaseline;
            }))
            return false;
        // Text starting at or past `room` is the neighbour itself and isn't measured. With a room
        // of 295, a run from 72 may end at 295.4 but not at 295.6.
        if (std::abs(y - baseline) < kSameBaseline && run.bounds[0] < room &&
            run.bounds[2] > room + kRoomSlack)
            return false;
    }
    return true;
}

Error code_line_too_long() {
    return Error::message(
        "the line doesn't fit: it would run past the page's edge or into the text beside it");
}

Result<void> rewrite_code_line(cos::Document& document, std::size_t page_index,
                               const std::vector<TextRun>& runs, const TextBlock& block,
                               const std::string& new_text) {
    if (block.lines.size() != 1 || block.lines.front().empty())
        return std::unexpected(Error::message("a line of code is set again one line at a time"));
    const double room = code_line_room(document, page_index, runs, block);
    TextBlockEdit keep;
    // Room is a page x, so the block's left edge comes off to make it a width: 295 less 72 gives
    // 223.
    keep.width = room - block.bounds[0];
    keep.alignment = ParagraphAlign::Left;
    keep.lines_in_place = true;
    cos::Document work = document.clone();
    FOLIONIX_TRY_VOID(rewrite_styled_paragraph(work, page_index, block, runs, new_text, keep));
    // Fit is judged from the runs read back out of the written page, not from a width estimated
    // beforehand.
    const std::vector<TextRun> after = FOLIONIX_TRY(collect_text_runs(work, page_index));
    if (!kept_to_its_line(runs, after, block, room))
        return std::unexpected(code_line_too_long());
    // Must stay after the check, since `document` is still unchanged when the line is refused.
    document = std::move(work);
    return {};
}

}  // namespace folionix::edit
