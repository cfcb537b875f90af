#include "render/gutter_split.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace folionix::render {

namespace {

// Fewer lines than this on either side of a strip are a coincidence of word spaces.
constexpr std::size_t min_lines = 3;
// A column's piece of a line is at least this many line heights wide.
constexpr float min_piece = 4;
// Wider than this many line heights is no word space even in a loose justified line: it parts
// the cells of a table row, whose narrow figures make no column.
constexpr float cell_gap_heights = 1.5f;
// Fewer glyphs than this on a line don't show that it is set on a character grid.
constexpr std::size_t min_grid_glyphs = 8;

struct Strip {
    float x0 = 0;
    float x1 = 0;
};

std::vector<Strip> gaps_of(const LineExtent& line, float min_width) {
    std::vector<Strip> gaps;
    if (line.boxes.empty()) {
        return gaps;
    }
    float reach = line.boxes.front().x1;
    for (std::size_t i = 1; i < line.boxes.size(); ++i) {
        const Box& b = line.boxes[i];
        if (b.x0 - reach >= min_width) {
            gaps.push_back(Strip{reach, b.x0});
        }
        reach = std::max(reach, b.x1);
    }
    return gaps;
}

float reach_of(const LineExtent& line) {
    float reach = line.boxes.front().x1;
    for (const Box& b : line.boxes) {
        reach = std::max(reach, b.x1);
    }
    return reach;
}

// The stretch of a line between the gaps around `from`..`to` that are wider than `cell_gap`:
// the cell a table row holds there, or the whole column piece of a line of running text, whose
// word spaces are narrower.
Strip piece_around(const LineExtent& line, const std::vector<Strip>& gaps, float from, float to,
                   float cell_gap) {
    Strip piece{line.boxes.front().x0, reach_of(line)};
    for (const Strip& g : gaps) {
        if (g.x1 - g.x0 < cell_gap) {
            continue;
        }
        if (g.x1 <= from) {
            piece.x0 = std::max(piece.x0, g.x1);
        } else if (g.x0 >= to) {
            piece.x1 = std::min(piece.x1, g.x0);
        }
    }
    return piece;
}

// The pitch of a line set on a fixed-pitch character grid, every glyph as wide as the others and
// starting a whole number of pitches from the line's first, or 0. A code listing's comments are
// set off from its instructions by spaces of that grid, all starting at one column: a strip
// that only such lines cross is the listing's own spacing, not a gutter between text columns,
// whose justified or proportional lines never keep one grid across it.
}  // namespace

float grid_pitch(const LineExtent& line) {
    if (line.boxes.size() < min_grid_glyphs) {
        return 0;
    }
    const Box& first = line.boxes.front();
    const float pitch = first.x1 - first.x0;
    if (!(pitch > 0)) {
        return 0;
    }
    for (const Box& b : line.boxes) {
        const float steps = (b.x0 - first.x0) / pitch;
        if (std::fabs((b.x1 - b.x0) - pitch) > 0.03f * pitch ||
            std::fabs(steps - std::round(steps)) > 0.15f) {
            return 0;
        }
    }
    return pitch;
}

namespace {

enum class Relation { Crosses, Beside, Blocks };

// How a line stands to a strip: crossing it through one of its gaps (which then narrows the
// strip to their common part), lying to one side of it, or overlapping it with a glyph.
Relation relate(const LineExtent& line, const std::vector<Strip>& gaps, Strip& strip,
                float min_width, std::size_t& which) {
    // Larger type has wider word spaces: a title's does not cross a gutter below it.
    const float needed = std::max(min_width, 0.5f * line.height);
    for (std::size_t k = 0; k < gaps.size(); ++k) {
        const float lo = std::max(gaps[k].x0, strip.x0);
        const float hi = std::min(gaps[k].x1, strip.x1);
        if (hi - lo >= needed) {
            strip = Strip{lo, hi};
            which = k;
            return Relation::Crosses;
        }
    }
    // A line to one side may reach a little into the strip (the glyphs of a justified column
    // end a fraction apart): the strip narrows to what it leaves free.
    const float x0 = line.boxes.front().x0;
    const float x1 = reach_of(line);
    Strip narrowed = strip;
    if (x1 <= strip.x1 - needed) {
        narrowed.x0 = std::max(strip.x0, x1);
    } else if (x0 >= strip.x0 + needed) {
        narrowed.x1 = std::min(strip.x1, x0);
    } else {
        return Relation::Blocks;
    }
    if (narrowed.x1 - narrowed.x0 < needed) {
        return Relation::Blocks;
    }
    strip = narrowed;
    return Relation::Beside;
}

}  // namespace

std::vector<std::vector<float>> gutter_cuts(const std::vector<LineExtent>& lines) {
    std::vector<std::vector<float>> cuts(lines.size());
    if (lines.size() < min_lines) {
        return cuts;
    }
    std::vector<float> heights;
    heights.reserve(lines.size());
    for (const LineExtent& line : lines) {
        heights.push_back(line.height);
    }
    std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
    const float usual = heights[heights.size() / 2];
    // Narrower than half the usual type's height is a word space even in a justified line.
    const float min_width = std::max(0.5f * usual, 1.0f);
    // Producers set a column edge to a fraction of a point; word starts after a river of spaces
    // wander by more.
    const float edge_tolerance = std::max(0.05f * usual, 0.3f);

    std::vector<std::vector<Strip>> gaps(lines.size());
    std::vector<std::vector<std::uint8_t>> used(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        gaps[i] = gaps_of(lines[i], min_width);
        used[i].assign(gaps[i].size(), 0);
    }

    struct Crossing {
        std::size_t line;
        std::size_t gap;
    };
    // What lies on each side of a strip over the lines it runs down: the pieces' or lines'
    // inner edges (where a column ends on the left and starts on the right), counted only for
    // pieces wide enough to be column text, so that a list's numbers before their indented
    // items are no column.
    struct Side {
        std::vector<float> edges;
        void add(float from, float to, float inner, float min_width) {
            if (to - from >= min_width) {
                edges.push_back(inner);
            }
        }
    };
    std::vector<Crossing> crossing;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (std::size_t k = 0; k < gaps[i].size(); ++k) {
            if (used[i][k]) {
                continue;
            }
            Strip strip = gaps[i][k];
            crossing.assign(1, Crossing{i, k});
            std::vector<std::size_t> beside;
            const auto visit = [&](std::size_t j) {
                std::size_t which = 0;
                const Relation r = relate(lines[j], gaps[j], strip, min_width, which);
                if (r == Relation::Crosses) {
                    crossing.push_back(Crossing{j, which});
                } else if (r == Relation::Beside) {
                    beside.push_back(j);
                }
                return r != Relation::Blocks;
            };
            for (std::size_t j = i; j-- > 0 && visit(j);) {
            }
            for (std::size_t j = i + 1; j < lines.size() && visit(j); ++j) {
            }
            Side left;
            Side right;
            const float wide = min_piece * usual;
            // Each side's piece ends at the line's next cell gap: the columns of a table are
            // no text columns.
            const float cell_gap = cell_gap_heights * usual;
            for (const Crossing& c : crossing) {
                const Strip& g = gaps[c.line][c.gap];
                const Strip piece = piece_around(lines[c.line], gaps[c.line], g.x0, g.x1, cell_gap);
                left.add(piece.x0, g.x0, g.x0, wide);
                right.add(g.x1, piece.x1, g.x1, wide);
            }
            for (std::size_t j : beside) {
                const LineExtent& line = lines[j];
                const float x0 = line.boxes.front().x0;
                const float x1 = reach_of(line);
                if (x1 <= strip.x0 + edge_tolerance) {
                    const Strip piece = piece_around(line, gaps[j], x1, x1, cell_gap);
                    left.add(piece.x0, x1, x1, wide);
                } else {
                    const Strip piece = piece_around(line, gaps[j], x0, x0, cell_gap);
                    right.add(x0, piece.x1, x0, wide);
                }
            }
            if (left.edges.size() < min_lines || right.edges.size() < min_lines) {
                continue;
            }
            // A column edge along the strip: the text after it starts at its right side, or
            // the text before it ends at its left side (a justified column). Rivers of word
            // spaces do neither, and the lines of another column further off don't count.
            const auto at = [&](const std::vector<float>& edges, float x) {
                return std::ranges::count_if(
                    edges, [&](float e) { return std::fabs(e - x) <= edge_tolerance; });
            };
            if (at(right.edges, strip.x1) < static_cast<std::ptrdiff_t>(min_lines) &&
                at(left.edges, strip.x0) < static_cast<std::ptrdiff_t>(min_lines)) {
                continue;
            }
            // Column text bounds the strip on both sides. Where what comes nearest on one side
            // is only a short piece (a list's bullet or number set out before its item), the
            // strip is the gap after the marker, and the other column's lines lie further off.
            if (at(left.edges, strip.x0) == 0 || at(right.edges, strip.x1) == 0) {
                continue;
            }
            const float pitch = grid_pitch(lines[crossing.front().line]);
            if (pitch > 0 && std::ranges::all_of(crossing, [&](const Crossing& c) {
                    return std::fabs(grid_pitch(lines[c.line]) - pitch) <= 0.03f * pitch;
                })) {
                continue;
            }
            const float cut = (strip.x0 + strip.x1) / 2;
            for (const Crossing& c : crossing) {
                used[c.line][c.gap] = 1;
                cuts[c.line].push_back(cut);
            }
        }
    }
    for (auto& line_cuts : cuts) {
        std::sort(line_cuts.begin(), line_cuts.end());
        line_cuts.erase(std::unique(line_cuts.begin(), line_cuts.end()), line_cuts.end());
    }
    return cuts;
}

}  // namespace folionix::render
