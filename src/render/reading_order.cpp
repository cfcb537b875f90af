/*
 * Puts a page's glyphs into reading order by geometry. Overprinted copies are dropped, the rest
 * are chained into lines in drawing order, and the lines are deduplicated, merged, joined across
 * table rows and split at column gutters; blocks are then built from them and ordered. Until the
 * end, lines hold ranges of positions in the kept items rather than glyphs, so that list must not
 * change once lines exist. reading_order maps positions back to its input's indices, and
 * build_line_flow maps those back to glyph records.
 */
#include "render/reading_order.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "render/block_cuts.hpp"
#include "render/duplicate_lines.hpp"
#include "render/float_order.hpp"
#include "render/gutter_split.hpp"
#include "render/line_assembly.hpp"
#include "render/row_pieces.hpp"

namespace folionix::render {

namespace {

// Earlier items that a glyph is compared with when looking for overprinted copies.
constexpr std::size_t overprint_lookback = 4;

// A line as ranges of positions in the kept items, each running from first up to but not including
// last. box and height cover the merged ranges as well as the primary one.
struct Line {
    Segment primary;
    Box box;
    float height = 0;
    // Ranges gained from other lines, in the order they were added and not from left to right;
    // assemble_line receives them after the primary.
    std::vector<Segment> merged;

    // Counts the primary range only, so it is the full glyph count only before any merging.
    std::size_t size() const { return primary.last - primary.first; }
};

// Indices into the line list, in the order they were added, with the union of their boxes.
struct Block {
    std::vector<std::size_t> lines;
    Box box;
};

float centre_y(const Box& b) {
    return (b.y0 + b.y1) / 2;
}

// Phase 1: glyphs drawn twice at almost the same place (simulated bold, shadows).
std::vector<std::size_t> drop_overprints(const std::vector<TextItem>& items) {
    // Bytes rather than bits: this is read for every glyph's neighbours.
    std::vector<std::uint8_t> kept(items.size(), 1);
    for (std::size_t i = 1; i < items.size(); ++i) {
        const Box& b = items[i].box;
        const float h = item_height(b);
        const float w = item_width(b);
        const float tol_y = 0.2f * h;
        // Half the width caps the tolerance so that narrow doubled letters survive: at height 10
        // and width 3 it is 1.5, not 2. Glyphs no wider than a twentieth of their height use 0.2
        // of the height, since half of almost nothing would match no copy.
        const float tol_x = 0.05f * h < w ? std::min(0.5f * w, 0.2f * h) : 0.2f * h;
        for (std::size_t back = 1; back <= overprint_lookback && back <= i; ++back) {
            // Only kept items serve as the reference, so the first drawn copy survives and later
            // ones are measured against it.
            const std::size_t j = i - back;
            // Places first: neighbours seldom overlap, so the text is seldom compared.
            if (kept[j] && std::fabs(items[j].box.x0 - b.x0) < tol_x &&
                std::fabs(items[j].box.y0 - b.y0) < tol_y && items[j].text == items[i].text) {
                kept[i] = 0;
                break;
            }
        }
    }
    std::vector<std::size_t> out;
    out.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (kept[i]) {
            out.push_back(i);
        }
    }
    return out;
}

bool near_same_start(const TextItem& a, const TextItem& b, float h) {
    return std::fabs(a.box.x0 - b.box.x0) < 0.2f * h && std::fabs(a.box.y0 - b.box.y0) < 0.2f * h;
}

// A text drawn twice in a row at the same place: the second copy starts a new line, which the
// duplicate-line phase then drops.
bool repeats_line_start(const std::vector<TextItem>& k, std::size_t first, std::size_t c,
                        float max_extent) {
    const float hc = item_height(k[c].box);
    if (k[first].text != k[c].text || !near_same_start(k[first], k[c], hc)) {
        return false;
    }
    // The line must already reach further than its first glyph's height, otherwise doubled letters
    // at its very start could pass for a second copy.
    if (!(std::isfinite(max_extent) && max_extent > item_height(k[first].box))) {
        return false;
    }
    // Three glyphs in a row must match, so a repeat that begins at the last two items of the page
    // is not recognised.
    if (c + 2 >= k.size() || first + 2 >= k.size()) {
        return false;
    }
    for (std::size_t d = 1; d <= 2; ++d) {
        if (k[first + d].text != k[c + d].text ||
            !near_same_start(k[first + d], k[c + d], item_height(k[c + d].box))) {
            return false;
        }
    }
    return true;
}

// Phase 2.
std::vector<Line> build_lines(const std::vector<TextItem>& k) {
    std::vector<Line> lines;
    if (k.empty()) {
        return lines;
    }
    lines.push_back(Line{{0, 1}, k[0].box, item_height(k[0].box), {}});
    // Furthest horizontal reach of the current line from its first glyph's left edge. It stays 0
    // until a second glyph joins, which keeps repeats_line_start false for one-glyph lines.
    float max_extent = 0;
    for (std::size_t c = 1; c < k.size(); ++c) {
        Line& line = lines.back();
        const std::size_t p = line.primary.last - 1;
        const std::size_t first = line.primary.first;
        const Box& bp = k[p].box;
        const Box& bc = k[c].box;
        const float hp = item_height(bp);
        const float hc = item_height(bc);
        const float mn = std::min(hp, hc);
        const float gap = bc.x0 - bp.x1;
        // Close neighbours may differ more in height position, as superscripts do. With heights 10
        // and 6, a gap of 2 allows the centres to differ by less than 5, a gap of 8 by less than
        // 3.
        const float tolerance = 0.5f * (std::fabs(gap) < mn ? std::max(hp, hc) : mn);
        // A glyph may start up to two heights left of the previous one, which admits accents and
        // kerning moved backwards; a jump further left starts a new line, as does a gap of three
        // heights or more.
        const bool joins = mn * 3 > gap && std::fabs(centre_y(bc) - centre_y(bp)) < tolerance &&
                           bc.x0 > bp.x0 - 2 * mn &&
                           !repeats_line_start(k, first, c, max_extent);
        if (joins) {
            line.primary.last = c + 1;
            line.box = box_union(line.box, bc);
            line.height = std::max(line.height, hc);
            const float x0f = k[first].box.x0;
            max_extent = std::max({max_extent, std::fabs(bc.x0 - x0f), std::fabs(bc.x1 - x0f)});
        } else {
            lines.push_back(Line{{c, c + 1}, bc, hc, {}});
            max_extent = 0;
        }
    }
    return lines;
}

// Phase 3.
std::vector<Line> drop_duplicate_lines(const std::vector<TextItem>& k, std::vector<Line> lines) {
    DuplicateLineMap map(k);
    std::vector<Line> kept;
    kept.reserve(lines.size());
    for (auto& line : lines) {
        // One-glyph lines are kept without being entered in the map, so repeated single
        // characters, such as equal digits in a table, are not lost.
        if (line.size() < 2) {
            kept.push_back(std::move(line));
            continue;
        }
        // The reference holds positions in k, not the line itself, so moving the line afterwards
        // does not disturb it.
        const LineRef ref{line.primary.first, line.primary.last, line.height};
        if (map.insert_unless_duplicate(ref)) {
            kept.push_back(std::move(line));
        }
    }
    return kept;
}

// Centres must lie within 0.3 of the smaller height and the sideways gap under 1.2 of it;
// overlapping lines have a negative gap and pass. The height ratio depends on the order: 7 against
// 10 passes with 0.3, 10 against 7 fails with 0.43, but merge_lines tries both orders.
bool mergeable(const Line& a, const Line& b) {
    const float mn = std::min(a.height, b.height);
    return mn * 0.3f > std::fabs(centre_y(a.box) - centre_y(b.box)) &&
           std::fabs(a.height / b.height - 1) < 0.35f &&
           mn * 1.2f > std::max(b.box.x0 - a.box.x1, a.box.x0 - b.box.x1);
}

// Phase 4: lines at the same height that were drawn separately.
void merge_lines(std::vector<Line>& lines) {
    bool merged = true;
    // The search restarts after each merge, because the grown box may now reach lines it missed
    // and the erase shifts indices and invalidates the references. Each round removes one line, so
    // it ends.
    while (merged) {
        merged = false;
        for (std::size_t a = 0; a < lines.size() && !merged; ++a) {
            for (std::size_t b = 0; b < lines.size(); ++b) {
                if (a == b || !mergeable(lines[a], lines[b])) {
                    continue;
                }
                Line& target = lines[a];
                Line& source = lines[b];
                target.box = box_union(target.box, source.box);
                target.height = std::max(target.height, source.height);
                target.merged.push_back(source.primary);
                target.merged.insert(target.merged.end(), source.merged.begin(),
                                     source.merged.end());
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(b));
                merged = true;
                break;
            }
        }
    }
}

bool blank(std::string_view text) {
    // The search goes byte by byte, so in UTF-8 both bytes of a no-break space count as blank.
    // Empty text is blank too.
    return text.find_first_not_of(" \t\u00a0") == std::string_view::npos;
}

// Each line's non-blank glyph boxes from left to right, and its height.
std::vector<LineExtent> extents_of(const std::vector<TextItem>& k, const std::vector<Line>& lines) {
    std::vector<LineExtent> extents;
    extents.reserve(lines.size());
    for (const Line& line : lines) {
        LineExtent extent;
        extent.height = line.height;
        // Spaces draw nothing: one at a line's end may reach into the gutter.
        const auto add = [&](const Segment& s) {
            for (std::size_t p = s.first; p < s.last; ++p) {
                if (!blank(k[p].text)) {
                    extent.boxes.push_back(k[p].box);
                }
            }
        };
        add(line.primary);
        for (const Segment& s : line.merged) {
            add(s);
        }
        if (extent.boxes.empty()) {
            // A line of nothing but spaces falls back to its whole box, so each extent has at
            // least one box.
            extent.boxes.push_back(line.box);
        }
        std::sort(extent.boxes.begin(), extent.boxes.end(),
                  [](const Box& a, const Box& b) { return total_less(a.x0, b.x0); });
        extents.push_back(std::move(extent));
    }
    return extents;
}

// Phase 5: the cells of a table row drawn as lines of their own, wider apart than a word space,
// become one line when a neighbouring row was drawn across the same gap.
// The extents are the lines', and are made anew for the joined lines.
std::vector<Line> join_row_pieces(const std::vector<TextItem>& k, std::vector<Line> lines,
                                  std::vector<LineExtent>& extents) {
    const std::vector<std::size_t> roots = row_piece_roots(extents);
    bool any = false;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (roots[l] == l) {
            continue;
        }
        // The target must be a root itself: the second loop keeps only roots, so anything added to
        // another line would be lost.
        Line& target = lines[roots[l]];
        const Line& source = lines[l];
        target.box = box_union(target.box, source.box);
        target.height = std::max(target.height, source.height);
        target.merged.push_back(source.primary);
        target.merged.insert(target.merged.end(), source.merged.begin(), source.merged.end());
        any = true;
    }
    if (!any) {
        return lines;
    }
    std::vector<Line> out;
    out.reserve(lines.size());
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (roots[l] == l) {
            out.push_back(std::move(lines[l]));
        }
    }
    // Joining changes both the number of lines and their boxes, and split_at_gutters matches
    // extents to lines by index.
    extents = extents_of(k, out);
    return out;
}

// Phase 6: lines drawn or merged across a column gutter become one line per column.
std::vector<Line> split_at_gutters(const std::vector<TextItem>& k, std::vector<Line> lines,
                                   const std::vector<LineExtent>& extents) {
    const std::vector<std::vector<float>> cuts = gutter_cuts(extents);
    std::vector<Line> out;
    out.reserve(lines.size());
    for (std::size_t l = 0; l < lines.size(); ++l) {
        if (cuts[l].empty()) {
            out.push_back(std::move(lines[l]));
            continue;
        }
        // Each piece keeps its items as runs of consecutive positions, the first as primary.
        std::vector<std::vector<Segment>> pieces(cuts[l].size() + 1);
        std::vector<Segment> segments(1, lines[l].primary);
        segments.insert(segments.end(), lines[l].merged.begin(), lines[l].merged.end());
        for (const Segment& s : segments) {
            for (std::size_t p = s.first; p < s.last; ++p) {
                const Box& b = k[p].box;
                const float centre = (b.x0 + b.x1) / 2;
                // The cuts must ascend for this search. With cuts at 200 and 400, a centre of 250
                // falls in piece 1, and a centre exactly on a cut goes to its right.
                const auto piece = static_cast<std::size_t>(
                    std::upper_bound(cuts[l].begin(), cuts[l].end(), centre) - cuts[l].begin());
                std::vector<Segment>& runs = pieces[piece];
                // A run grows only while positions follow on; a glyph of another column in between
                // starts a new run, so no range covers items of a different piece.
                if (!runs.empty() && runs.back().last == p) {
                    runs.back().last = p + 1;
                } else {
                    runs.push_back(Segment{p, p + 1});
                }
            }
        }
        for (const std::vector<Segment>& runs : pieces) {
            // A cut may have no glyph centres on one side, and runs.front() needs at least one
            // run.
            if (runs.empty()) {
                continue;
            }
            // Height starts at 0 and is measured again from the piece's own glyphs, so a tall
            // glyph in one column does not raise the height of the others.
            Line piece{runs.front(), k[runs.front().first].box, 0, {}};
            piece.merged.assign(runs.begin() + 1, runs.end());
            for (const Segment& s : runs) {
                for (std::size_t p = s.first; p < s.last; ++p) {
                    piece.box = box_union(piece.box, k[p].box);
                    piece.height = std::max(piece.height, item_height(k[p].box));
                }
            }
            out.push_back(std::move(piece));
        }
    }
    return out;
}

// Phase 7.
std::vector<Block> build_blocks(const std::vector<Line>& lines) {
    std::vector<Block> blocks;
    for (std::size_t r = 0; r < lines.size(); ++r) {
        const Line& R = lines[r];
        bool placed = false;
        // Only a block's last line is compared, so the lines must arrive sorted by top edge. The
        // first block that fits takes the line, even if a later one would fit better.
        for (auto& block : blocks) {
            const Line& P = lines[block.lines.back()];
            const float gap = R.box.y0 - P.box.y1;
            const float width_r = R.box.x1 - R.box.x0;
            const float width_b = block.box.x1 - block.box.x0;
            const float overlap =
                std::min(R.box.x1, block.box.x1) - std::max(R.box.x0, block.box.x0);
            // The line may overlap the previous one by half its height or follow within 1.1 of the
            // larger height, and must share over 0.3 of the narrower width. The height ratio must
            // lie between 0.4 and 1.6: a line of height 20 above one of 12 gives 1.67 and stays
            // apart, while 12 above 20 gives 0.6 and may join.
            if (gap > -0.5f * P.height && gap < 1.1f * std::max(P.height, R.height) &&
                overlap > 0.3f * std::max(std::min(width_r, width_b), 1.0f) &&
                std::fabs(P.height / R.height - 1) < 0.6f) {
                block.lines.push_back(r);
                block.box = box_union(block.box, R.box);
                placed = true;
                break;
            }
        }
        if (!placed) {
            blocks.push_back(Block{{r}, R.box});
        }
    }
    return blocks;
}

// Phase 8: a left column comes before a right column whose top is higher.
std::vector<std::size_t> order_blocks(const std::vector<Block>& blocks) {
    std::vector<std::size_t> remaining(blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        remaining[i] = i;
    }
    std::vector<std::size_t> order;
    while (!remaining.empty()) {
        // Position within remaining, not a block index; on equal tops the earlier block wins.
        std::size_t top = 0;
        for (std::size_t i = 1; i < remaining.size(); ++i) {
            if (total_less(blocks[remaining[i]].box.y0, blocks[remaining[top]].box.y0)) {
                top = i;
            }
        }
        const Box& t = blocks[remaining[top]].box;
        std::optional<std::size_t> pick;
        for (std::size_t i = 0; i < remaining.size(); ++i) {
            if (i == top) {
                continue;
            }
            const Box& c = blocks[remaining[i]].box;
            const float overlap = std::min(t.y1, c.y1) - std::max(t.y0, c.y0);
            // A block counts as beside the topmost one if it ends at most 1 unit past that block's
            // left edge and shares over half the shorter height. A right column from 50 to 700
            // thus waits for a left one from 60 to 700, which shares 640 where 320 is enough.
            const bool beside =
                c.x1 <= t.x0 + 1 && overlap > 0.5f * std::min(t.y1 - t.y0, c.y1 - c.y0);
            if (beside && (!pick || total_less(c.x0, blocks[remaining[*pick]].box.x0))) {
                pick = i;
            }
        }
        // One block is taken per round and the topmost is found again, so several columns to the
        // left come out leftmost first before the block that was on top.
        const std::size_t chosen = pick.value_or(top);
        order.push_back(remaining[chosen]);
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(chosen));
    }
    return order;
}

// Phase 8 over the page: columns first where a gutter runs down a region, the rule above
// inside what no gutter or band parts.
std::vector<std::size_t> order_blocks_by_cuts(const std::vector<Block>& blocks,
                                              const std::vector<Line>& lines) {
    std::vector<float> heights;
    heights.reserve(lines.size());
    for (const Line& line : lines) {
        heights.push_back(line.height);
    }
    float usual = 0;
    if (!heights.empty()) {
        // The median keeps a few large headings from setting the scale; for an even count it is
        // the upper of the two middle heights. nth_element reorders heights, which no longer
        // matches the lines afterwards.
        std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
        usual = heights[heights.size() / 2];
    }
    std::vector<Box> boxes;
    boxes.reserve(blocks.size());
    for (const Block& block : blocks) {
        boxes.push_back(block.box);
    }
    // For a usual height of 12 the threshold is 6, and it never falls below 1, even with tiny or
    // no lines.
    return order_by_cuts(boxes, std::max(0.5f * usual, 1.0f), [&](std::vector<std::size_t> region) {
        std::vector<Block> part;
        part.reserve(region.size());
        for (std::size_t b : region) {
            part.push_back(blocks[b]);
        }
        std::vector<std::size_t> ordered;
        ordered.reserve(region.size());
        for (std::size_t p : order_blocks(part)) {
            // order_blocks numbers the blocks of this part from 0, so its answers are turned back
            // into page-wide block indices through region.
            ordered.push_back(region[p]);
        }
        return ordered;
    });
}

}  // namespace

ReadingOrder reading_order(std::vector<TextItem> items) {
    ReadingOrder result;
    // Ascending indices into the input; kept[p] came from items[kept_index[p]], which is how the
    // final order finds its way back.
    const std::vector<std::size_t> kept_index = drop_overprints(items);
    if (kept_index.empty()) {
        return result;
    }
    std::vector<TextItem> kept;
    if (kept_index.size() == items.size()) {
        kept = std::move(items);  // nothing overprinted: the usual page
    } else {
        kept.reserve(kept_index.size());
        for (std::size_t i : kept_index) {
            kept.push_back(std::move(items[i]));
        }
    }

    std::vector<Line> lines = drop_duplicate_lines(kept, build_lines(kept));
    merge_lines(lines);
    const auto by_top = [](const Line& a, const Line& b) { return total_less(a.box.y0, b.box.y0); };
    // Merging leaves lines in drawing order, so they are sorted before rows and gutters are looked
    // for among neighbours.
    stable_sort_unless_sorted(lines.begin(), lines.end(), by_top);
    std::vector<LineExtent> extents = extents_of(kept, lines);
    lines = join_row_pieces(kept, std::move(lines), extents);
    lines = split_at_gutters(kept, std::move(lines), extents);
    // Pieces of a split line have tops of their own, which can break the order that build_blocks
    // relies on.
    stable_sort_unless_sorted(lines.begin(), lines.end(), by_top);
    const std::vector<Block> blocks = build_blocks(lines);

    result.order.reserve(kept.size());
    result.lines.reserve(kept.size());
    result.space_before.reserve(kept.size());
    std::uint32_t line_number = 0;
    std::vector<Segment> segments;
    for (std::size_t b : order_blocks_by_cuts(blocks, lines)) {
        for (std::size_t l : blocks[b].lines) {
            const Line& line = lines[l];
            segments.assign(1, line.primary);
            segments.insert(segments.end(), line.merged.begin(), line.merged.end());
            AssembledLine assembled = assemble_line(kept, segments, line.height);
            for (std::size_t i = 0; i < assembled.positions.size(); ++i) {
                // The three result lists grow together: entry i of each describes the same glyph,
                // given by its index in the caller's items.
                result.order.push_back(kept_index[assembled.positions[i]]);
                result.lines.push_back(line_number);
                result.space_before.push_back(assembled.space_before[i]);
            }
            ++line_number;
        }
    }
    return result;
}

LineFlow build_line_flow(std::span<const GlyphRecord> glyphs, std::vector<std::size_t> indices,
                         std::vector<Box> boxes, std::uint8_t frame_flag,
                         std::uint8_t orientation) {
    LineFlow flow;
    flow.frame_flag = frame_flag;
    flow.orientation = orientation;
    // Taken from the glyphs' own rects, not from the boxes passed in, which may be in a turned
    // frame. It stays infinite when no index is valid.
    flow.min_top = std::numeric_limits<float>::infinity();
    for (std::size_t index : indices) {
        if (index < glyphs.size() && glyphs[index].rect.y0 < flow.min_top) {
            flow.min_top = glyphs[index].rect.y0;
        }
    }
    std::vector<TextItem> items;
    std::vector<std::size_t> item_glyph;
    // Indices and boxes are paired by position, and any surplus in the longer list is ignored.
    const std::size_t n = std::min(indices.size(), boxes.size());
    items.reserve(n);
    item_glyph.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (indices[i] >= glyphs.size()) {
            continue;
        }
        const GlyphRecord& g = glyphs[indices[i]];
        items.push_back(TextItem{g.text, boxes[i], g.quad, g.direction_single});
        // Skipped indices make item positions differ from positions in indices, so each item
        // records its glyph for the mapping below.
        item_glyph.push_back(indices[i]);
    }
    ReadingOrder order = reading_order(std::move(items));
    flow.order.reserve(order.order.size());
    for (std::size_t position : order.order) {
        flow.order.push_back(item_glyph[position]);
    }
    flow.lines = std::move(order.lines);
    flow.space_before = std::move(order.space_before);
    return flow;
}

}  // namespace folionix::render
