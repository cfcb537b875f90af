#include "edit/text/edited_line_rewrite.hpp"

#include <algorithm>

#include "base/white_space.hpp"
#include "edit/text/collect_text_runs.hpp"
#include "edit/text/detected_alignment.hpp"
#include "edit/text/edited_tail.hpp"
#include "edit/text/group_text_runs.hpp"
#include "edit/text/text_block_edit.hpp"
#include "edit/text/word_gap_rules.hpp"

namespace folionix::edit {
namespace {

// Past this many lines a carry is set by the rewrite of the paragraph's rest, in one go.
constexpr std::size_t kMaxCarriedLines = 3;
// How much looser than the producer's loosest a justified line that keeps its break may be set,
// in points, before it takes words up from the line below instead.
constexpr double kLooseSlack = 0.5;
// How much tighter than the producer's tightest a line that took words up may be, in points.
constexpr double kGapSlack = 0.05;

// The text's words, one space apart.
std::string words_of(std::string_view text) {
    std::string out;
    bool gap = false;
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\t') {
            gap = !out.empty();
            continue;
        }
        if (gap)
            out.push_back(' ');
        gap = false;
        out.push_back(c);
    }
    return out;
}

// The paragraph as the page now holds it with the new words in as many lines as before (the
// rewritten line did not wrap into the line below it), and the page's runs; none otherwise.
struct ReadBack {
    std::vector<TextRun> runs;
    TextBlock block;
};

std::optional<ReadBack> read_in_its_lines(const cos::Document& document, std::size_t page_index,
                                          const TextBlock& block, std::string_view new_text) {
    auto runs = collect_text_runs(document, page_index);
    if (!runs)
        return std::nullopt;
    const std::string expected = words_of(new_text);
    for (TextBlock& b : group_text_runs(*runs, true)) {
        if (b.lines.size() == block.lines.size() && words_of(b.text) == expected)
            return ReadBack{std::move(*runs), std::move(b)};
    }
    return std::nullopt;
}

// The text of the paragraph's line `line`, its runs' texts one after another.
std::string line_text(const TextBlock& block, const std::vector<TextRun>& runs, std::size_t line) {
    std::string out;
    for (const std::size_t r : block.lines[line]) {
        if (r < runs.size())
            out += runs[r].text;
    }
    return words_of(out);
}

// The tightest and loosest mean word gaps of the paragraph's justified lines (all but its last).
struct LineGaps {
    double tightest = 0;
    double loosest = 0;
};

std::optional<LineGaps> justified_gaps(const TextBlock& block, const std::vector<TextRun>& runs) {
    std::optional<LineGaps> out;
    for (std::size_t l = 0; l + 1 < block.lines.size(); ++l) {
        const auto gap = mean_line_gap(block, l, runs);
        if (!gap)
            continue;
        if (!out)
            out = LineGaps{*gap, *gap};
        out->tightest = std::min(out->tightest, *gap);
        out->loosest = std::max(out->loosest, *gap);
    }
    return out;
}

}  // namespace

std::optional<Result<void>> rewrite_edited_line(cos::Document& document, std::size_t page_index,
                                                const std::vector<TextRun>& runs,
                                                const TextBlock& block,
                                                const std::string& new_text,
                                                ParagraphAlign align) {
    // The edited line alone, else with the lines below it that typing carries words into, as
    // long as the carry stops within a few lines. A justified line an edit left looser than the
    // producer set any (a word deleted) takes words up from the line below, as a typesetter
    // breaks it, rather than stretching its spaces, as long as they fit at the producer's
    // tightest and the carry settles within a few lines: those lines are then set again too.
    const bool justified = align == ParagraphAlign::Justify;
    // A justified right-to-left paragraph's short last line stands flush right: lines set again
    // from it start at the paragraph's left edge as the others do.
    const bool right_to_left = justified && justified_right_to_left(block, runs);
    const std::optional<LineGaps> producer =
        justified ? justified_gaps(block, runs) : std::nullopt;
    std::optional<cos::Document> stretched;  // the lines set without taking words up
    std::string stretched_line;              // the edited line's words there
    for (std::size_t count = 1; count <= kMaxCarriedLines; ++count) {
        auto lines = edited_lines(block, runs, new_text, count);
        if (!lines)
            return std::nullopt;
        if (right_to_left)
            lines->block.bounds[0] = std::min(lines->block.bounds[0], block.bounds[0]);
        TextBlockEdit keep;
        // The lines start where they start and reach as far as the paragraph's lines.
        keep.width = lines->block.bounds[2] - lines->block.bounds[0];
        keep.alignment = align;
        keep.paragraph_continues = lines->index + count < block.lines.size();
        // The lines around keep the gaps their producer gave them, squeezed ones too; these
        // lines may squeeze theirs as a typesetter would rather than push a word down.
        keep.spaces_may_shrink = justified;
        keep.lines_in_place = true;
        cos::Document work = document.clone();
        if (!rewrite_styled_paragraph(work, page_index, lines->block, runs, lines->new_text, keep))
            return std::nullopt;
        if (const auto read = read_in_its_lines(work, page_index, block, new_text)) {
            const std::size_t kept_break = lines->index + count - 1;
            // No word taken up, or words taken up only by squeezing a line tighter than the
            // producer set any: the stretched line is the better of the two.
            bool worse = stretched &&
                         line_text(read->block, read->runs, lines->index) == stretched_line;
            for (std::size_t l = lines->index; stretched && l < kept_break; ++l) {
                const auto gap = mean_line_gap(read->block, l, read->runs);
                worse = worse || (gap && *gap < producer->tightest - kGapSlack);
            }
            if (worse)
                break;
            const auto gap = keep.paragraph_continues && producer
                                 ? mean_line_gap(read->block, kept_break, read->runs)
                                 : std::nullopt;
            if (!gap || *gap <= producer->loosest + kLooseSlack) {
                document = std::move(work);
                return Result<void>{};
            }
            if (!stretched) {
                stretched = std::move(work);
                stretched_line = line_text(read->block, read->runs, lines->index);
            }
        }
        if (!keep.paragraph_continues)
            break;
    }
    // A carry that runs on past a few lines keeps the line stretched: taking words up from each
    // line in turn would set the paragraph's whole rest again.
    if (!stretched)
        return std::nullopt;
    document = std::move(*stretched);
    return Result<void>{};
}

}  // namespace folionix::edit
