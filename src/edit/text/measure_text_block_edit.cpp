/*
 * Finds the box an edit would fill by performing it on a clone and comparing the page's runs
 * before and after. Runs outside the edited block are counted by an exact key. After the edit, a
 * run that uses up one of those counts is taken as untouched, and what remains makes up the new
 * bounds. The given document is cloned for each scan and for the edit, so preparing the page never
 * alters it.
 */
#include "edit/text/measure_text_block_edit.hpp"

#include <bit>
#include <cmath>
#include <map>
#include <tuple>

#include "base/try.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/prepare_page_text.hpp"

namespace folionix::edit {
namespace {

// Runs count as the same across the edit only when every number matches bit for bit, so a run
// the write-back restated differently counts as changed.
using MeasuredRunKey = std::tuple<std::string, std::string, std::array<std::uint64_t, 4>,
                                  std::uint64_t, std::array<std::uint64_t, 3>>;

// Comparing bit patterns also gives the map a sound order where a coordinate is NaN, which as a
// plain double would break it.
MeasuredRunKey measured_run_key(const TextRun& run) {
    std::array<std::uint64_t, 4> bounds{};
    for (std::size_t i = 0; i < 4; ++i)
        bounds[i] = std::bit_cast<std::uint64_t>(run.bounds[i]);
    std::array<std::uint64_t, 3> colour{};
    for (std::size_t i = 0; i < 3; ++i)
        colour[i] = std::bit_cast<std::uint64_t>(run.fill_colour[i]);
    return {run.text, run.font_resource, bounds, std::bit_cast<std::uint64_t>(run.font_size),
            colour};
}

// Preparing the page may change it, so that happens on a scratch clone.
Result<std::vector<TextRun>> scan_page(const cos::Document& document, std::size_t page_index) {
    cos::Document scratch = document.clone();
    FOLIONIX_TRY(prepare_page_text(scratch, page_index));
    return collect_text_runs(scratch, page_index);
}

// A NaN gives way to the other number; the result is NaN only when both are.
double smaller_number(double a, double b) {
    return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b);
}
double greater_number(double a, double b) {
    return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b);
}

}  // namespace

// Auto stands for no alignment asked for. The text is no part of the request, so the caller
// compares it separately.
bool is_empty_request(const TextBlockEdit& r) {
    return !r.font_size && !r.color && !r.line_spacing && !r.char_spacing &&
           !r.horizontal_scaling && !r.offset && !r.width && !r.cover_color &&
           r.style_ranges.empty() && !r.document_font && !r.standard_font && !r.bold &&
           !r.underline && r.alignment == ParagraphAlign::Auto;
}

Result<TextBlockEditBounds> measure_text_block_edit(const cos::Document& document,
                                                    std::size_t page_index, std::size_t block_index,
                                                    std::string_view new_text,
                                                    const TextBlockEdit& request) {
    const std::vector<TextRun> runs = FOLIONIX_TRY(scan_page(document, page_index));
    const std::vector<TextBlock> blocks = group_text_runs(runs, true);
    if (block_index >= blocks.size())
        return std::unexpected(Error::message("text block does not exist"));
    const TextBlock& block = blocks[block_index];
    TextBlockEditBounds result;
    result.old_bounds = block.bounds;
    // With the same text and nothing asked for, the box stays as it is and no trial edit is
    // needed.
    if (new_text == block.layout_text && is_empty_request(request)) {
        result.new_bounds = block.bounds;
        return result;
    }

    // A count rather than a set, because identical runs can lie on top of one another. With two
    // alike before the edit and three after, two are used up and the third counts as new.
    std::map<MeasuredRunKey, std::size_t> untouched;
    std::vector<bool> in_block(runs.size(), false);
    for (const std::size_t index : block.runs)
        in_block[index] = true;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (!in_block[i])
            ++untouched[measured_run_key(runs[i])];
    }

    // The runs were read from a prepared page, so the copy to be edited is prepared the same way
    // before they are used on it.
    cos::Document edited = document.clone();
    FOLIONIX_TRY(prepare_page_text(edited, page_index));
    FOLIONIX_TRY_VOID(
        write_text_block(edited, page_index, runs, block_index, std::string(new_text), request));
    const std::vector<TextRun> after = FOLIONIX_TRY(scan_page(edited, page_index));

    for (const TextRun& run : after) {
        const auto found = untouched.find(measured_run_key(run));
        if (found != untouched.end() && found->second > 0) {
            --found->second;
            continue;
        }
        if (!result.new_bounds) {
            result.new_bounds = run.bounds;
            continue;
        }
        Box& box = *result.new_bounds;
        box = {smaller_number(box[0], run.bounds[0]), smaller_number(box[1], run.bounds[1]),
               greater_number(box[2], run.bounds[2]), greater_number(box[3], run.bounds[3])};
    }
    // An edit that leaves no changed run, such as deleting the text, has no new box and does not
    // overflow.
    if (result.new_bounds) {
        const Box& o = result.old_bounds;
        const Box& n = *result.new_bounds;
        // Half a unit of slack on each side: with an old right edge at 300, a new one at 300.4
        // still fits and 300.6 overflows.
        result.overflows =
            o[0] - 0.5 > n[0] || o[1] - 0.5 > n[1] || n[2] > o[2] + 0.5 || n[3] > o[3] + 0.5;
    }
    return result;
}

}  // namespace folionix::edit
