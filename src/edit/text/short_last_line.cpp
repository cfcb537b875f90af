#include "edit/text/short_last_line.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "edit/text/run_geometry.hpp"

namespace folionix::edit {
namespace {

// The run's baseline runs left to right across the page (the only lines whose ends are compared).
bool horizontal(const TextRun& run) {
    const geom::Matrix& m = run.ctm;
    const double x = run.text_matrix.a * m.a + run.text_matrix.b * m.c;
    const double y = run.text_matrix.a * m.b + run.text_matrix.b * m.d;
    const double length = std::hypot(x, y);
    return length > 1e-9 && std::abs(y / length) < 0.001 && x > 0;
}

// Where the line's letters end: a trailing space or a move after its last word is not room left.
double visible_end(const std::vector<TextRun>& runs, const std::vector<std::size_t>& line) {
    double end = -1e300;
    for (const std::size_t i : line)
        end = std::max(end, ink_end(runs[i]));
    return end;
}

// The width of the line's first word, from where its first run places each character; none where
// the places don't follow the text or the word may go on into the next run.
std::optional<double> first_word_width(const std::vector<TextRun>& runs,
                                       const std::vector<std::size_t>& line) {
    const TextRun& run = runs[line.front()];
    std::vector<char32_t> codes;
    for (std::size_t pos = 0; pos < run.text.size();) {
        const base::Utf8Step step = base::next_utf8(run.text, pos);
        if (!step.valid)
            return std::nullopt;
        codes.push_back(step.code_point);
        pos += step.length;
    }
    if (codes.empty() || codes.size() != run.char_origins.size())
        return std::nullopt;
    std::size_t first = 0;
    while (first < codes.size() && base::is_white_space(codes[first])) ++first;
    std::size_t end = first;
    while (end < codes.size() && !base::is_white_space(codes[end])) ++end;
    if (end == first)
        return std::nullopt;
    if (end == codes.size() && line.size() > 1) {
        // The run ends inside the word unless the next one starts a space further on.
        const TextRun& after = runs[line[1]];
        if (after.line_extent[0] - run.line_extent[2] < 0.12 * run.font_size)
            return std::nullopt;
    }
    const double word_end = end < codes.size() ? run.char_origins[end][0] : run.text_end[0];
    return word_end - run.char_origins[first][0];
}

bool ends_in_hyphen(const std::vector<TextRun>& runs, const std::vector<std::size_t>& line) {
    std::string text;
    for (const std::size_t i : line) text += runs[i].text;
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return text.ends_with("-") || text.ends_with("\u00AD") || text.ends_with("\u2010");
}

// Whether the line holds a gap between words (a single word too long to stretch is set flush left
// inside a justified paragraph).
bool several_words(const std::vector<TextRun>& runs, const std::vector<std::size_t>& line) {
    std::string text;
    for (const std::size_t i : line) {
        if (!text.empty() && text.back() != ' ' && text.back() != '\t')
            text.push_back(' ');
        text += runs[i].text;
    }
    const std::size_t first = text.find_first_not_of(" \t");
    const std::size_t last = text.find_last_not_of(" \t");
    return first != std::string::npos && text.find_first_of(" \t", first) < last;
}

// The mean advance of the spaces the line's runs place, where every run's places follow its text;
// none where the line places no space of its own (gaps written as moves).
std::optional<double> mean_space_advance(const std::vector<TextRun>& runs,
                                         const std::vector<std::size_t>& line) {
    double sum = 0;
    std::size_t count = 0;
    for (const std::size_t i : line) {
        const TextRun& run = runs[i];
        std::vector<char32_t> codes;
        for (std::size_t pos = 0; pos < run.text.size();) {
            const base::Utf8Step step = base::next_utf8(run.text, pos);
            if (!step.valid)
                return std::nullopt;
            codes.push_back(step.code_point);
            pos += step.length;
        }
        if (codes.size() != run.char_origins.size())
            return std::nullopt;
        for (std::size_t c = 0; c < codes.size(); ++c) {
            if (codes[c] != U' ')
                continue;
            const double next = c + 1 < codes.size() ? run.char_origins[c + 1][0] : run.text_end[0];
            sum += next - run.char_origins[c][0];
            ++count;
        }
    }
    if (count == 0)
        return std::nullopt;
    return sum / static_cast<double>(count);
}

// Whether the lines from `from` to the last were all set with one space between their words, as
// a ragged paragraph is: justified lines stretch their gaps, each line by its own measure, and
// their last line keeps the plain space. Lines of a ragged paragraph meeting one edge by chance
// (a word typed into one of them) say nothing of where the paragraph ends.
bool set_unstretched(const std::vector<TextRun>& runs,
                     const std::vector<std::vector<std::size_t>>& lines, std::size_t from) {
    const std::optional<double> last = mean_space_advance(runs, lines.back());
    if (!last)
        return false;
    // A stretched gap grows by more than this in all but lines that need next to no stretch.
    constexpr double kSameGap = 0.01;
    for (std::size_t i = from; i + 1 < lines.size(); ++i) {
        const std::optional<double> gap = mean_space_advance(runs, lines[i]);
        if (!gap || std::abs(*gap - *last) > kSameGap)
            return false;
    }
    return true;
}

}  // namespace

bool stopped_short(const std::vector<TextRun>& runs,
                   const std::vector<std::vector<std::size_t>>& lines,
                   const std::vector<std::size_t>& next) {
    if (lines.size() < 2 || next.empty())
        return false;
    const TextRun& first = runs[next.front()];
    const double size = first.font_size;
    if (!(size > 0) || first.fixed_pitch || !horizontal(first) ||
        !horizontal(runs[lines.back().front()]) || ends_in_hyphen(runs, lines.back()))
        return false;
    // The few lines above the short one tell the edge; a long paragraph is not measured again
    // line by line as each of its lines joins it.
    constexpr std::size_t kLinesMeasured = 8;
    const std::size_t from = lines.size() - 1 - std::min(lines.size() - 1, kLinesMeasured);
    double edge = -1e300;
    for (std::size_t i = from; i + 1 < lines.size(); ++i)
        edge = std::max(edge, visible_end(runs, lines[i]));
    // Justified lines end within a hair of each other; ragged ones that meet by chance rarely
    // come that close.
    const double tol = 0.5;
    for (std::size_t i = from; i + 1 < lines.size(); ++i) {
        if (edge - visible_end(runs, lines[i]) > tol)
            return false;
    }
    const double short_end = visible_end(runs, lines.back());
    // Lines that keep the short line's end have their edge moved (set beside a picture).
    if (std::abs(visible_end(runs, next) - short_end) <= tol)
        return false;
    const bool next_full = std::abs(visible_end(runs, next) - edge) <= tol;
    if (lines.size() - 1 - from + (next_full ? 1 : 0) < 2)
        return false;
    const double room = edge - short_end;
    const std::optional<double> word = first_word_width(runs, next);
    // A space is about a quarter of an em in the faces text is set in. Justifying stretches
    // every line but a paragraph's last to the edge: a line of several words stopping well short
    // of it is a last line, though the next word would not have fitted.
    const bool short_of_edge = (word && room > *word + 0.25 * size) ||
                               (room > 0.5 * size && several_words(runs, lines.back()));
    // Asked last, as it reads every gap of the lines measured.
    return short_of_edge && !set_unstretched(runs, lines, from);
}

namespace {

// Whether line `at` stops short of `edge` by more than half the measure, with room for the next
// line's first word and a space, both lines starting at one left edge.
bool far_short(const std::vector<TextRun>& runs, const std::vector<std::vector<std::size_t>>& lines,
               const std::vector<double>& starts, double edge, std::size_t at) {
    if (at + 1 >= lines.size() || lines[at].empty() || lines[at + 1].empty())
        return false;
    const std::vector<std::size_t>& line = lines[at];
    const std::vector<std::size_t>& next = lines[at + 1];
    const TextRun& first = runs[next.front()];
    const double size = first.font_size;
    if (!(size > 0) || first.fixed_pitch || runs[line.front()].fixed_pitch || !horizontal(first) ||
        !horizontal(runs[line.front()]) || ends_in_hyphen(runs, line))
        return false;
    if (!(std::abs(starts[at] - starts[at + 1]) < std::max(1.0, 0.3 * size)))
        return false;
    const std::optional<double> word = first_word_width(runs, next);
    const double room = edge - visible_end(runs, line);
    // A space is about a quarter of an em in the faces text is set in.
    return word && room > *word + 0.25 * size && room > 0.5 * (edge - starts[at + 1]);
}

}  // namespace

bool broken_on_purpose(const std::vector<TextRun>& runs,
                       const std::vector<std::vector<std::size_t>>& lines,
                       const std::vector<double>& starts, double edge, std::size_t at) {
    // One short line inside ragged text may be the typesetter's choice, or an edit's; a run
    // of them is not wrapping.
    return far_short(runs, lines, starts, edge, at) &&
           ((at > 0 && far_short(runs, lines, starts, edge, at - 1)) ||
            far_short(runs, lines, starts, edge, at + 1));
}

}  // namespace folionix::edit
