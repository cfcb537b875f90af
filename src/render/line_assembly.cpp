/*
 * Puts the text items of one line in reading order and marks which of them need a space before
 * them. Segments are half-open ranges of item indices. assemble_line splits them into wide and
 * narrow ones, main_order sorts the wide ones by x0 while keeping overlapping segments from being
 * interleaved, and merge_narrow adds the rest. Spacing is judged on that merged order, because its
 * gaps run between final neighbours, and bidirectional reordering comes last.
 */
#include "render/line_assembly.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "render/bidi_reorder.hpp"
#include "render/float_order.hpp"
#include "render/unicode.hpp"

namespace folionix::render {

namespace {

// Overlap pairs examined per entry of a line before all its segments count as one group.
constexpr std::size_t overlap_budget_per_entry = 16;

// The position indexes the line's items; the segment indexes the list of wide segments, not the
// segments themselves.
struct SortEntry {
    std::size_t position;
    std::size_t segment;
};

// One item wider than 5% of its height is enough: at height 10 the width must exceed 0.5. A
// segment without items is not wide, so each wide segment holds at least one item.
bool is_wide_segment(std::span<const TextItem> items, const Segment& s) {
    for (std::size_t p = s.first; p < s.last; ++p) {
        if (item_width(items[p].box) > 0.05f * item_height(items[p].box)) {
            return true;
        }
    }
    return false;
}

// Sorts positions by (x0 in total order, position).
template <typename T, typename Pos>
void sort_by_x0(std::span<const TextItem> items, std::vector<T>& v, Pos pos) {
    // Comparing keys instead of floats keeps the ordering consistent even if an x0 is NaN, and the
    // position decides ties, so equal left edges keep their input order.
    stable_sort_unless_sorted(v.begin(), v.end(), [&](const T& a, const T& b) {
        const auto ka = total_order_key(items[pos(a)].box.x0);
        const auto kb = total_order_key(items[pos(b)].box.x0);
        return ka != kb ? ka < kb : pos(a) < pos(b);
    });
}

// Disjoint sets over the wide segments. Joining is done by the caller, which writes one root's
// parent directly.
struct UnionFind {
    std::vector<std::size_t> parent;

    explicit UnionFind(std::size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }

    std::size_t find(std::size_t x) {
        while (parent[x] != x) {
            // Pointing each visited node at its grandparent shortens the path for later lookups
            // without changing any root.
            parent[x] = parent[parent[x]];
            x = parent[x];
        }
        return x;
    }
};

// Both lists hold item indices, so a forced break stays attached to its item when narrow items are
// merged in later.
struct MainOrder {
    std::vector<std::size_t> positions;
    std::vector<std::size_t> forced_breaks;  // sorted positions that must be preceded by a space
};

// A run of items that is placed as one unit: a single item, or all items of an overlapping group.
// Its position is the lowest item index in it and settles ties between equal x0.
struct Cell {
    float x0;
    std::size_t position;
    std::vector<std::size_t> items;
};

// Builds the cells of overlapping segment groups and concatenates them in x order.
MainOrder order_groups(std::span<const TextItem> items, std::span<const Segment> segments,
                       const std::vector<std::size_t>& wide, UnionFind& groups, float line_height) {
    MainOrder out;
    std::vector<std::vector<std::size_t>> members(wide.size());
    for (std::size_t s = 0; s < wide.size(); ++s) {
        // Members are filed under their group's root, so the slots of segments that are not roots
        // stay empty and are skipped below.
        members[groups.find(s)].push_back(s);
    }
    std::vector<Cell> cells;
    for (const auto& group : members) {
        if (group.empty()) {
            continue;
        }
        // A segment that overlaps no other gives one cell per item, so its items can still fall on
        // either side of other cells. Only joined segments are kept whole.
        if (group.size() == 1) {
            const Segment& seg = segments[wide[group[0]]];
            for (std::size_t p = seg.first; p < seg.last; ++p) {
                cells.push_back(Cell{items[p].box.x0, p, {p}});
            }
            continue;
        }
        struct Piece {
            float min_x0;
            float max_x1;
            std::size_t first;
            std::vector<std::size_t> items;
        };
        std::vector<Piece> pieces;
        for (std::size_t s : group) {
            const Segment& seg = segments[wide[s]];
            // The extremes start at opposite infinities so that the first item replaces them.
            Piece piece{INFINITY, -INFINITY, seg.first, {}};
            for (std::size_t p = seg.first; p < seg.last; ++p) {
                piece.items.push_back(p);
                if (total_less(items[p].box.x0, piece.min_x0)) {
                    piece.min_x0 = items[p].box.x0;
                }
                piece.max_x1 = std::max(piece.max_x1, items[p].box.x1);
            }
            // Items are sorted inside their own segment only; sorting the whole group at once
            // would mix the letters of overlapping segments.
            sort_by_x0(items, piece.items, [](std::size_t p) { return p; });
            pieces.push_back(std::move(piece));
        }
        std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
            const auto ka = total_order_key(a.min_x0);
            const auto kb = total_order_key(b.min_x0);
            return ka != kb ? ka < kb : a.first < b.first;
        });
        // The pieces are sorted, so the first one has the group's leftmost edge, and the whole
        // group is placed by it.
        Cell cell{pieces.front().min_x0, pieces.front().first, {}};
        float reach = -INFINITY;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            auto& piece = pieces[i];
            // The pieces follow one another although they overlap on the page, so the next one can
            // start far to the left of where the last ended. With line height 10 and a reach of
            // 100, a piece starting at 90 is below 95 and gets a forced break; its measured gap
            // could be negative and would not earn a space.
            if (i > 0 && !piece.items.empty() && piece.min_x0 < reach - 0.5f * line_height) {
                out.forced_breaks.push_back(piece.items.front());
            }
            reach = std::max(reach, piece.max_x1);
            cell.position = std::min(cell.position, piece.first);
            cell.items.insert(cell.items.end(), piece.items.begin(), piece.items.end());
        }
        cells.push_back(std::move(cell));
    }
    std::stable_sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        const auto ka = total_order_key(a.x0);
        const auto kb = total_order_key(b.x0);
        return ka != kb ? ka < kb : a.position < b.position;
    });
    for (const auto& cell : cells) {
        out.positions.insert(out.positions.end(), cell.items.begin(), cell.items.end());
    }
    // assemble_line looks breaks up by binary search, which needs them in ascending order.
    std::sort(out.forced_breaks.begin(), out.forced_breaks.end());
    return out;
}

MainOrder main_order(std::span<const TextItem> items, std::span<const Segment> segments,
                     const std::vector<std::size_t>& wide, float line_height) {
    std::vector<SortEntry> entries;
    for (std::size_t s = 0; s < wide.size(); ++s) {
        const Segment& seg = segments[wide[s]];
        for (std::size_t p = seg.first; p < seg.last; ++p) {
            entries.push_back(SortEntry{p, s});
        }
    }
    sort_by_x0(items, entries, [](const SortEntry& e) { return e.position; });
    auto sorted_positions = [&] {
        MainOrder out;
        for (const auto& e : entries) {
            out.positions.push_back(e.position);
        }
        return out;
    };
    // A single segment has nothing to overlap with, so plain x order is final.
    if (wide.size() < 2) {
        return sorted_positions();
    }

    UnionFind groups(wide.size());
    // Pairs within one segment use up the budget too. Ten entries allow 160 pairs; the next
    // overlapping pair puts all segments into one group, which bounds the work on heavily
    // overprinted lines.
    std::size_t budget = overlap_budget_per_entry * entries.size();
    bool joined = false;
    bool exhausted = false;
    for (std::size_t i = 0; i < entries.size() && !exhausted; ++i) {
        const Box& a = items[entries[i].position].box;
        for (std::size_t j = i + 1; j < entries.size(); ++j) {
            const Box& b = items[entries[j].position].box;
            // Entries are sorted by x0, so once one starts at or past the right edge of a, the
            // later ones do too and the scan can stop.
            if (!(b.x0 < a.x1)) {
                break;
            }
            if (budget == 0) {
                // Segment 0 becomes everyone's root. Both flags are needed: one sends the result
                // to order_groups, the other ends the outer loop.
                for (std::size_t s = 0; s < wide.size(); ++s) {
                    groups.parent[s] = 0;
                }
                joined = true;
                exhausted = true;
                break;
            }
            --budget;
            const auto ra = groups.find(entries[i].segment);
            const auto rb = groups.find(entries[j].segment);
            if (ra == rb) {
                continue;
            }
            // Since b starts no further left than a, this is the width the two boxes share. With
            // heights 10 and 8 it must exceed 2 to join the segments, so slight contact between
            // neighbours leaves them apart.
            const float overlap = std::min(a.x1, b.x1) - b.x0;
            if (overlap > 0.25f * std::min(item_height(a), item_height(b))) {
                groups.parent[ra] = rb;
                joined = true;
            }
        }
    }
    if (!joined) {
        return sorted_positions();
    }
    return order_groups(items, segments, wide, groups, line_height);
}

// Merges the zero-width items into the main order by x0.
std::vector<std::size_t> merge_narrow(std::span<const TextItem> items,
                                      const std::vector<std::size_t>& main,
                                      std::vector<std::size_t> narrow) {
    // Only the narrow list is sorted here. The main order may step back in x inside a group, so it
    // is walked as it stands and keeps its sequence. At equal x0 the main item goes first: a
    // narrow item at 5 lands after a main item at 5.
    sort_by_x0(items, narrow, [](std::size_t p) { return p; });
    std::vector<std::size_t> out;
    out.reserve(main.size() + narrow.size());
    std::size_t m = 0;
    for (std::size_t n : narrow) {
        while (m < main.size() && items[main[m]].box.x0 <= items[n].box.x0) {
            out.push_back(main[m++]);
        }
        out.push_back(n);
    }
    out.insert(out.end(), main.begin() + static_cast<std::ptrdiff_t>(m), main.end());
    return out;
}

bool is_complex_script(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0900 && c <= 0x0DFF) ||
           (c >= 0x0E00 && c <= 0x0EFF) || (c >= 0x1000 && c <= 0x109F) ||
           (c >= 0x1780 && c <= 0x17FF);
}

// The ranges reach beyond ideographs proper: Hangul syllables and full-width forms count as well.
bool is_ideograph(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3134F);
}

// Gaps at least this many line heights wide always take a space.
constexpr float kAlwaysWordGap = 1.0f;

// The gap at the first third stands for ordinary letter spacing, and a word gap must exceed it by
// 15% of the line height. With line height 10 and gaps 0, 0, 0, 1, 4, 5 the value at index 2 is 0,
// the threshold is 1.5, and only 4 and 5 pass. A single gap of 20 would give 21.5, which the cap
// lowers to 10.
float space_threshold(std::span<const TextItem> items, const std::vector<std::size_t>& order,
                      float line_height) {
    std::vector<float> gaps;
    gaps.reserve(order.size());
    for (std::size_t i = 1; i < order.size(); ++i) {
        gaps.push_back(items[order[i]].box.x0 - items[order[i - 1]].box.x1);
    }
    float p = 0;
    if (!gaps.empty()) {
        // Only the value at the first third matters; under the total order equal keys are equal
        // values (any NaN reads as 0 below), so a partial sort finds the same one.
        const auto third = gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 3);
        std::nth_element(gaps.begin(), third, gaps.end(), total_less);
        p = *third;
        // Overlapping neighbours give negative gaps; counting them as 0 keeps them from pulling
        // the threshold below its 15% margin.
        if (std::isnan(p) || p < 0) {
            p = 0;
        }
    }
    // A gap of a whole line height separates words whatever the other gaps are: without this
    // cap a line of two items ("0  1") or of evenly spread labels would run together.
    return std::min(p + 0.15f * line_height, kAlwaysWordGap * line_height);
}

// What the spacing rules ask of an item's text, read once per item rather than once per
// neighbour and rule.
struct TextClasses {
    bool complex_script = false;
    bool ideograph = false;
    bool visible = false;  // holds a character that is not white space
};

// Flags only ever turn on, so one matching character classes the whole item. Empty text leaves all
// of them off, and no space is put next to it.
TextClasses classes_of(std::string_view text) {
    TextClasses classes;
    (void)any_code_point(text, [&](char32_t c) {
        classes.complex_script = classes.complex_script || is_complex_script(c);
        classes.ideograph = classes.ideograph || is_ideograph(c);
        classes.visible = classes.visible || !is_white_space(c);
        return false;
    });
    return classes;
}

// A line where some neighbours touch shows how its letters sit; there a gap of this share of
// the smaller glyph's size is a word gap whatever the other gaps are. Formulas need it: every
// symbol stands a maths space (a sixth to a quarter of the size) from the next, so the gap at
// the first third is itself a word gap and no gap would clear the threshold above it.
constexpr float kTouchingGap = 0.05f;
constexpr float kGlyphWordGap = 0.12f;

// One close pair is enough, and overlapping neighbours count because their gap is negative. At
// line height 10 the limit is 0.5.
bool has_touching_neighbours(std::span<const TextItem> items, const std::vector<std::size_t>& order,
                             float line_height) {
    for (std::size_t i = 1; i < order.size(); ++i) {
        if (items[order[i]].box.x0 - items[order[i - 1]].box.x1 <= kTouchingGap * line_height) {
            return true;
        }
    }
    return false;
}

// Measured against the smaller of the two items: heights 10 and 5 need a gap above 0.6. This way a
// small superscript is not judged by the size of its base.
bool wide_for_its_glyphs(const TextItem& prev, const TextItem& next, float gap) {
    return gap > kGlyphWordGap * std::min(item_height(prev.box), item_height(next.box));
}

// The order of the tests matters: the script rules come first and override a forced break as well
// as a wide gap.
bool space_between(const TextClasses& prev, const TextClasses& next, float gap, float threshold,
                   bool forced, float line_height) {
    // One complex-script neighbour is enough here, while the ideograph rule below needs both. At
    // line height 10 the limits are 6 and 5.
    if ((prev.complex_script || next.complex_script) && gap < 0.6f * line_height) {
        return false;
    }
    if (prev.ideograph && next.ideograph && gap < 0.5f * line_height) {
        return false;
    }
    if (!(gap > threshold || forced)) {
        return false;
    }
    // An item made only of white space already separates its neighbours, so no second space is
    // added beside it.
    return prev.visible && next.visible;
}

}  // namespace

// Returns item indices in reading order together with a parallel list of flags, where 1 means a
// space goes before that item.
AssembledLine assemble_line(std::span<const TextItem> items, std::span<const Segment> segments,
                            float line_height) {
    std::vector<std::size_t> wide;
    std::vector<std::size_t> narrow;
    for (std::size_t s = 0; s < segments.size(); ++s) {
        if (is_wide_segment(items, segments[s])) {
            wide.push_back(s);
        } else {
            for (std::size_t p = segments[s].first; p < segments[s].last; ++p) {
                narrow.push_back(p);
            }
        }
    }
    // Narrow items stay out of the overlap search, so boxes with hardly any width cannot join
    // segments or use up its budget.
    MainOrder main = main_order(items, segments, wide, line_height);

    AssembledLine line;
    line.positions = merge_narrow(items, main.positions, std::move(narrow));
    const float threshold = space_threshold(items, line.positions, line_height);
    const bool judge_by_glyphs = has_touching_neighbours(items, line.positions, line_height);
    line.space_before.assign(line.positions.size(), 0);
    TextClasses next_classes;
    for (std::size_t i = 0; i < line.positions.size(); ++i) {
        // The classes of the last item carry over, so each text is scanned once although it takes
        // part in two comparisons.
        const TextClasses prev_classes = next_classes;
        next_classes = classes_of(items[line.positions[i]].text);
        if (i == 0)
            continue;
        const TextItem& prev = items[line.positions[i - 1]];
        const TextItem& next = items[line.positions[i]];
        const bool forced = std::binary_search(main.forced_breaks.begin(), main.forced_breaks.end(),
                                               line.positions[i]);
        const float gap = next.box.x0 - prev.box.x1;
        // The glyph rule applies only if some neighbours on the line touch; otherwise evenly
        // spread letters would each take a space.
        const bool word_gap = forced || (judge_by_glyphs && wide_for_its_glyphs(prev, next, gap));
        line.space_before[i] =
            space_between(prev_classes, next_classes, gap, threshold, word_gap, line_height);
    }
    // Reordering must wait until the spaces are set, because the gaps above are measured from left
    // to right.
    if (line_needs_bidi(items, line.positions)) {
        return reorder_bidi(items, line);
    }
    return line;
}

}  // namespace folionix::render
