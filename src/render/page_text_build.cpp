/*
 * Turns the glyphs a text device collected into one page's text in reading order. Glyphs repeated
 * by replacement text are merged or dropped first, which fixes the glyph list; from then on the
 * steps pass indices into it, so it must not be reordered. Lines that turn along a path are picked
 * out next, then the rest is split into straight rotated groups and four upright orientations.
 * Each group becomes a line flow. The upright flows form the backbone, and the path and rotated
 * groups are slotted between their lines by anchor. Glyph texts are moved into the page only at
 * that last step.
 */
#include "render/page_text_build.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>

#include "render/float_order.hpp"
#include "render/reading_order.hpp"

namespace folionix::render {

namespace {

// Replacement-text clean-up: grid cells, window and step budget bound the work on pages with
// many spans or glyphs.
constexpr float dup_cell = 8.0f;
constexpr std::int64_t max_window_cells = 4096;
constexpr std::int64_t dup_step_budget = 4194304;
// Sine above which a direction counts as rotated rather than axis-aligned.
constexpr double rotated_sine = 0.15;
// Above this many elements the sorts switch from insertion to merge sort (both stable).
constexpr std::size_t insertion_sort_limit = 20;

struct Vec {
    double x = 0;
    double y = 0;
};

double dot(Vec a, Point p) {
    return a.x * p.x + a.y * p.y;
}

Vec dir_of(const GlyphRecord& g) {
    return Vec{g.direction_x, g.direction_y};
}

// With y pointing down, direction (1, 0) gives (0, 1), so values across a horizontal line grow
// from its top to its bottom.
Vec normal_of(Vec d) {
    return Vec{-d.y, d.x};
}

// Takes a direction of unit length: at 10° the smaller component is 0.17 and the glyph counts as
// rotated, at 5° it is 0.09 and the glyph counts as upright.
bool is_rotated(const GlyphRecord& g) {
    return std::min(std::fabs(g.direction_x), std::fabs(g.direction_y)) > rotated_sine;
}

// The positive dot product keeps text running the opposite way apart, since its cross product is
// just as small.
bool shares_direction(Vec a, Vec b) {
    const double d = a.x * b.x + a.y * b.y;
    const double c = a.x * b.y - a.y * b.x;
    return d > 0 && std::fabs(c) <= rotated_sine;
}

Point mid(Point a, Point b) {
    return Point{(a.x + b.x) / 2, (a.y + b.y) / 2};
}
Point left_edge(const GlyphRecord& g) {
    return mid(g.quad[0], g.quad[3]);
}
Point right_edge(const GlyphRecord& g) {
    return mid(g.quad[1], g.quad[2]);
}

// Starts inverted, so the first value folded in sets both ends. Until then the centre is NaN.
struct Spread {
    double lo = INFINITY;
    double hi = -INFINITY;
    double centre() const { return (lo + hi) / 2; }
    double extent() const { return hi - lo; }
};

Spread quad_spread(const GlyphRecord& g, Vec axis) {
    Spread s;
    for (const Point& p : g.quad) {
        const double v = dot(axis, p);
        s.lo = std::min(s.lo, v);
        s.hi = std::max(s.hi, v);
    }
    return s;
}

Spread edge_spread(const GlyphRecord& g, Vec axis) {
    const double l = dot(axis, left_edge(g));
    const double r = dot(axis, right_edge(g));
    return Spread{std::min(l, r), std::max(l, r)};
}

// Floors rather than truncates, so -3 falls in cell -1 and not in cell 0 with +3. NaN and values
// beyond 9e15 cells go to fixed end cells, because converting a double that does not fit a 64-bit
// integer is undefined.
std::int64_t cell_of(float v) {
    const double c = std::floor(static_cast<double>(v) / dup_cell);
    if (!(c > -9.0e15)) return std::numeric_limits<std::int64_t>::min() / 4;
    if (!(c < 9.0e15)) return std::numeric_limits<std::int64_t>::max() / 4;
    return static_cast<std::int64_t>(c);
}

struct CellKey {
    std::int64_t x;
    std::int64_t y;
    bool operator==(const CellKey&) const = default;
};
struct CellHash {
    std::size_t operator()(const CellKey& k) const noexcept {
        return std::hash<std::int64_t>()(k.x * 0x9E3779B97F4A7C15ull) ^
               std::hash<std::int64_t>()(k.y);
    }
};

// Glyphs [first, end) that repeat what the replacement span with index `span` covers.
struct DupRun {
    std::size_t first;
    std::size_t end;
    std::size_t span;
};

template <typename T, typename Less>
void sort_stable(std::vector<T>& v, Less less) {
    if (v.size() > insertion_sort_limit) {
        std::stable_sort(v.begin(), v.end(), less);
        return;
    }
    for (std::size_t i = 1; i < v.size(); ++i) {
        for (std::size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) {
            std::swap(v[j], v[j - 1]);
        }
    }
}

// Step 5: runs of neighbouring glyphs; a run that turns is a line set along a path.
std::vector<std::vector<std::size_t>> find_path_lines(const std::vector<GlyphRecord>& g,
                                                      std::vector<std::uint8_t>& taken) {
    std::vector<std::vector<std::size_t>> paths;
    // A glyph's spreads along its own axes, worked out once: it is compared with the glyph
    // before it and with the one after.
    struct OwnSpreads {
        Spread across;  // along its normal
        Spread along;   // of its edges along its direction
    };
    auto own_spreads = [](const GlyphRecord& x) {
        return OwnSpreads{quad_spread(x, normal_of(dir_of(x))), edge_spread(x, dir_of(x))};
    };
    auto same_vec = [](Vec a, Vec b) { return a.x == b.x && a.y == b.y; };
    auto continues = [&](const GlyphRecord& a, const OwnSpreads& sa, const GlyphRecord& b,
                         const OwnSpreads& sb) {
        const Vec da = dir_of(a);
        const Vec db = dir_of(b);
        const double cr = da.x * db.y - da.y * db.x;
        const double dt = da.x * db.x + da.y * db.y;
        // Neighbours in one run may differ by less than 45°, where the cross product is still
        // smaller than the dot product.
        if (!(std::fabs(cr) < dt)) return false;
        // The smaller glyph height is the unit for the tolerances below; the floor of 0.1 keeps
        // flat glyphs from reducing them to nothing.
        const double h = std::max(std::min(sa.across.extent(), sb.across.extent()), 0.1);
        const Vec n = normal_of(da);
        // Measured along a's axes; b's own spreads are those when both share a direction.
        const bool same = same_vec(da, db);
        const double b_centre = same ? sb.across.centre() : quad_spread(b, n).centre();
        if (!(std::fabs(sa.across.centre() - b_centre) < 0.5 * h)) {
            return false;
        }
        const Spread& ea = sa.along;
        const Spread eb = same ? sb.along : edge_spread(b, da);
        // With h = 10 the next glyph may start up to 30 past the end of this one, and less than 20
        // before its start, which allows for overlaps and small steps back.
        return eb.lo - ea.hi < 3 * h && eb.lo > ea.lo - 2 * h;
    };
    std::size_t start = 0;
    // Takes a run as a path only if some glyph is rotated and some glyph departs from the first
    // one's direction. Comparing with the first glyph and not the neighbour catches slow curves:
    // at 5° a glyph, the third is already 10° off. Straight runs stay untaken for the later
    // grouping. It reads `start`, so it must be called before `start` moves on.
    auto close_run = [&](std::size_t end) {
        bool any_rotated = false;
        bool all_same = true;
        const Vec d0 = dir_of(g[start]);
        for (std::size_t i = start; i < end; ++i) {
            any_rotated = any_rotated || is_rotated(g[i]);
            all_same = all_same && shares_direction(d0, dir_of(g[i]));
        }
        if (any_rotated && !all_same) {
            std::vector<std::size_t> run;
            for (std::size_t i = start; i < end; ++i) {
                taken[i] = 1;
                run.push_back(i);
            }
            paths.push_back(std::move(run));
        }
    };
    OwnSpreads previous = g.empty() ? OwnSpreads{} : own_spreads(g[0]);
    // Runs one step past the last glyph so that the final run is closed too.
    for (std::size_t i = 1; i <= g.size(); ++i) {
        const OwnSpreads current = i < g.size() ? own_spreads(g[i]) : OwnSpreads{};
        if (i == g.size() || !continues(g[i - 1], previous, g[i], current)) {
            if (i > start) close_run(i);
            start = i;
        }
        previous = current;
    }
    return paths;
}

// Turns a page box into the frame where text of that orientation reads left to right with lines
// going down. On a page 600 wide, code 1 maps (100, 50, 110, 80) to (50, 490, 80, 500): page y
// becomes the reading direction, and lines further right come first.
Box frame_box(const Box& b, std::uint8_t code, float w, float h) {
    switch (code) {
        case 1: return Box{b.y0, w - b.x1, b.y1, w - b.x0};
        case 2: return Box{w - b.x1, h - b.y1, w - b.x0, h - b.y0};
        case 3: return Box{h - b.y1, b.x0, h - b.y0, b.x1};
        default: return b;
    }
}

// A path line or rotated group with the smallest upright position among its glyphs, empty until
// that is worked out.
struct SideGroup {
    LineFlow flow;
    std::optional<std::size_t> anchor;
};

// A missing anchor sorts after every present one, and two missing ones are equal, which keeps this
// a strict order.
bool anchor_less(const std::optional<std::size_t>& a, const std::optional<std::size_t>& b) {
    if (!a) return false;
    if (!b) return true;
    return *a < *b;
}

}  // namespace

// Looks near each span's first covered glyph for consecutive glyphs with the same texts at nearly
// the same places. A matching run is replaced by one merged glyph carrying the span's text. The
// glyphs that merged spans point at are marked beforehand, so they are never taken for duplicates
// themselves.
std::vector<GlyphRecord> remove_replaced_duplicates(std::vector<GlyphRecord> glyphs,
                                                    const std::vector<ReplacementSpan>& spans) {
    if (spans.empty()) return glyphs;
    const std::size_t n = glyphs.size();
    std::vector<std::uint8_t> marked(n, 0);
    for (const ReplacementSpan& s : spans) {
        if (s.merged && s.index < n) marked[s.index] = 1;
    }
    std::unordered_map<CellKey, std::vector<std::size_t>, CellHash> grid;
    for (std::size_t i = 0; i < n; ++i) {
        if (!marked[i]) {
            grid[CellKey{cell_of(glyphs[i].rect.x0), cell_of(glyphs[i].rect.y0)}].push_back(i);
        }
    }
    std::vector<DupRun> runs;
    std::int64_t budget = dup_step_budget;
    bool out_of_budget = false;
    for (std::size_t si = 0; si < spans.size() && !out_of_budget; ++si) {
        const auto& cov = spans[si].covered;
        if (cov.empty()) continue;
        const Box& f = cov[0].second;
        // The tolerance is a fifth of the glyph's height. For a glyph 10 high at (100, 200) it is
        // 2, so corners from 98 to 102 and from 198 to 202 are searched: cell column 12, rows 24
        // and 25.
        const float t = std::max(f.y1 - f.y0, 0.1f) * 0.2f;
        const std::int64_t cx0 = cell_of(f.x0 - t), cx1 = cell_of(f.x0 + t);
        const std::int64_t cy0 = cell_of(f.y0 - t), cy1 = cell_of(f.y0 + t);
        if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > max_window_cells) continue;
        const std::size_t len = cov.size();
        const std::int64_t candidate_cost = 2 * static_cast<std::int64_t>(len) + 1;
        for (std::int64_t cx = cx0; cx <= cx1 && !out_of_budget; ++cx) {
            for (std::int64_t cy = cy0; cy <= cy1 && !out_of_budget; ++cy) {
                if (budget < 1) { out_of_budget = true; break; }
                budget -= 1;
                auto it = grid.find(CellKey{cx, cy});
                if (it == grid.end()) continue;
                for (std::size_t i : it->second) {
                    // The full cost of a candidate is charged before comparing, even if its first
                    // glyph already differs. When the budget runs out the search ends, but the
                    // runs found so far are still replaced.
                    if (budget < candidate_cost) { out_of_budget = true; break; }
                    budget -= candidate_cost;
                    if (i + len > n) continue;
                    bool match = true;
                    for (std::size_t k = 0; k < len && match; ++k) {
                        const GlyphRecord& g = glyphs[i + k];
                        const Box& cb = cov[k].second;
                        const float tol = std::max(cb.y1 - cb.y0, 0.1f) * 0.2f;
                        // The grid still lists glyphs marked since it was built, so the mark is
                        // checked again here. This keeps runs from overlapping, which the rebuild
                        // below relies on.
                        match = !marked[i + k] && g.text == cov[k].first &&
                                std::fabs(g.rect.x0 - cb.x0) < tol &&
                                std::fabs(g.rect.y0 - cb.y0) < tol;
                    }
                    if (!match) continue;
                    for (std::size_t k = 0; k < len; ++k) marked[i + k] = 1;
                    runs.push_back(DupRun{i, i + len, si});
                }
            }
        }
    }
    if (runs.empty()) return glyphs;
    // Runs were found in span order; the copy below walks the glyphs once from front to back and
    // needs them by position.
    std::stable_sort(runs.begin(), runs.end(),
                     [](const DupRun& a, const DupRun& b) { return a.first < b.first; });
    std::vector<GlyphRecord> out;
    out.reserve(n);
    std::size_t next = 0;
    for (const DupRun& r : runs) {
        for (; next < r.first; ++next) out.push_back(std::move(glyphs[next]));
        const std::string& text = spans[r.span].text;
        // A span whose text has nothing visible removes its run without a substitute.
        if (has_visible_char(text)) {
            std::span<const GlyphRecord> run(glyphs.data() + r.first, r.end - r.first);
            if (auto merged = merge_replacement_run(run, text)) {
                out.push_back(std::move(*merged));
            } else {
                // Merging only reads the run, so when it declines, the original glyphs are still
                // whole and are kept.
                for (std::size_t k = r.first; k < r.end; ++k) out.push_back(std::move(glyphs[k]));
            }
        }
        next = r.end;
    }
    for (; next < n; ++next) out.push_back(std::move(glyphs[next]));
    return out;
}

// Takes the groups by value because their index lists are moved into the flows. Empty groups give
// no flow, so the result may hold fewer than four.
std::vector<LineFlow> upright_boxes(const std::vector<GlyphRecord>& glyphs,
                                    std::array<std::vector<std::size_t>, 4> groups, float width,
                                    float height) {
    std::vector<LineFlow> flows;
    for (std::uint8_t code = 0; code < 4; ++code) {
        std::vector<std::size_t>& idx = groups[code];
        if (idx.empty()) continue;
        std::vector<Box> boxes;
        boxes.reserve(idx.size());
        for (std::size_t i : idx) boxes.push_back(frame_box(glyphs[i].rect, code, width, height));
        flows.push_back(build_line_flow(glyphs, std::move(idx), std::move(boxes), 1, code));
    }
    return flows;
}

std::vector<LineFlow> order_orientation_buckets(const std::vector<GlyphRecord>& glyphs,
                                                std::array<std::vector<std::size_t>, 4> buckets,
                                                float width, float height) {
    std::vector<LineFlow> flows = upright_boxes(glyphs, std::move(buckets), width, height);
    sort_stable(flows, [](const LineFlow& a, const LineFlow& b) {
        return total_less(a.min_top, b.min_top);
    });
    return flows;
}

// Gives a group upright boxes so that it can be ordered like ordinary text. A straight group is
// measured along and across its first glyph's direction; a path is unrolled glyph by glyph onto a
// straight line.
LineFlow order_rotated_group(const std::vector<GlyphRecord>& glyphs,
                             std::vector<std::size_t> indices, bool path) {
    std::vector<Box> boxes;
    boxes.reserve(indices.size());
    if (!path) {
        const Vec d = indices.empty() ? Vec{1, 0} : dir_of(glyphs[indices[0]]);
        const Vec n = normal_of(d);
        for (std::size_t i : indices) {
            const Spread along = edge_spread(glyphs[i], d);
            const Spread across = quad_spread(glyphs[i], n);
            boxes.push_back(Box{static_cast<float>(along.lo), static_cast<float>(across.lo),
                                static_cast<float>(along.hi), static_cast<float>(across.hi)});
        }
    } else {
        double pos = 0;
        double centre = 0;
        for (std::size_t k = 0; k < indices.size(); ++k) {
            const GlyphRecord& g = glyphs[indices[k]];
            const Vec d = dir_of(g);
            if (k > 0) {
                const GlyphRecord& p = glyphs[indices[k - 1]];
                const Vec pd = dir_of(p);
                const Vec pn = normal_of(pd);
                // Each step is measured in the previous glyph's axes, which takes the turning out.
                // If that glyph points along (1, 0) and the left edges lie at x = 10 and x = 22,
                // the position grows by 12.
                pos += dot(pd, left_edge(g)) - dot(pd, left_edge(p));
                centre += quad_spread(g, pn).centre() - quad_spread(p, pn).centre();
            }
            const double w = dot(d, right_edge(g)) - dot(d, left_edge(g));
            const double half = quad_spread(g, normal_of(d)).extent() / 2;
            boxes.push_back(Box{static_cast<float>(pos), static_cast<float>(centre - half),
                                static_cast<float>(pos + w), static_cast<float>(centre + half)});
        }
    }
    return build_line_flow(glyphs, std::move(indices), std::move(boxes), 0, 0);
}

void PageText::push_line(const LineFlow& flow, std::size_t from, std::size_t to, bool side,
                         std::vector<GlyphRecord>& glyphs, std::vector<std::uint8_t>& taken) {
    // Fixed before anything is appended, so all entries of a main line share it; at the largest
    // value it stays there instead of wrapping to 0.
    const std::uint32_t n =
        lines.empty() ? 0 : (lines.back() == UINT32_MAX ? UINT32_MAX : lines.back() + 1);
    for (std::size_t k = from; k < to && k < flow.order.size(); ++k) {
        const std::size_t src = flow.order[k];
        if (src >= glyphs.size() || taken[src]) continue;
        taken[src] = 1;
        std::uint32_t line = n;
        if (side) {
            const std::uint64_t sum = static_cast<std::uint64_t>(n) + flow.lines[k];
            line = sum > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(sum);
        }
        GlyphRecord& g = glyphs[src];
        chars.push_back(PageChar{std::move(g.text), g.rect, g.quad, g.direction_single});
        lines.push_back(line);
        space_before.push_back(flow.space_before[k]);
    }
}

std::expected<PageText, std::string> build_page_text(TextDevice device, float width,
                                                     float height) {
    std::vector<GlyphRecord> glyphs =
        remove_replaced_duplicates(std::move(device.glyphs()), device.spans());
    // Fails the whole page with the message; no partial text is returned.
    if (device.mixed()) return std::unexpected(std::string(mixed_span_message));

    std::vector<std::uint8_t> taken(glyphs.size(), 0);
    // Must come before the grouping below, which skips the glyphs marked here; otherwise a curved
    // line would be scattered over several groups.
    std::vector<std::vector<std::size_t>> paths = find_path_lines(glyphs, taken);

    std::array<std::vector<std::size_t>, 4> buckets;
    std::vector<std::vector<std::size_t>> rotated;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (taken[i]) continue;
        if (is_rotated(glyphs[i])) {
            // Compares with the group's first glyph, so a group's direction cannot drift as it
            // grows. The first group that fits takes the glyph.
            auto it = std::find_if(rotated.begin(), rotated.end(), [&](const auto& grp) {
                return shares_direction(dir_of(glyphs[grp[0]]), dir_of(glyphs[i]));
            });
            if (it == rotated.end()) {
                rotated.push_back({i});
            } else {
                it->push_back(i);
            }
        } else {
            buckets[glyphs[i].orientation & 3].push_back(i);
        }
    }
    std::vector<LineFlow> main = order_orientation_buckets(glyphs, buckets, width, height);

    std::vector<SideGroup> sides;
    for (auto& p : paths) sides.push_back({order_rotated_group(glyphs, std::move(p), true), {}});
    for (auto& r : rotated) sides.push_back({order_rotated_group(glyphs, std::move(r), false), {}});

    // Anchors place each side group where its glyphs would fall if they were upright.
    std::vector<std::optional<std::size_t>> anchor(glyphs.size());
    // Without side groups the anchors stay empty, and the weaving below has nothing to insert.
    if (!sides.empty()) {
        std::array<std::vector<std::size_t>, 4> all;
        for (std::size_t i = 0; i < glyphs.size(); ++i) all[glyphs[i].orientation & 3].push_back(i);
        std::size_t next = 0;
        for (const LineFlow& f : order_orientation_buckets(glyphs, all, width, height)) {
            for (std::size_t i : f.order) anchor[i] = next++;
        }
        for (SideGroup& s : sides) {
            for (std::size_t i : s.flow.order) {
                if (anchor_less(anchor[i], s.anchor)) s.anchor = anchor[i];
            }
        }
        sort_stable(sides, [](const SideGroup& a, const SideGroup& b) {
            return anchor_less(a.anchor, b.anchor);
        });
    }

    // Separate from `taken`, which already marks the path glyphs: push_line would skip them all.
    std::vector<std::uint8_t> used(glyphs.size(), 0);
    PageText page;
    page.chars.reserve(glyphs.size());
    page.lines.reserve(glyphs.size());
    page.space_before.reserve(glyphs.size());
    std::size_t next_side = 0;
    for (const LineFlow& flow : main) {
        std::size_t k = 0;
        while (k < flow.order.size()) {
            std::size_t end = k + 1;
            while (end < flow.order.size() && flow.lines[end] == flow.lines[k]) ++end;
            std::optional<std::size_t> line_anchor;
            for (std::size_t j = k; j < end; ++j) {
                if (anchor_less(anchor[flow.order[j]], line_anchor)) line_anchor = anchor[flow.order[j]];
            }
            // Side groups go before the first main line with a larger anchor. With lines anchored
            // at 0, 40 and 90, a group anchored at 35 lands between the first two.
            while (next_side < sides.size() && sides[next_side].anchor &&
                   anchor_less(sides[next_side].anchor, line_anchor)) {
                const LineFlow& s = sides[next_side++].flow;
                page.push_line(s, 0, s.order.size(), true, glyphs, used);
            }
            page.push_line(flow, k, end, false, glyphs, used);
            k = end;
        }
    }
    // Groups anchored after the last main line follow it; on a page with only rotated or curved
    // text, everything is appended here.
    for (; next_side < sides.size(); ++next_side) {
        const LineFlow& s = sides[next_side].flow;
        page.push_line(s, 0, s.order.size(), true, glyphs, used);
    }
    return page;
}

}  // namespace folionix::render
