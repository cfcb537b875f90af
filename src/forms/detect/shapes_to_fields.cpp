/*
 * Turns the words, boxes and lines of one page into named field proposals. Words that are
 * underscore runs become text fields themselves; the others serve as labels and block proposals
 * drawn over them. The candidates are offered kind by kind, and one that overlaps an accepted
 * field is dropped, so the order of the offers decides which kind wins a place. Each offer works
 * out its label at once, but unique names are given only after sorting, so the counters in them
 * follow reading order. With y up, "above" means a larger y.
 */
#include "forms/detect/shapes_to_fields.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include <fmt/format.h>

namespace folionix::forms {

namespace {

using Rect = std::array<double, 4>;

// Counted in code points, not bytes; a counter added by unique_name comes on top of it.
constexpr std::size_t kMaxNameChars = 40;
// How far label words may lie from their field, and the widest gap inside one label.
constexpr double kCheckLabelReach = 200;
constexpr double kTextLabelReach = 250;
// Measured from the edge of one word to the edge of the next, so a long label may still span far
// more than this.
constexpr double kWordGap = 24;
constexpr double kAboveReach = 24;
constexpr double kAboveRowTolerance = 3;
// Proposals whose centres lie within this of a row's first one are read as one row.
constexpr double kRowTolerance = 8;

double width(const Rect& r) {
    return r[2] - r[0];
}
double height(const Rect& r) {
    return r[3] - r[1];
}
double centre_y(const Rect& r) {
    return (r[1] + r[3]) / 2;
}

// IEEE total order of doubles, so that sorting is defined for every value, NaN included.
std::int64_t total_order_key(double value) {
    // For negative values the XOR flips every bit but the sign, so larger magnitudes sort lower.
    // -0.0 becomes -1 and +0.0 stays 0, which puts -0.0 just before +0.0.
    const auto bits = std::bit_cast<std::int64_t>(value);
    return bits < 0 ? bits ^ std::numeric_limits<std::int64_t>::max() : bits;
}
// The sorts here use this instead of a plain less-than, which gives no valid ordering once a NaN
// is among the values.
bool total_less(double a, double b) {
    return total_order_key(a) < total_order_key(b);
}

// Also true for empty text, since there is no character to fail the test; is_underscore_run
// excludes that case by its length check.
bool only_underscores(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '_'; });
}
// One or two underscores are not a run: such a word stays among the label words, where
// label_before stops at it.
bool is_underscore_run(std::string_view text) {
    return text.size() >= 3 && only_underscores(text);
}

std::string join(const std::vector<const PageWord*>& words) {
    std::string out;
    for (const PageWord* word : words) {
        if (!out.empty())
            out.push_back(' ');
        out += word->text;
    }
    return out;
}

void sort_by_left(std::vector<const PageWord*>& words) {
    std::stable_sort(words.begin(), words.end(), [](const PageWord* a, const PageWord* b) {
        return total_less(a->box[0], b->box[0]);
    });
}

// Reads the label to the right of a check box: level words are sorted by left edge and taken until
// a gap is too wide. A word may start up to one unit inside the box's right edge and still count
// as beside it.
std::string check_box_label(std::span<const PageWord> words, const Rect& rect, double cy,
                            double tolerance) {
    std::vector<const PageWord*> beside;
    for (const PageWord& word : words) {
        const bool level = std::abs(centre_y(word.box) - cy) < tolerance;
        if (level && word.box[0] >= rect[2] - 1 && word.box[0] - rect[2] < kCheckLabelReach)
            beside.push_back(&word);
    }
    sort_by_left(beside);
    std::vector<const PageWord*> taken;
    // Starting at the box's own edge makes the first word obey kWordGap too. With the edge at 100,
    // a word starting at 124 is taken and one at 125 ends the label.
    double right = rect[2];
    for (const PageWord* word : beside) {
        if (word->box[0] > right + kWordGap)
            break;
        taken.push_back(word);
        right = word->box[2];
    }
    return label_to_field_name(join(taken));
}

// Reads the label to the left of a field, walking from the nearest word outwards. The nearest word
// may lie anywhere within kTextLabelReach; kWordGap applies only between words already in the
// label and the next one.
std::string label_before(std::span<const PageWord> words, const Rect& rect, double cy,
                         double tolerance) {
    std::vector<const PageWord*> before;
    for (const PageWord& word : words) {
        const bool level = std::abs(centre_y(word.box) - cy) < tolerance;
        if (level && word.box[2] <= rect[0] + 1 && rect[0] - word.box[2] < kTextLabelReach)
            before.push_back(&word);
    }
    sort_by_left(before);
    std::vector<const PageWord*> taken;
    for (auto it = before.rbegin(); it != before.rend(); ++it) {
        const PageWord* word = *it;
        // A blank or a row of underscores is another field's place: the label ends there.
        if (word->text.empty() || only_underscores(word->text))
            break;
        // The last word taken is the one to the right of this one, so the gap runs from this
        // word's right edge to that word's left edge.
        if (!taken.empty() && taken.back()->box[0] - word->box[2] > kWordGap)
            break;
        taken.push_back(word);
    }
    // The words were gathered nearest first; reversing restores left-to-right order before they
    // are joined.
    std::reverse(taken.begin(), taken.end());
    return label_to_field_name(join(taken));
}

// Reads the row of words directly above a field. Words must begin within kAboveReach of its top
// edge and share some of its width, with four units of leeway on the left; of several rows only
// the lowest, which is nearest to the field, gives the label.
std::string label_above(std::span<const PageWord> words, const Rect& rect) {
    std::vector<const PageWord*> above;
    for (const PageWord& word : words) {
        if (word.box[1] >= rect[3] - 1 && word.box[1] - rect[3] < kAboveReach &&
            word.box[0] < rect[2] && word.box[2] > rect[0] - 4)
            above.push_back(&word);
    }
    if (above.empty())
        return {};
    double lowest = centre_y(above.front()->box);
    for (const PageWord* word : above) {
        if (total_less(centre_y(word->box), lowest))
            lowest = centre_y(word->box);
    }
    // With centres at 112, 113 and 124 the lowest is 112, so the first two stay and the third
    // goes. The negated test also removes a word whose centre is NaN, as comparing NaN is false.
    std::erase_if(above, [&](const PageWord* word) {
        return !(std::abs(centre_y(word->box) - lowest) < kAboveRowTolerance);
    });
    sort_by_left(above);
    return label_to_field_name(join(above));
}

// The shapes and words of one call, and the proposals accepted so far.
struct Proposals {
    // A view, not a copy: the vector behind it must stay alive and unchanged while proposals are
    // made.
    std::span<const PageWord> label_words;
    const std::vector<Rect>& widgets;
    std::vector<DetectedField> accepted;

    // Underscore runs are not in label_words, so they do not count here; what keeps other
    // proposals off a run is the field already accepted for it.
    bool covers_a_word(const Rect& rect) const {
        return std::any_of(label_words.begin(), label_words.end(), [&](const PageWord& word) {
            return candidate_overlaps(rect, word.box);
        });
    }
    // The label is computed before the overlap test, so a proposal that is then dropped has cost a
    // label search but changed nothing.
    void offer(DetectedKind kind, std::uint64_t cells, const Rect& rect) {
        add_detected_field(widgets, accepted, kind, cells, rect,
                           field_label(label_words, rect, kind == kDetectedCheckBox));
    }
};

// A comb cell may be at most a fifth wider than it is high: 12 x 18 passes, 14 x 10 does not, as
// 14 exceeds 12.
bool is_cell(const Rect& box) {
    const double w = width(box), h = height(box);
    return w >= 5 && w <= 30 && h >= 8 && h <= 40 && w <= 1.2 * h;
}

// Since cells are at least 5 wide and the edges may differ by 1, each neighbour starts at least 4
// further right, so following neighbours never leads back to an earlier cell.
bool right_neighbour(const Rect& a, const Rect& b) {
    return std::abs(b[0] - a[2]) <= 1 && std::abs(b[1] - a[1]) <= 0.5 &&
           std::abs(b[3] - a[3]) <= 0.5 && std::abs(width(b) - width(a)) <= 0.5;
}

// Joins rows of touching cells into one comb each, by following right neighbours from the leftmost
// cell. Cells at 0-12, 12-24 and 24-36 give one comb from 0 to 36 with a count of 3.
void propose_combs(const PageShapes& shapes, Proposals& proposals) {
    std::vector<Rect> cells;
    for (const Rect& box : shapes.boxes)
        if (is_cell(box))
            cells.push_back(box);
    // The pointer returned refers into cells, which must not grow once the search for rows has
    // begun.
    const auto neighbour_of = [&](const Rect& cell) -> const Rect* {
        for (const Rect& other : cells)
            if (right_neighbour(cell, other))
                return &other;
        return nullptr;
    };
    for (const Rect& start : cells) {
        // Starting only at cells with nothing to their left keeps the tail of a row from being
        // offered as a shorter comb of its own.
        const bool continues_a_row = std::any_of(
            cells.begin(), cells.end(), [&](const Rect& c) { return right_neighbour(c, start); });
        if (continues_a_row)
            continue;
        const Rect* last = &start;
        std::size_t count = 1;
        while (count < cells.size()) {
            const Rect* next = neighbour_of(*last);
            if (next == nullptr)
                break;
            last = next;
            ++count;
        }
        // A lone cell is no comb; if it is square enough, propose_all offers it as a check box
        // later.
        if (count < 2)
            continue;
        // Top and bottom come from the first cell, although later cells may differ slightly. If a
        // word lies in the comb nothing is offered, and its cells remain open to the later passes.
        const Rect comb{start[0], start[1], (*last)[2], start[3]};
        if (!proposals.covers_a_word(comb))
            proposals.offer(kDetectedComb, count, comb);
    }
}

void propose_all(std::span<const PageWord> runs, const PageShapes& shapes, Proposals& proposals) {
    for (const PageWord& run : runs) {
        const Rect& b = run.box;
        // The height follows the text within limits: a run 8 high gives 14, one 12 high gives
        // 16.8, and one 20 high is held to 22.
        const double h = std::min(22.0, std::max(12.0, 1.4 * std::max(height(b), 10.0)));
        proposals.offer(kDetectedText, 0, {b[0], b[1], b[2], b[1] + h});
    }
    // Combs must come before check boxes, or square cells of a comb would each be accepted as a
    // check box and the comb then dropped for overlapping them.
    propose_combs(shapes, proposals);
    for (const Rect& box : shapes.boxes) {
        const double w = width(box), h = height(box);
        // The ratio test wants a near square: 16 x 14 gives about 1.14 and passes, 18 x 14 gives
        // about 1.29 and fails.
        if (w >= 5 && w <= 20 && h >= 5 && h <= 20 && std::abs(w / h - 1) < 0.25)
            proposals.offer(kDetectedCheckBox, 0, box);
    }
    for (const Rect& box : shapes.boxes) {
        const double w = width(box), h = height(box);
        // The word test uses the full box, while the field offered is one unit smaller on each
        // side, which keeps it off the ruling.
        if (w >= 40 && h >= 12 && h <= 60 && !proposals.covers_a_word(box))
            proposals.offer(kDetectedText, 0, {box[0] + 1, box[1] + 1, box[2] - 1, box[3] - 1});
    }
    for (const Rect& line : shapes.lines) {
        if (width(line) < 40)
            continue;
        // A strip 16 high, starting one unit over the line: a line at y 100 gives 101 to 117. When
        // the line is the bottom edge of a box already accepted as a text field, the strip
        // overlaps that field and is dropped.
        const Rect above{line[0], line[1] + 1, line[2], line[1] + 17};
        if (!proposals.covers_a_word(above))
            proposals.offer(kDetectedText, 0, above);
    }
}

// Sorts from top to bottom, cuts that sequence into rows, then sorts by row and left edge. Putting
// the row tolerance straight into a comparison would not be transitive, so row numbers are fixed
// first.
void sort_into_reading_order(std::vector<DetectedField>& fields) {
    std::stable_sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) {
        return total_less(centre_y(b.rect), centre_y(a.rect));
    });
    std::vector<std::size_t> rows(fields.size());
    // Infinity makes the first finite centre open a row; the check on i below keeps that row at
    // number 0.
    double reference = std::numeric_limits<double>::infinity();
    std::size_t row = 0;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const double centre = centre_y(fields[i].rect);
        // Measured from the row's first field, not the previous one, so small steps cannot add up
        // within a row. Centres 700, 695 and 691 give rows 0, 0 and 1, because 691 is below 692.
        if (centre < reference - kRowTolerance) {
            if (i > 0)
                ++row;
            reference = centre;
        }
        rows[i] = row;
    }
    // Indices are sorted rather than the fields, because rows is matched to the fields by position
    // and would no longer fit once they moved.
    std::vector<std::size_t> order(fields.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (rows[a] != rows[b])
            return rows[a] < rows[b];
        return total_less(fields[a].rect[0], fields[b].rect[0]);
    });
    std::vector<DetectedField> sorted;
    sorted.reserve(fields.size());
    // Each index occurs once in order, so no field is moved from twice.
    for (const std::size_t i : order)
        sorted.push_back(std::move(fields[i]));
    fields = std::move(sorted);
}

// Picks the first free name and records it, so that later fields see it as taken. A label "Name"
// gives "Name", then "Name 2"; unlabelled text fields give "Text1", then "Text 2".
std::string unique_name(const DetectedField& field, std::vector<std::string>& names_in_use) {
    const bool labelled = !field.label.empty();
    const std::string base = labelled                          ? field.label
                             : field.kind == kDetectedCheckBox ? "Check Box"
                                                               : "Text";
    std::string name = labelled ? base : fmt::format("{}1", base);
    const auto in_use = [&](const std::string& candidate) {
        return std::find(names_in_use.begin(), names_in_use.end(), candidate) != names_in_use.end();
    };
    for (std::uint64_t counter = 2; in_use(name); ++counter)
        name = fmt::format("{} {}", base, counter);
    names_in_use.push_back(name);
    return name;
}

}  // namespace

// Works in two passes: unwanted characters first become spaces, then spaces are collapsed and the
// length is limited. "Name:  (last)" comes out as "Name last", and a label of punctuation alone
// comes out empty.
std::string label_to_field_name(std::string_view label) {
    std::string kept;
    for (std::size_t pos = 0; pos < label.size();) {
        const base::Utf8Step step = base::next_utf8(label, pos);
        pos += step.length;
        const char32_t c = step.code_point;
        const auto category = u_charType(static_cast<UChar32>(c));
        // Digits do not have the alphabetic property, so the number categories are tested
        // separately; they also let in characters such as fractions and superscript digits.
        const bool alphanumeric = u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) ||
                                  category == U_DECIMAL_DIGIT_NUMBER ||
                                  category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
        // An invalid sequence becomes a space as well, so the second pass does not meet it again.
        base::append_utf8(kept, step.valid && (alphanumeric || c == '-' || c == '/') ? c : U' ');
    }
    // Runs of white space become one space; the name is cut by characters, then trimmed.
    std::string name;
    std::size_t chars = 0;
    bool pending_space = false;
    for (std::size_t pos = 0; pos < kept.size() && chars < kMaxNameChars;) {
        const base::Utf8Step step = base::next_utf8(kept, pos);
        const std::string_view bytes = std::string_view(kept).substr(pos, step.length);
        pos += step.length;
        if (base::is_white_space(step.code_point)) {
            // White space is only remembered here and written when another character follows,
            // which drops it at the start and the end.
            pending_space = !name.empty();
            continue;
        }
        if (pending_space) {
            name.push_back(' ');
            pending_space = false;
            // The space counts towards the limit. After a 39-character word it is the 40th and
            // ends the name, and the final trim then removes it.
            if (++chars == kMaxNameChars)
                break;
        }
        name += bytes;
        ++chars;
    }
    return std::string(base::trim_white_space(name));
}

std::string field_label(std::span<const PageWord> words, const std::array<double, 4>& rect,
                        bool check_box) {
    const double cy = centre_y(rect);
    // Heights under 10 count as 10, so words within 7 units of the centre are level with even a
    // very low field; a height of 20 allows 14.
    const double tolerance = 0.7 * std::max(height(rect), 10.0);
    if (check_box)
        return check_box_label(words, rect, cy, tolerance);
    std::string label = label_before(words, rect, cy, tolerance);
    // The test comes after cleaning, so a lone colon before the field counts as no label and the
    // words above get their turn.
    if (label.empty())
        label = label_above(words, rect);
    return label;
}

void add_detected_field(const std::vector<std::array<double, 4>>& widgets,
                        std::vector<DetectedField>& accepted, DetectedKind kind,
                        std::uint64_t cells, const std::array<double, 4>& rect, std::string name) {
    push_candidate(widgets, kind, cells, rect, std::move(name), accepted);
}

std::vector<DetectedField> shapes_to_fields(std::span<const PageWord> words,
                                            const PageShapes& shapes,
                                            const std::vector<std::array<double, 4>>& widgets,
                                            std::vector<std::string>& names_in_use) {
    std::vector<PageWord> runs;
    std::vector<PageWord> label_words;
    for (const PageWord& word : words)
        (is_underscore_run(word.text) ? runs : label_words).push_back(word);
    // label_words is complete by now, as the view taken here would not survive its growing.
    Proposals proposals{label_words, widgets, {}};
    propose_all(runs, shapes, proposals);
    std::vector<DetectedField> fields = std::move(proposals.accepted);
    sort_into_reading_order(fields);
    // Until here label holds the text found on the page, possibly empty or repeated; it is
    // replaced by the final name.
    for (DetectedField& field : fields)
        field.label = unique_name(field, names_in_use);
    return fields;
}

}  // namespace folionix::forms
