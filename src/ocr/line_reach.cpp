#include "ocr/line_reach.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "ocr/glyph_extent.hpp"

namespace folionix::ocr {
namespace {

// The reader's reach across the line from its first word's baseline, in that word's size.
constexpr double kReach = 0.5;
// The widest gap bridged, in the size: a word space, not the space between columns.
constexpr double kWidestGap = 1.0;
// How far the stretched word reaches over the next one, in the size: the reader takes a piece
// into the block only where it overlaps the block, and keeps two words apart where the second
// starts more than a fifth of the size back over the first (a nearer one would continue it).
constexpr double kOverlap = 0.25;
// Two words of one line share its baseline: their directions agree and the second starts
// on the first one's baseline, within this share of the size.
constexpr double kOnBaseline = 0.1;
constexpr double kSameDirection = 0.9999;

using Point = std::array<double, 2>;

double dot(const Point& p, const Point& q) {
    return p[0] * q[0] + p[1] * q[1];
}
double cross(const Point& p, const Point& q) {
    return p[0] * q[1] - p[1] * q[0];
}
Point minus(const Point& p, const Point& q) {
    return {p[0] - q[0], p[1] - q[1]};
}
Point scaled(const Point& p, double k) {
    return {p[0] * k, p[1] * k};
}

// A word as the reader measures it: where its first letter stands on the baseline, its
// direction, length and size.
struct Measured {
    Point start{};
    Point unit{};
    double length = 0;
    double size = 0;
};

Measured measure(const PlacedWord& word) {
    constexpr double h = kCapHeight - kDescender;
    Measured m;
    m.length = std::hypot(word.along[0], word.along[1]);
    const double height = std::hypot(word.across[0], word.across[1]);
    if (!(m.length > 0) || !(height > 0))
        return m;
    m.unit = {word.along[0] / m.length, word.along[1] / m.length};
    m.size = height / h;
    m.start = {word.origin[0] - kDescender * word.across[0] / h,
               word.origin[1] - kDescender * word.across[1] / h};
    return m;
}

// The baseline's place across the page's nearer axis to the line: y for a line along x.
double base_of(const Measured& line, const Point& p) {
    return std::fabs(line.unit[0]) >= std::fabs(line.unit[1]) ? p[1] : p[0];
}

// The reader's next word of a line starts at most this far past the end of the one before,
// and at most this far back over it, in the size.
constexpr double kWordSpacing = 1.5;
constexpr double kBackOver = 0.2;

// Whether `word` continues the line of `before`: one direction, one baseline, and a word
// space or less between them.
bool continues(const Measured& before, const Measured& word) {
    if (!(before.size > 0) || !(word.size > 0))
        return false;
    const Point step = minus(word.start, before.start);
    const double gap = dot(step, before.unit) - before.length;
    return dot(before.unit, word.unit) >= kSameDirection &&
           std::fabs(cross(before.unit, step)) <= kOnBaseline * before.size && gap >= 0 &&
           gap <= kWidestGap * before.size;
}

// Whether the reader starts a line with the word at `first`: no word of another line ends
// just before it on its baseline, within the reader's reach, from where the reader would
// carry that other line on into this one and cut it elsewhere.
bool starts_reader_line(std::span<const Measured> words, std::size_t first, std::size_t end) {
    const Measured& lead = words[first];
    const double start = dot(lead.start, lead.unit);
    for (std::size_t j = 0; j < words.size(); ++j) {
        const Measured& other = words[j];
        if ((j >= first && j < end) || !(other.size > 0) ||
            dot(other.unit, lead.unit) < kSameDirection)
            continue;
        const double gap = start - dot(other.start, lead.unit) - other.length;
        if (gap >= -kBackOver * other.size && gap < kWordSpacing * other.size &&
            std::fabs(base_of(lead, other.start) - base_of(lead, lead.start)) <=
                kReach * other.size)
            return false;
    }
    return true;
}

// Bridges every cut the reader makes in the line of words [first, end).
void bridge_line(std::vector<PlacedWord>& words, std::vector<Measured>& measured, std::size_t first,
                 std::size_t end) {
    for (std::size_t i = first + 1; i < end; ++i) {
        const Measured& lead = measured[first];
        const Measured& before = measured[i - 1];
        const Measured& word = measured[i];
        if (std::fabs(base_of(lead, word.start) - base_of(lead, lead.start)) <= kReach * lead.size)
            continue;
        // The reader cuts the line here: one of the two words reaches over the gap, the longer
        // where it can, and only one at least twice as long as the stretch, which stays over
        // most of its own letters. The word after may reach back only as far as keeps it out
        // of the reach. Two short words keep the cut.
        const double gap = dot(minus(word.start, before.start), before.unit) - before.length;
        const double reach = gap + kOverlap * before.size;
        const bool next_can = word.length >= 2 * reach &&
                              std::fabs(base_of(lead, minus(word.start, scaled(word.unit, reach))) -
                                        base_of(lead, lead.start)) > kReach * lead.size;
        const bool before_can = before.length >= 2 * reach;
        if (next_can && (!before_can || word.length > before.length)) {
            words[i].origin = minus(words[i].origin, scaled(word.unit, reach));
            words[i].along = scaled(word.unit, word.length + reach);
        } else if (before_can) {
            words[i - 1].along = scaled(before.unit, before.length + reach);
        }
        measured[i - 1] = measure(words[i - 1]);
        measured[i] = measure(words[i]);
        first = i;
    }
}

}  // namespace

void bridge_reach_cuts(std::vector<PlacedWord>& words) {
    std::vector<Measured> measured;
    measured.reserve(words.size());
    for (const PlacedWord& word : words)
        measured.push_back(measure(word));
    for (std::size_t first = 0; first < words.size();) {
        std::size_t end = first + 1;
        while (end < words.size() && continues(measured[end - 1], measured[end]))
            ++end;
        if (end - first > 1 && starts_reader_line(measured, first, end))
            bridge_line(words, measured, first, end);
        first = end;
    }
}

}  // namespace folionix::ocr
