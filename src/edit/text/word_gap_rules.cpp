#include "edit/text/word_gap_rules.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/text/stretched_spaces.hpp"
#include "edit/text/text_diff.hpp"

namespace folionix::edit {
namespace {

// How much wider than the narrowest gap one must be, in em, to be kept as set: more than the
// producer's rounding, less than TeX's extra space after a sentence (a ninth of an em).
constexpr double kWideGapMargin = 0.05;

// The gaps among `gaps` wider than `base` by more than rounding and less than a column.
void add_wide_over(double base, const std::vector<std::pair<std::size_t, double>>& gaps, double em,
                   std::map<std::size_t, double>& out) {
    for (const auto& [at, gap] : gaps) {
        const double wider = gap - base;
        if (wider > kWideGapMargin * em && wider < 2 * em)
            out[at] = wider;
    }
}

const RunSpan* span_of(const TextBlock& block, std::size_t run) {
    const auto found = std::ranges::find(block.run_spans, run, &RunSpan::run);
    return found == block.run_spans.end() ? nullptr : &*found;
}

// A run's text around its characters: where its first and last visible characters are (in
// characters), and how many spaces lie before and after them; none for a run of spaces only.
struct RunEdges {
    std::size_t first = 0;        // character index of the first visible character
    std::size_t end = 0;          // character index just past the last visible one
    std::size_t leading = 0;      // spaces before the first
    std::size_t trailing = 0;     // spaces after the last
    std::size_t trailing_at = 0;  // byte offset of the first trailing space
    bool other_white = false;     // white space other than plain spaces at either end
};

std::optional<RunEdges> run_edges(std::string_view text) {
    std::vector<std::pair<std::size_t, char32_t>> chars;  // byte offset, code point
    for (std::size_t at = 0; at < text.size();) {
        const base::Utf8Step step = base::next_utf8(text, at);
        chars.emplace_back(at, step.code_point);
        at += step.length;
    }
    const auto white = [&](std::size_t i) { return base::is_white_space(chars[i].second); };
    std::size_t first = 0;
    while (first < chars.size() && white(first))
        ++first;
    if (first == chars.size())
        return std::nullopt;
    std::size_t end = chars.size();
    while (end > first && white(end - 1))
        --end;
    RunEdges out{
        first, end, first, chars.size() - end, end < chars.size() ? chars[end].first : text.size(),
        false};
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if ((i < first || i >= end) && chars[i].second != U' ')
            out.other_white = true;
    }
    return out;
}

std::size_t word_start_before(std::span<const char32_t> chars, std::size_t at) {
    while (at > 0 && !base::is_white_space(chars[at - 1]))
        --at;
    return at;
}

}  // namespace

double space_squeeze(double space, const ProducerGaps& producer) {
    const double squeeze = std::max(producer.narrowest ? space - *producer.narrowest : 0,
                                    (1 - kMinSpaceShare) * space);
    return producer.tightest
               ? std::max(0.0, std::min(squeeze, space - kLeastOfTightest * *producer.tightest))
               : squeeze;
}

std::vector<std::pair<std::size_t, double>> placed_word_gaps(const TextRun& run) {
    std::vector<std::size_t> starts;  // byte offset of each character
    for (std::size_t i = 0; i < run.text.size(); ++i) {
        if (base::starts_utf8_character(run.text, i))
            starts.push_back(i);
    }
    std::vector<std::pair<std::size_t, double>> out;
    if (run.char_origins.size() < starts.size())
        return out;
    for (std::size_t n = 1; n + 1 < starts.size(); ++n) {
        if (run.text[starts[n]] != ' ' || run.text[starts[n - 1]] == ' ' ||
            run.text[starts[n + 1]] == ' ')
            continue;
        const double gap = run.char_origins[n + 1][0] - run.char_origins[n][0];
        if (std::isfinite(gap) && gap > 0)
            out.emplace_back(starts[n], gap);
    }
    return out;
}

std::map<std::size_t, double> wide_gaps(const std::vector<std::pair<std::size_t, double>>& gaps,
                                        std::optional<double> lone_base, double em) {
    std::map<std::size_t, double> out;
    std::optional<double> base = gaps.size() == 1 ? lone_base : std::nullopt;
    for (std::size_t n = 0; gaps.size() >= 2 && n < gaps.size(); ++n)
        base = std::min(base.value_or(gaps[n].second), gaps[n].second);
    if (base)
        add_wide_over(*base, gaps, em, out);
    return out;
}

std::vector<std::pair<std::size_t, double>> line_word_gaps(const TextBlock& block, std::size_t line,
                                                           const std::vector<TextRun>& runs) {
    std::vector<std::pair<std::size_t, double>> out;
    if (line >= block.lines.size())
        return out;
    const TextRun* previous = nullptr;
    const RunSpan* previous_span = nullptr;
    std::optional<RunEdges> previous_edges;
    for (const std::size_t index : block.lines[line]) {
        const RunSpan* span = index < runs.size() ? span_of(block, index) : nullptr;
        if (!span) {
            previous = nullptr;
            continue;
        }
        const TextRun& run = runs[index];
        for (const auto& [at, gap] : placed_word_gaps(run))
            out.emplace_back(span->start + at, gap);
        const std::optional<RunEdges> edges = run_edges(run.text);
        if (previous && previous_edges && edges && !previous_edges->other_white &&
            !edges->other_white && span->start >= previous_span->end) {
            // One space between the two words, whichever run holds it, or none that grouping
            // put between them.
            const std::string_view between =
                std::string_view(block.layout_text)
                    .substr(previous_span->end, span->start - previous_span->end);
            const std::size_t inserted = between == " " ? 1 : between.empty() ? 0 : 2;
            const std::size_t spaces = previous_edges->trailing + inserted + edges->leading;
            // Where the word before ends: the start of the space after it, else the run's end.
            const std::size_t before_end = previous_edges->end;
            const std::optional<double> ends =
                previous->char_origins.size() > before_end ? previous->char_origins[before_end][0]
                : previous->char_origins.size() == before_end && before_end > 0
                    ? std::optional<double>(previous->text_end[0])
                    : std::nullopt;
            if (spaces == 1 && ends && run.char_origins.size() > edges->first) {
                const double gap = run.char_origins[edges->first][0] - *ends;
                const std::size_t at = previous_edges->trailing == 1
                                           ? previous_span->start + previous_edges->trailing_at
                                       : inserted == 1 ? previous_span->end
                                                       : span->start;
                if (std::isfinite(gap) && gap > 0)
                    out.emplace_back(at, gap);
            }
        }
        previous = &run;
        previous_span = span;
        previous_edges = edges;
    }
    std::ranges::sort(out);
    return out;
}

std::map<std::size_t, double> paragraph_wide_gaps(const TextBlock& block,
                                                  const std::vector<TextRun>& runs) {
    std::map<std::size_t, double> out;
    for (std::size_t line = 0; line < block.lines.size(); ++line) {
        const std::vector<std::pair<std::size_t, double>> gaps = line_word_gaps(block, line, runs);
        if (gaps.size() < 2)
            continue;
        // Measured against the gaps inside runs where there are some: where two runs meet, a
        // space may be only a kern wider than grouping's least, not a word space as set.
        std::optional<double> inside, any;
        double em = 0;
        for (const std::size_t index : block.lines[line]) {
            if (index >= runs.size())
                continue;
            const TextRun& run = runs[index];
            em = std::max(em, run.state.font_size * run.state.horizontal_scale *
                                  std::max(1e-6, run.unit_height));
            for (const auto& [at, gap] : placed_word_gaps(run))
                inside = std::min(inside.value_or(gap), gap);
        }
        for (const auto& [at, gap] : gaps)
            any = std::min(any.value_or(gap), gap);
        add_wide_over(inside.value_or(*any), gaps, em, out);
    }
    return out;
}

std::map<std::size_t, double> kept_wide_gaps(const TextBlock& block, std::string_view text,
                                             const std::map<std::size_t, double>& wide) {
    if (wide.empty() || text == block.layout_text)
        return wide;
    TextCharacters before = characters_of(block.layout_text);
    const TextCharacters after = characters_of(text);
    // The new text joins the old lines with spaces: a word at a line's end is not an edit.
    std::ranges::replace(before.chars, U'\n', U' ');
    const auto old_words = split_words(before.chars);
    const auto new_words = split_words(after.chars);
    const std::vector<std::optional<std::size_t>> matched =
        matched_characters(before.chars, old_words, after.chars, new_words,
                           std::min(old_words.size() + new_words.size(), kMaxWordEdits));
    std::map<std::size_t, double> out;
    for (const auto& [offset, wider] : wide) {
        const auto found = std::ranges::lower_bound(before.offsets, offset);
        if (found == before.offsets.end() || *found != offset)
            continue;
        const auto old_at = static_cast<std::size_t>(found - before.offsets.begin());
        const std::optional<std::size_t> new_at = matched[old_at];
        if (!new_at || after.chars[*new_at] != U' ')
            continue;
        const std::size_t old_word = word_start_before(before.chars, old_at);
        const std::size_t new_word = word_start_before(after.chars, *new_at);
        if (old_at - old_word != *new_at - new_word || old_at == old_word ||
            !std::equal(before.chars.begin() + old_word, before.chars.begin() + old_at,
                        after.chars.begin() + new_word))
            continue;
        out[after.offsets[*new_at]] = wider;
    }
    return out;
}

std::optional<double> narrowest_line_gap(const TextBlock& block, std::size_t line,
                                         const std::vector<TextRun>& runs) {
    std::optional<double> out;
    for (const auto& [at, gap] : line_word_gaps(block, line, runs))
        out = std::min(out.value_or(gap), gap);
    return out;
}

std::optional<double> mean_line_gap(const TextBlock& block, std::size_t line,
                                    const std::vector<TextRun>& runs) {
    if (line >= block.lines.size() || block.lines[line].empty() ||
        block.lines[line].front() >= runs.size())
        return std::nullopt;
    const double em = runs[block.lines[line].front()].font_size;
    double sum = 0;
    std::size_t count = 0;
    for (const auto& [at, gap] : line_word_gaps(block, line, runs)) {
        if (gap >= 2 * em)
            continue;
        sum += gap;
        ++count;
    }
    if (count == 0)
        return std::nullopt;
    return sum / static_cast<double>(count);
}

std::optional<double> last_line_spacing(const TextBlock& block, const std::vector<TextRun>& runs) {
    if (block.lines.empty())
        return std::nullopt;
    const std::size_t last = block.lines.size() - 1;
    if (const std::optional<double> own = narrowest_line_gap(block, last, runs))
        return own;
    std::optional<double> out;
    for (std::size_t line = 0; line < last; ++line) {
        if (const std::optional<double> gap = narrowest_line_gap(block, line, runs))
            out = std::min(out.value_or(*gap), *gap);
    }
    return out;
}

}  // namespace folionix::edit
