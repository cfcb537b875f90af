#include "engine/office/paragraphs.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "edit/text/group_text_runs.hpp"
#include "edit/text/line_join.hpp"
#include "edit/text/list_marker.hpp"

namespace folionix::engine::office {

namespace {

struct Line {
    std::vector<const TextRun*> runs;  // left to right
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double size = 0;  // its largest
    std::uint8_t heading = 0;
    const void* band = nullptr;  // the band it was cut from
};

bool upright(const TextRun& run) {
    return run.angle == 0 && std::isfinite(run.y0) && std::isfinite(run.y1) &&
           std::isfinite(run.x0) && std::isfinite(run.x1) && run.font_size > 0;
}

// Pieces of text at one height of the page, whatever column they are in.
struct Band {
    std::vector<const TextRun*> runs;
    double y0 = 0, y1 = 0;
};

// Whether the run shares at least two fifths of the lower one's height with the band: a raised
// footnote mark still counts as on its line.
bool in_band(const Band& band, const TextRun& run) {
    const double shared = std::min(band.y1, run.y1) - std::max(band.y0, run.y0);
    const double lower = std::min(band.y1 - band.y0, run.y1 - run.y0);
    return shared > 0 && shared >= 0.4 * lower;
}

// A band's runs from left to right, cut into lines where a gap is wide enough to part columns.
void split_band(Band& band, std::vector<Line>& lines) {
    std::stable_sort(band.runs.begin(), band.runs.end(),
                     [](const TextRun* a, const TextRun* b) { return a->x0 < b->x0; });
    for (const TextRun* run : band.runs) {
        Line* last = lines.empty() ? nullptr : &lines.back();
        const bool same = last != nullptr && !last->runs.empty() && last->band == &band &&
                          run->x0 - last->x1 < 1.5 * std::max(last->size, run->font_size);
        if (!same) {
            lines.push_back(
                Line{{run}, run->x0, run->y0, run->x1, run->y1, run->font_size, 0, &band});
            continue;
        }
        last->runs.push_back(run);
        last->x1 = std::max(last->x1, run->x1);
        last->y0 = std::min(last->y0, run->y0);
        last->y1 = std::max(last->y1, run->y1);
        last->size = std::max(last->size, run->font_size);
    }
}

// A line set wholly in a fixed-pitch face: a line of a code listing, whose line ends are the
// program's own.
bool fixed_pitch(const Line& line) {
    return std::ranges::all_of(line.runs, [](const TextRun* run) { return run->typeface == "Courier New"; });
}

// Lines of a paragraph stand at most this many type sizes apart (between their boxes).
constexpr double kLineGap = 0.5;

// The width of the first word of the line, taken from its first run as a share of its letters.
double first_word_width(const Line& line) {
    const TextRun& run = *line.runs.front();
    const std::string_view text = run.text;
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return 0;
    const std::size_t end = std::min(text.find(' ', start), text.size());
    return (run.x1 - run.x0) * static_cast<double>(end) / static_cast<double>(text.size());
}

// Whether `last` may have wrapped on to `next`: the first word of `next` would not have fitted
// after it, as far right as `next` reaches (a short line above, a heading or a label, does not
// wrap on to a long one).
bool wraps_onto(const Line& last, const Line& next, double size) {
    return last.x1 + first_word_width(next) + size >= next.x1;
}

// Whether `next` continues the paragraph whose last line is `last`: the same kind of text, set
// in about the same size, starting near the paragraph's left edge, just below. Where the page
// sets its lines further apart than kLineGap, at most `widest_gap` type sizes below a line that
// wraps onto it (a short line above, a heading or a label, starts nothing further down).
// Lines of code stay lines: flowed as one paragraph, a reader wraps them mid-statement.
bool follows(const Line& last, double left, const Line& next, double widest_gap = kLineGap) {
    if (next.heading != last.heading || (fixed_pitch(last) && fixed_pitch(next)))
        return false;
    const double size = std::max(last.size, next.size);
    if (std::abs(last.size - next.size) > 0.15 * size)
        return false;
    const double drop = last.y0 - next.y1;
    const double widest = drop > kLineGap * size && wraps_onto(last, next, size) ? widest_gap : kLineGap;
    if (drop < -0.3 * size || drop > widest * size)
        return false;
    return std::abs(next.x0 - left) <= 2.5 * size && next.x0 < last.x1;
}

// The gap, in type sizes, that the lines of the page's body paragraphs stand apart by when the
// page sets them further apart than kLineGap (a web page at a line height of 1.5 or 2): the gap
// most body lines leave below a line that wraps onto them, where hardly any stand within
// kLineGap and wider gaps part some lines of that size (its paragraphs). kLineGap on other
// pages, whose gaps a little wider than their lines' are those between paragraphs.
double page_line_gap(const std::vector<Line>& lines, const std::vector<bool>& level) {
    // Gaps this close (in type sizes) are one: a browser puts its lines on whole pixels, so the
    // gaps of one paragraph differ by up to one.
    constexpr double kStep = 0.1;
    constexpr double kWidest = 1.05;     // double-spaced lines, and no further
    constexpr double kParagraphs = 0.3;  // a paragraph's gap is at least this much wider
    constexpr std::size_t kFewest = 3;   // lines that make a gap the page's
    constexpr std::size_t kCloseShare = 10;  // one close gap in this many makes the page's close
    std::vector<double> wrapped;  // in type sizes, below lines that wrap onto the next
    std::vector<double> all;      // below any body line over another
    std::size_t close = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const Line& last = lines[i - 1];
        const Line& next = lines[i];
        const double size = std::max(last.size, next.size);
        if (!level[i] || !level[i - 1] || last.heading != 0 || next.heading != 0 ||
            std::abs(last.size - next.size) > 0.05 * size ||
            std::abs(next.x0 - last.x0) > 2.5 * size || !(next.x0 < last.x1))
            continue;
        const double gap = (last.y0 - next.y1) / size;
        if (gap >= -0.3 && gap <= kLineGap) {
            ++close;
        } else if (gap > kLineGap && gap <= 3) {
            all.push_back(gap);
            if (wraps_onto(last, next, size)) wrapped.push_back(gap);
        }
    }
    std::ranges::sort(wrapped);
    std::size_t best = 0, best_count = 0;
    for (std::size_t i = 0, j = 0; i < wrapped.size() && wrapped[i] <= kWidest; i = j) {
        while (j < wrapped.size() && wrapped[j] - wrapped[i] <= kStep) ++j;
        if (j - i > best_count) {
            best = i;
            best_count = j - i;
        }
    }
    if (best_count < kFewest || close * kCloseShare >= best_count) return kLineGap;
    const double widest = wrapped[best + best_count - 1];
    const bool parted = std::ranges::any_of(all, [&](double g) { return g >= widest + kParagraphs; });
    return parted ? widest + kStep / 2 : kLineGap;
}

bool blank_at_end(const std::string& text) {
    return !text.empty() && (text.back() == ' ' || text.back() == '\t');
}
bool blank_at_start(const std::string& text) {
    return !text.empty() && (text.front() == ' ' || text.front() == '\t');
}

// A space goes between two pieces that neither spells one, unless a line ends in a hyphen.
bool needs_space(const TextRun& before, const TextRun& after, bool new_line) {
    if (blank_at_end(before.text) || blank_at_start(after.text))
        return false;
    // Lines of Chinese or Japanese text join with nothing between, as their words do.
    if (new_line)
        return (before.text.empty() || before.text.back() != '-') &&
               !edit::joins_cjk(before.text, after.text);
    return after.x0 - before.x1 > 0.15 * std::max(before.font_size, after.font_size);
}

// A line that ends in a hyphen after a letter, followed by one that starts in a small letter,
// breaks one word: "exam-" and "ple" are read as "example".
bool breaks_word(const TextRun& before, const TextRun& after) {
    const std::string& a = before.text;
    const std::string& b = after.text;
    const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    return a.size() >= 2 && a.back() == '-' && letter(a[a.size() - 2]) && !b.empty() &&
           std::islower(static_cast<unsigned char>(b.front())) != 0;
}

// Whether `next` carries on a centred paragraph (a stanza, a block set centred), whose lines of
// many lengths share their middle, not their left edge: the same kind of text in one size, just
// below `last` (within the page's gap between the lines of a paragraph), centred on its middle.
// Both stand in from the page's widest line (`widest`, in points), as centred lines do: a line
// centred over a column's full lines is a title over a paragraph, not its first line.
bool centred_under(const Line& last, const Line& next, double line_gap, double widest) {
    if (next.heading != last.heading || (fixed_pitch(last) && fixed_pitch(next)))
        return false;
    const double size = std::max(last.size, next.size);
    if (std::abs(last.size - next.size) > 0.05 * size)
        return false;
    const double drop = last.y0 - next.y1;
    if (drop < -0.3 * size || drop > std::max(kLineGap, line_gap) * size)
        return false;
    constexpr double kSetIn = 0.9;  // the longer line's width against the widest, at most
    if (std::max(last.x1 - last.x0, next.x1 - next.x0) > kSetIn * widest)
        return false;
    const double middle = (last.x0 + last.x1) / 2, next_middle = (next.x0 + next.x1) / 2;
    return std::abs(middle - next_middle) <= std::max(1.0, 0.25 * size);
}

// Whether `next` carries on a paragraph that hangs after a label (a caption's "Figure 1.10:",
// a term), whose lines stand under the text after the label: the line above breaks a word that
// `next`, just below it in the same size and starting within it, ends.
bool ends_broken_word(const Line& last, double left, const Line& next) {
    const double size = std::max(last.size, next.size);
    if (next.heading != last.heading || std::abs(last.size - next.size) > 0.15 * size)
        return false;
    const double drop = last.y0 - next.y1;
    if (drop < -0.3 * size || drop > 0.5 * size || next.x0 < left || next.x0 >= last.x1)
        return false;
    return breaks_word(*last.runs.back(), *next.runs.front());
}

// Whether the hyphen ending `before` is a compound word's own ("mixed-" "mode"): what its
// neighbours tell, else how the document spells the word elsewhere, else the dictionary of the
// language of the paragraph's text so far.
bool compound_hyphen(const std::vector<Span>& spans, const TextRun& next, const WrittenWords* written) {
    const std::string& before = spans.back().run->text;
    if (written != nullptr && !edit::line_end_hyphen_by_its_neighbours(before, next.text))
        if (const std::optional<bool> kept = written->keeps_line_end_hyphen(before, next.text))
            return *kept;
    // The paragraph's beginning tells its language; the last run holds the word's first half.
    constexpr std::size_t kBeginning = 2000;
    std::string text;
    for (std::size_t k = 0; k + 1 < spans.size() && text.size() < kBeginning; ++k)
        text += spans[k].run->text + " ";
    text += spans.back().run->text;
    return edit::LineJoiner().join(text, next.text) == edit::LineJoin::Compound;
}

// The first run of a new line of the paragraph: the space, or the joined broken word.
void add_line_start(std::vector<Span>& spans, const TextRun* run, const WrittenWords* written) {
    if (spans.empty()) {
        spans.push_back(Span{run, false});
        return;
    }
    Span& last = spans.back();
    last.broken_word = breaks_word(*last.run, *run) && !compound_hyphen(spans, *run, written);
    spans.push_back(Span{run, !last.broken_word && needs_space(*last.run, *run, true)});
}

void mark_headings(std::vector<Line>& lines, double body) {
    // A line is a heading as a whole: a bold word inside a sentence does not make one.
    for (Line& line : lines) {
        TextRun whole;
        whole.bold = true;
        for (const TextRun* run : line.runs) {
            whole.text += run->text;
            whole.font_size = std::max(whole.font_size, run->font_size);
            whole.bold = whole.bold && run->bold;
        }
        line.heading = heading_level(whole, body);
    }
}

std::string text_of(const Line& line) {
    std::string text;
    for (const TextRun* run : line.runs)
        text += run->text;
    return text;
}

// A list item's paragraph: where its marker stands, where the text after the marker starts
// (when known) and, once it has wrapped, where its wrapped lines hang.
struct Item {
    double marker = 0;
    std::optional<double> hang;
    std::optional<double> text;

    // Where the item's further lines stand: its hang, or before it has wrapped, its text.
    std::optional<double> indent() const { return hang ? hang : text; }
};

// Where the text after the list marker that `line` opens with starts, when the text
// extraction tells.
std::optional<double> text_after_marker(const Line& line) {
    for (const TextRun* run : line.runs) {
        if (run->item_text)
            return run->item_text;
    }
    return std::nullopt;
}

// Whether `line` stands where the open list item's further lines do (at its hang, or before it
// has wrapped, where its text starts after the marker).
bool at_item_indent(const std::optional<Item>& item, const Line& line) {
    const std::optional<double> indent = item ? item->indent() : std::nullopt;
    return indent && std::abs(line.x0 - *indent) <= std::max(1.0, 0.3 * line.size);
}

// Whether line `i`, below a list item, goes on with the item's text: at the item's hang, or for
// its second line hanging after the marker or flush with it. Body text set out of the list (left
// of the marker, or back at the marker once the item hangs) ends the item, and so does the
// indented first line of a paragraph: a full line whose next line starts left of the marker
// (an item's short last line may stand there too).
bool continues_item(const Item& item, const std::vector<Line>& lines, std::size_t i) {
    const Line& next = lines[i];
    const double tolerance = std::max(1.0, 0.3 * next.size);
    if (item.hang)
        return std::abs(next.x0 - *item.hang) <= tolerance;
    if (std::abs(next.x0 - item.marker) <= 0.1 * next.size)
        return true;
    if (next.x0 <= item.marker + tolerance)
        return false;
    if (i + 1 >= lines.size() || !follows(next, next.x0, lines[i + 1]))
        return true;
    const Line& after = lines[i + 1];
    return after.x0 > item.marker - 0.1 * next.size || next.x1 < after.x1 - tolerance;
}

// The leftmost start among the lines running on from line `from` in its column, upwards
// (`step` -1) or downwards (+1) through the reading order: each line just above or below the
// last and sharing some of its width.
double column_left(const std::vector<Line>& lines, std::size_t from, int step) {
    double left = lines[from].x0;
    std::size_t at = from;
    for (std::size_t n = 0; n < kOpenLines; ++n) {
        if ((step < 0 && at == 0) || (step > 0 && at + 1 >= lines.size()))
            break;
        const std::size_t next = step < 0 ? at - 1 : at + 1;
        const Line& upper = step < 0 ? lines[next] : lines[at];
        const Line& lower = step < 0 ? lines[at] : lines[next];
        const double size = std::max(upper.size, lower.size);
        const double drop = upper.y0 - lower.y1;
        const bool beside = std::min(upper.x1, lower.x1) > std::max(upper.x0, lower.x0);
        if (drop < -0.5 * size || drop > 1.5 * size || !beside)
            break;
        left = std::min(left, lines[next].x0);
        at = next;
    }
    return left;
}

bool ends_sentence(const Line& line) {
    std::string text = text_of(line);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    return !text.empty() && std::string_view(".!?;:").find(text.back()) != std::string_view::npos;
}

// Whether the line opens a figure's or a table's caption, which no paragraph's text runs on into.
bool opens_caption(const Line& line) {
    const std::string text = text_of(line);
    return office::opens_caption(std::string_view(text));
}

// Whether `next`, just below the paragraph whose last line is `last`, opens a paragraph of its
// own: set in from the paragraph's left edge by a first-line indent, after a line that ends a
// sentence or stops short of the paragraph's right edge. Without a space between paragraphs the
// indent is all that parts them.
bool opens_indented(const Line& last, double left, double right, const Line& next) {
    const double size = std::max(last.size, next.size);
    const double indent = next.x0 - left;
    if (indent < 0.8 * size || indent > 4 * size)
        return false;
    return ends_sentence(last) || last.x1 < right - size;
}

// An open paragraph that is a list item, as `runs_on_in_next_column` judges it.
struct OpenItem {
    const Item& item;
    std::size_t first = 0;  // its first line
    double right = 0;       // the right end of its lines
};

// Whether line `i`, higher up in the next column, carries on the list item that ended the
// column before: the item's last line (the one before) ends no sentence, and the line stands
// as far in from its column's left edge as the item's wrapped lines stand in theirs, or for an
// item of one line, its text after the marker.
bool runs_on_in_next_column(const std::vector<Line>& lines, std::size_t i, const OpenItem& open) {
    const Line& last = lines[i - 1];
    const Line& next = lines[i];
    const double size = std::max(last.size, next.size);
    const double tolerance = std::max(1.0, 0.3 * size);
    const std::optional<double> item_indent = open.item.indent();
    if (!item_indent || next.heading != last.heading ||
        std::abs(last.size - next.size) > 0.15 * size || ends_sentence(last))
        return false;
    if (!(next.y1 > last.y1 + size) || next.x0 < open.right - tolerance)
        return false;
    const double indent = *item_indent - column_left(lines, open.first, -1);
    const double here = next.x0 - column_left(lines, i, 1);
    return indent >= tolerance && std::abs(here - indent) <= tolerance;
}

// Whether line `i`, higher up in the next column, carries on the paragraph whose last line (the
// one before) closed the column before at its foot: that line runs to the paragraph's right
// edge and ends no sentence, and line `i` stands flush with its column's left edge, where a new
// paragraph would be indented or open with a list mark.
bool runs_on_flush_in_next_column(const std::vector<Line>& lines, std::size_t i, double right) {
    const Line& last = lines[i - 1];
    const Line& next = lines[i];
    const double size = std::max(last.size, next.size);
    const double tolerance = std::max(1.0, 0.3 * size);
    // One paragraph keeps one size: a caption a size smaller at the top of the next column is
    // none of it.
    if (next.heading != last.heading || std::abs(last.size - next.size) > 0.05 * size ||
        ends_sentence(last) || opens_caption(next))
        return false;
    if (!(next.y1 > last.y1 + size) || next.x0 < right - tolerance || last.x1 < right - 2 * size)
        return false;
    // A line alone there (a caption under a figure at the column's top) shows no column edge.
    if (i + 1 >= lines.size() || !follows(next, next.x0, lines[i + 1]))
        return false;
    return std::abs(next.x0 - column_left(lines, i, 1)) <= tolerance;
}

// The paragraph, among the last few, that line `i` carries on after a figure or its caption
// set in between: one whose last line breaks a word that line `i`, lower down in the same
// column, ends. A figure floats amid a paragraph; a broken word tells the paragraph goes on.
std::optional<std::size_t> resumed_paragraph(const std::vector<Line>& lines, std::size_t i,
                                             const std::vector<std::size_t>& last_lines,
                                             const std::vector<double>& lefts) {
    const Line& next = lines[i];
    constexpr std::size_t kLookBack = 3;
    const std::size_t from = last_lines.size() > kLookBack ? last_lines.size() - kLookBack : 0;
    for (std::size_t p = last_lines.size(); p-- > from;) {
        const Line& last = lines[last_lines[p]];
        const double size = std::max(last.size, next.size);
        if (last.heading != 0 || next.heading != 0 || std::abs(last.size - next.size) > 0.15 * size)
            continue;
        // Lower down by more than a line: something stands between.
        if (breaks_word(*last.runs.back(), *next.runs.front()) && last.y0 - next.y1 > 2 * size &&
            std::abs(next.x0 - lefts[p]) <= 2.5 * size)
            return p;
    }
    return std::nullopt;
}

// Runs that carry the text extraction's reading order: its lines are taken as they come, and
// a line joins the paragraph before it when it follows it in its column. The extraction has
// already put the word spaces into the runs' text, so only line ends add one.
std::vector<Paragraph> ordered_paragraphs(const std::vector<const TextRun*>& runs, double body,
                                          const WrittenWords* written) {
    std::vector<Line> lines;
    std::vector<bool> level;  // per line: upright text, which may join its neighbours
    for (const TextRun* run : runs) {
        if (!lines.empty() && level.back() && upright(*run) &&
            lines.back().runs.back()->line == run->line) {
            Line& last = lines.back();
            last.runs.push_back(run);
            last.x0 = std::min(last.x0, run->x0);
            last.x1 = std::max(last.x1, run->x1);
            last.y0 = std::min(last.y0, run->y0);
            last.y1 = std::max(last.y1, run->y1);
            last.size = std::max(last.size, run->font_size);
            continue;
        }
        lines.push_back(Line{{run}, run->x0, run->y0, run->x1, run->y1, run->font_size, 0, nullptr});
        level.push_back(upright(*run));
    }
    mark_headings(lines, body);
    const double line_gap = page_line_gap(lines, level);
    double widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.x1 - line.x0);
    std::vector<Paragraph> out;
    double left = 0;
    double right = 0;
    std::size_t first = 0;
    std::optional<Item> item;  // the open paragraph's, when it is a list item
    std::size_t open = 0;      // the paragraph lines join
    std::vector<std::size_t> last_lines;  // per paragraph: its last line and its left edge
    std::vector<double> lefts;
    std::optional<double> list_hang;  // where the last wrapped item's lines stood from its marker
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        // A list item's first line starts a paragraph of its own.
        const bool may_join =
            i > 0 && level[i] && level[i - 1] && !edit::opens_list_item(text_of(line));
        const bool centred = may_join && !item && centred_under(lines[i - 1], line, line_gap, widest);
        bool joins = may_join &&
                     (follows(lines[i - 1], left, line, line_gap) || centred ||
                      (!item && ends_broken_word(lines[i - 1], left, line))) &&
                     (!item || continues_item(*item, lines, i)) &&
                     (centred || at_item_indent(item, line) ||
                      !opens_indented(lines[i - 1], left, right, line));
        const bool next_column = may_join && !joins && item &&
                                 runs_on_in_next_column(lines, i, OpenItem{*item, first, right});
        // An item whose lines stand flush with its marker, as the list's items before it on
        // the page did, goes on in the next column at the column's edge like body text.
        const double tolerance = std::max(1.0, 0.3 * line.size);
        const auto flush = [&](double offset) { return std::abs(offset) <= tolerance; };
        const bool flush_item =
            item && (item->hang ? flush(*item->hang - item->marker) : list_hang && flush(*list_hang));
        const bool flush_next_column = may_join && !joins && !next_column && (!item || flush_item) &&
                                       runs_on_flush_in_next_column(lines, i, right);
        if (next_column) {
            // The item goes on in the next column: its marker and hang move there with it.
            item->marker += line.x0 - *item->indent();
            item->hang = line.x0;
            left = item->marker;
            joins = true;
        } else if (flush_next_column) {
            if (item) item->marker = item->hang.emplace(line.x0);
            left = line.x0;
            joins = true;
        } else if (joins && item && !item->hang) {
            item->hang = line.x0;
            list_hang = line.x0 - item->marker;
        }
        std::optional<std::size_t> resumed;
        if (may_join && !joins && !item)
            resumed = resumed_paragraph(lines, i, last_lines, lefts);
        if (resumed) {
            open = *resumed;
            left = lefts[open];
            joins = true;
        }
        if (!joins) {
            out.push_back(Paragraph{{}, line.heading});
            open = out.size() - 1;
            last_lines.push_back(i);
            lefts.push_back(line.x0);
            left = line.x0;
            right = line.x1;
            first = i;
            item = edit::opens_list_item(text_of(line))
                       ? std::optional{Item{line.x0, {}, text_after_marker(line)}}
                       : std::nullopt;
        }
        left = std::min(left, line.x0);
        right = std::max(right, line.x1);
        last_lines[open] = i;
        lefts[open] = left;
        for (std::size_t k = 0; k < line.runs.size(); ++k) {
            if (joins && k == 0)
                add_line_start(out[open].spans, line.runs[k], written);
            else
                out[open].spans.push_back(Span{line.runs[k], false});
        }
    }
    return out;
}

// The spans of a paragraph's first line, or with `last` its last: those of its first (last) span's
// line.
std::pair<std::size_t, std::size_t> line_spans(const std::vector<Span>& spans, bool last) {
    const std::uint32_t line = (last ? spans.back() : spans.front()).run->line;
    std::size_t from = 0, to = spans.size();
    if (last) {
        from = to;
        while (from > 0 && spans[from - 1].run->line == line) --from;
    } else {
        to = 0;
        while (to < spans.size() && spans[to].run->line == line) ++to;
    }
    return {from, to};
}

}  // namespace

bool opens_caption(std::string_view text) {
    for (const std::string_view label : {"Figure ", "Fig. ", "Table ", "Abbildung ", "Tabelle "}) {
        if (!text.starts_with(label)) continue;
        std::size_t at = label.size();
        const std::size_t digits = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        if (at > digits && at < text.size() &&
            std::string_view(".:").find(text[at]) != std::string_view::npos)
            return true;
    }
    return false;
}

bool goes_on_over_page(const std::vector<Span>& before, const std::vector<Span>& after) {
    if (before.empty() || after.empty())
        return false;
    const auto numbered = [](const Span& span) { return span.run->line != 0 && upright(*span.run); };
    if (!std::all_of(before.begin(), before.end(), numbered) ||
        !std::all_of(after.begin(), after.end(), numbered))
        return false;
    const TextRun& last = *before.back().run;
    const TextRun& first = *after.front().run;
    const double size = std::max(last.font_size, first.font_size);
    if (std::abs(last.font_size - first.font_size) > 0.05 * size)
        return false;
    std::string opening;
    const auto [first_from, first_to] = line_spans(after, false);
    for (std::size_t k = first_from; k < first_to; ++k)
        opening += after[k].run->text;
    if (edit::opens_list_item(opening))
        return false;
    const auto start = opening.find_first_not_of(" \t");
    if (start != std::string::npos && std::islower(static_cast<unsigned char>(opening[start])) != 0)
        return true;
    // The cut paragraph's last line runs to its right edge and ends no sentence.
    Line end;
    const auto [last_from, last_to] = line_spans(before, true);
    for (std::size_t k = last_from; k < last_to; ++k)
        end.runs.push_back(before[k].run);
    double right = 0;
    for (const Span& span : before)
        right = std::max(right, span.run->x1);
    if (ends_sentence(end) || last.x1 < right - 2 * size)
        return false;
    // The next page's first line stands where its further lines do; a paragraph of one line
    // there gives no such edge.
    double further = std::numeric_limits<double>::infinity();
    for (std::size_t k = first_to; k < after.size(); ++k)
        if (k == first_to || after[k].run->line != after[k - 1].run->line)
            further = std::min(further, after[k].run->x0);
    return std::isfinite(further) && std::abs(first.x0 - further) <= std::max(1.0, 0.3 * size);
}

void join_over_page(std::vector<Span>& before, const std::vector<Span>& after,
                    const WrittenWords* written) {
    if (after.empty())
        return;
    add_line_start(before, after.front().run, written);
    // The next page's first run keeps what it knew of its own line's end: a word broken there.
    before.back().broken_word = after.front().broken_word;
    before.insert(before.end(), after.begin() + 1, after.end());
}

std::vector<Paragraph> page_paragraphs(const std::vector<const TextRun*>& runs, double body,
                                       const WrittenWords* written) {
    if (!runs.empty() && std::all_of(runs.begin(), runs.end(),
                                     [](const TextRun* run) { return run->line != 0; }))
        return ordered_paragraphs(runs, body, written);
    std::vector<Band> bands;
    std::vector<std::vector<Span>> alone;
    for (const TextRun* run : runs) {
        if (!upright(*run)) {
            alone.push_back({Span{run, false}});
            continue;
        }
        Band* found = nullptr;
        const std::size_t from = bands.size() > kOpenLines ? bands.size() - kOpenLines : 0;
        for (std::size_t i = bands.size(); i-- > from;) {
            if (in_band(bands[i], *run)) {
                found = &bands[i];
                break;
            }
        }
        if (found == nullptr) {
            bands.push_back(Band{{run}, run->y0, run->y1});
            continue;
        }
        found->runs.push_back(run);
        found->y0 = std::min(found->y0, run->y0);
        found->y1 = std::max(found->y1, run->y1);
    }
    std::vector<Line> lines;
    for (Band& band : bands)
        split_band(band, lines);
    mark_headings(lines, body);
    // Bands were started from the top down, and each band's lines run from left to right.
    struct Open {
        std::vector<const Line*> lines;
        double left = 0;
    };
    std::vector<Open> paragraphs;
    for (const Line& line : lines) {
        Open* found = nullptr;
        const std::size_t from =
            paragraphs.size() > kOpenLines ? paragraphs.size() - kOpenLines : 0;
        for (std::size_t i = paragraphs.size(); i-- > from;) {
            if (follows(*paragraphs[i].lines.back(), paragraphs[i].left, line)) {
                found = &paragraphs[i];
                break;
            }
        }
        if (found == nullptr) {
            paragraphs.push_back(Open{{&line}, line.x0});
            continue;
        }
        found->lines.push_back(&line);
        found->left = std::min(found->left, line.x0);
    }
    std::vector<Paragraph> out;
    for (const Open& paragraph : paragraphs) {
        std::vector<Span> spans;
        for (const Line* line : paragraph.lines) {
            for (std::size_t k = 0; k < line->runs.size(); ++k) {
                const TextRun* run = line->runs[k];
                if (k == 0)
                    add_line_start(spans, run, written);
                else
                    spans.push_back(Span{run, needs_space(*spans.back().run, *run, false)});
            }
        }
        out.push_back(Paragraph{std::move(spans), paragraph.lines.front()->heading});
    }
    for (std::vector<Span>& single : alone) {
        const std::uint8_t heading = heading_level(*single.front().run, body);
        out.push_back(Paragraph{std::move(single), heading});
    }
    return out;
}

}  // namespace folionix::engine::office
