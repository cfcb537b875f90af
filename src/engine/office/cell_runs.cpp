#include "engine/office/cell_runs.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "edit/text/group_text_runs.hpp"
#include "edit/text/line_join.hpp"

namespace folionix::engine::office {

namespace {

// How far a line's wrapped part may start from its cell's edge, in points.
constexpr double kEdgeSlack = 2.0;
// The widest space between two runs of one cell's line, in type sizes: a word space set loose;
// a symbol table's symbol and its meaning stand further apart.
constexpr double kWordSpace = 0.6;

bool one_size(const TextRun& a, const TextRun& b) {
    return std::abs(a.font_size - b.font_size) <= 0.15 * std::max(a.font_size, b.font_size);
}

bool blank(char c) {
    return c == ' ' || c == '\t';
}

// The next run of the line carries on `run`'s text: read right after it, a word space or less
// after its end, and neither cut at wide gaps (those are cells of their own).
bool carries_on(const TextRun& run, const TextRun& next) {
    if (run.line == 0 || next.line != run.line || !run.wide_gaps.empty() ||
        !next.wide_gaps.empty() || run.angle != next.angle || !one_size(run, next))
        return false;
    const double gap = next.x0 - run.x1;
    const double overlap = std::min(run.y1, next.y1) - std::max(run.y0, next.y0);
    return gap >= -0.25 * run.font_size && gap <= kWordSpace * run.font_size &&
           overlap > 0.5 * std::min(run.y1 - run.y0, next.y1 - next.y0);
}

void append_on_line(TextRun& run, const TextRun& next) {
    const bool spaced = (!run.text.empty() && blank(run.text.back())) ||
                        (!next.text.empty() && blank(next.text.front()));
    if (!spaced && next.x0 - run.x1 > 0.15 * run.font_size)
        run.text += ' ';
    run.text += next.text;
    run.x0 = std::min(run.x0, next.x0);
    run.x1 = std::max(run.x1, next.x1);
    run.y0 = std::min(run.y0, next.y0);
    run.y1 = std::max(run.y1, next.y1);
}

std::string_view trimmed_start(std::string_view text) {
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    return text;
}

// `next`, the first run of the line below, ends the word `run` breaks at its end: it starts
// where `run` starts, just under it, in a small letter after `run`'s letter and hyphen; a line
// cut at wide gaps holds cells of its own, whose boxes stay on their line.
bool wraps_broken_word(const TextRun& run, const TextRun& next) {
    if (next.line != run.line + 1 || run.angle != next.angle || !one_size(run, next) ||
        std::abs(next.x0 - run.x0) > kEdgeSlack || !run.wide_gaps.empty() ||
        !next.wide_gaps.empty())
        return false;
    const double drop = run.y0 - next.y1;
    if (drop < -0.3 * run.font_size || drop > 0.6 * run.font_size)
        return false;
    const std::string_view before = run.text;
    const std::string_view after = trimmed_start(next.text);
    const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    return before.size() >= 2 && before.back() == '-' && letter(before[before.size() - 2]) &&
           !after.empty() && std::islower(static_cast<unsigned char>(after.front())) != 0;
}

void append_wrapped(TextRun& run, const TextRun& next) {
    const std::string_view after = trimmed_start(next.text);
    // A compound word's own hyphen stays ("Anfangs-" "und"); a hyphen that broke a word goes.
    if (edit::LineJoiner().join(run.text, after) != edit::LineJoin::Compound)
        run.text.resize(run.text.size() - edit::joining_hyphen_length(run.text));
    run.text += after;
    run.x0 = std::min(run.x0, next.x0);
    run.x1 = std::max(run.x1, next.x1);
    run.y0 = std::min(run.y0, next.y0);
    run.y1 = std::max(run.y1, next.y1);
}

}  // namespace

CellRuns cell_runs(const std::vector<TextRun>& runs) {
    CellRuns out;
    out.of.assign(runs.size(), 0);
    // Whether each joined run opens its line, and where the line after each line starts.
    std::vector<bool> opens_line;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (!out.runs.empty() && carries_on(runs[i - 1], runs[i]) &&
            out.runs.back().line == runs[i].line) {
            append_on_line(out.runs.back(), runs[i]);
            out.of[i] = out.runs.size() - 1;
            continue;
        }
        const bool first = i == 0 || runs[i - 1].line != runs[i].line || runs[i].line == 0;
        // The line's first run goes on the cell that ends the line above when nothing stands
        // before it; the cell then reads on along this line.
        if (first && runs[i].line != 0 && !out.runs.empty() && !opens_line.back() &&
            wraps_broken_word(out.runs.back(), runs[i])) {
            append_wrapped(out.runs.back(), runs[i]);
            out.runs.back().line = runs[i].line;
            out.of[i] = out.runs.size() - 1;
            continue;
        }
        out.runs.push_back(runs[i]);
        opens_line.push_back(first);
        out.of[i] = out.runs.size() - 1;
    }
    return out;
}

}  // namespace folionix::engine::office
