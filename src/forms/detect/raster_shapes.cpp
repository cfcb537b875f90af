/*
 * Finds boxes and horizontal writing lines in an RGBA image of a page. Pixels become grey, then
 * dark or not against their surroundings, and long dark runs along rows and columns become two
 * masks of ruling lines. Boxes are the areas those lines enclose, found by flood fill and trimmed
 * around writing; lines are connected groups of horizontal runs whose ends don't both meet upright
 * strokes. Work is done in pixels with rows counted downwards, and results are divided by the
 * scale and flipped to y up at the very end.
 */
#include "forms/detect/raster_shapes.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace folionix::forms {

namespace {

// Ink this dark is dark anywhere; lighter ink is dark when below 4/5 of its surroundings.
constexpr std::uint32_t kAlwaysDark = 96;
// Grey this light or lighter is never dark, however bright its surroundings.
constexpr std::uint32_t kNeverDark = 224;
// Limits the averaging window to 401 samples across, whatever the scale.
constexpr std::uint32_t kMaxMeanRadius = 200;
// Marks ruling pixels and pixels no flood has reached yet; judge_region treats the two alike.
constexpr std::uint32_t kNoLabel = 0;
// Stops one short of the maximum so that incrementing the label can't wrap round to kNoLabel.
constexpr std::uint32_t kLastLabel = std::numeric_limits<std::uint32_t>::max() - 1;

// The value must be non-negative and fit 32 bits, so the scale has to be checked before Lengths is
// built. The lower bound keeps small scales from rounding a length to zero.
std::uint32_t rounded(double value, std::uint32_t least) {
    return std::max(least, static_cast<std::uint32_t>(std::round(value)));
}

// Lengths in pixels that follow from the scale.
struct Lengths {
    // At scale 2 this gives radius 20, shortest_run 8, gap 2, pad 2, margin 4, smallest_side 8 and
    // tallest_box 240. The extra 1 in pad makes up for the pixel that dilated_union takes from the
    // region on each side.
    explicit Lengths(double s)
        : radius(std::min(kMaxMeanRadius, rounded(10 * s, 2))),
          shortest_run(rounded(4 * s, 1)),
          gap(rounded(s, 1)),
          pad(rounded(s / 2, 1) + 1),
          margin(rounded(2 * s, 1)),
          smallest_side(static_cast<std::uint32_t>(std::floor(4 * s))),
          tallest_box(static_cast<std::uint32_t>(std::floor(120 * s))) {}
    std::uint32_t radius, shortest_run, gap, pad, margin, smallest_side, tallest_box;
};

std::vector<std::uint8_t> grey_of(std::span<const std::uint8_t> rgba, std::size_t pixels) {
    std::vector<std::uint8_t> grey(pixels);
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* p = &rgba[4 * i];
        // The weights add up to 256, so white stays exactly 255. Adding the missing alpha suits
        // colour already multiplied by it: black at alpha 128 gives 127. The clamp below covers
        // colour that isn't.
        const std::uint32_t luma = (77u * p[0] + 150u * p[1] + 29u * p[2]) / 256;
        // Transparent pixels count as white paper.
        grey[i] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, luma + 255 - p[3]));
    }
    return grey;
}

// Box means of one line of samples (stride apart) with a running sum, divided by the samples
// inside the image.
void line_means(const std::uint8_t* in, std::uint8_t* out, std::size_t count, std::size_t stride,
                std::size_t radius) {
    // Starts as the window of sample 0, which reaches from 0 to radius. The input and output must
    // not overlap, because samples are read again when they leave the window.
    std::uint32_t sum = 0;
    const std::size_t first_window = std::min(count, radius + 1);
    for (std::size_t i = 0; i < first_window; ++i)
        sum += in[i * stride];
    for (std::size_t i = 0; i < count; ++i) {
        // The window is cut off at both ends: with radius 2 and 10 samples, sample 0 averages 0 to
        // 2, sample 5 averages 3 to 7 and sample 9 averages 7 to 9.
        const std::size_t lo = i >= radius ? i - radius : 0;
        const std::size_t hi = std::min(count - 1, i + radius);
        out[i * stride] = static_cast<std::uint8_t>(sum / std::max<std::size_t>(1, hi - lo + 1));
        // Slides the sum on to the window of the next sample: one enters on the right if it
        // exists, one leaves on the left once the window has moved clear of the start.
        if (i + radius + 1 < count)
            sum += in[(i + radius + 1) * stride];
        if (i >= radius)
            sum -= in[(i - radius) * stride];
    }
}

// Averages along rows and then averages those results along columns, which gives the mean of a
// square window at a cost that doesn't grow with the radius. Both passes round down, so the result
// can be slightly low.
std::vector<std::uint8_t> local_mean(const std::vector<std::uint8_t>& grey, std::uint32_t w,
                                     std::uint32_t h, std::uint32_t radius) {
    std::vector<std::uint8_t> across(grey.size());
    for (std::size_t y = 0; y < h; ++y)
        line_means(&grey[y * w], &across[y * w], w, 1, radius);
    std::vector<std::uint8_t> mean(grey.size());
    for (std::size_t x = 0; x < w; ++x)
        line_means(&across[x], &mean[x], h, w, radius);
    return mean;
}

std::vector<std::uint8_t> dark_mask(const std::vector<std::uint8_t>& grey,
                                    const std::vector<std::uint8_t>& mean) {
    std::vector<std::uint8_t> dark(grey.size());
    for (std::size_t i = 0; i < grey.size(); ++i) {
        const std::uint32_t g = grey[i];
        // The 4/5 test in whole numbers: with a mean of 200, grey 150 is dark (750 < 800) and grey
        // 170 is not (850).
        dark[i] = g < kAlwaysDark || (g < kNeverDark && 5 * g < 4u * mean[i]) ? 1 : 0;
    }
    return dark;
}

// Thickening by one pixel up, down, left and right closes small gaps where a horizontal and a
// vertical run nearly meet, through which a flood would leak out of a box.
std::vector<std::uint8_t> dilated_union(const std::vector<std::uint8_t>& a,
                                        const std::vector<std::uint8_t>& b, std::uint32_t w,
                                        std::uint32_t h) {
    std::vector<std::uint8_t> joined(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        joined[i] = a[i] | b[i];
    // Written to a second buffer, as growing in place would spread a pixel on through the whole
    // row.
    std::vector<std::uint8_t> out(a.size());
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            const std::size_t i = y * w + x;
            out[i] = joined[i] | (x > 0 ? joined[i - 1] : 0) | (x + 1 < w ? joined[i + 1] : 0) |
                     (y > 0 ? joined[i - w] : 0) | (y + 1 < h ? joined[i + w] : 0);
        }
    }
    return out;
}

struct Region {
    std::uint32_t x0, y0, x1, y1;  // x1, y1 one past the last
    // Pixels reached by the flood; set against the bounding box, it tells how solid the region is.
    std::uint64_t count = 0;
    bool touches_border = false;
};

// The longest stretch of entries that are false, as [start, end); the first wins a tie.
std::pair<std::size_t, std::size_t> longest_clear(const std::vector<bool>& inked) {
    std::pair<std::size_t, std::size_t> best{0, 0};
    std::size_t start = 0;
    for (std::size_t i = 0; i <= inked.size(); ++i) {
        // The position past the end counts as inked so that a stretch reaching the end is closed
        // too. Entries 1 0 0 1 0 give [1, 3), and all inked gives the empty [0, 0).
        if (i == inked.size() || inked[i]) {
            if (i - start > best.second - best.first)
                best = {start, i};
            start = i + 1;
        }
    }
    return best;
}

// All masks hold one byte per pixel in row order, and pixel indexes are stored in 32 bits, so w *
// h must fit them. find_boxes and find_lines each add to shapes_ without needing the other's
// results.
class RasterScan {
  public:
    RasterScan(std::uint32_t w, std::uint32_t h, double s, const Lengths& lengths,
               std::vector<std::uint8_t> dark, std::vector<std::uint8_t> horizontal,
               std::vector<std::uint8_t> vertical)
        : w_(w),
          h_(h),
          s_(s),
          len_(lengths),
          dark_(std::move(dark)),
          horizontal_(std::move(horizontal)),
          vertical_(std::move(vertical)) {}

    void find_boxes() {
        const std::vector<std::uint8_t> lines = dilated_union(horizontal_, vertical_, w_, h_);
        labels_.assign(lines.size(), kNoLabel);
        std::uint32_t next_label = 1;
        for (std::size_t start = 0; start < lines.size(); ++start) {
            // Ruling pixels are never flooded and keep kNoLabel.
            if (lines[start] != 0 || labels_[start] != kNoLabel)
                continue;
            if (next_label > kLastLabel)
                return;
            const Region region = flood(start, next_label, lines);
            // Must follow its own flood directly: judge_region counts unlabelled dark pixels as
            // writing, and later floods would give some of them another label.
            judge_region(region, next_label);
            ++next_label;
            if (shapes_.boxes.size() >= kRasterMaxShapes)
                return;
        }
    }

    void find_lines() {
        std::vector<std::uint8_t> seen(horizontal_.size());
        std::vector<std::uint32_t> stack;
        for (std::size_t start = 0; start < horizontal_.size(); ++start) {
            if (horizontal_[start] == 0 || seen[start] != 0)
                continue;
            // Reversed extremes, so the first pixel sets all four.
            std::uint32_t x0 = w_, x1 = 0, y0 = h_, y1 = 0;
            std::uint64_t count = 0;
            double row_sum = 0;
            seen[start] = 1;
            stack.assign(1, static_cast<std::uint32_t>(start));
            while (!stack.empty()) {
                const std::uint32_t i = stack.back();
                stack.pop_back();
                const std::uint32_t x = i % w_, y = i / w_;
                x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
                ++count;
                row_sum += y;
                // Diagonal neighbours count, so a slightly tilted line that steps from row to row
                // stays in one piece.
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const std::int64_t nx = static_cast<std::int64_t>(x) + dx;
                        const std::int64_t ny = static_cast<std::int64_t>(y) + dy;
                        if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_)
                            continue;
                        const std::size_t n = static_cast<std::size_t>(ny) * w_ + nx;
                        if (horizontal_[n] != 0 && seen[n] == 0) {
                            // Marked when pushed rather than when popped, so no pixel enters the
                            // stack twice.
                            seen[n] = 1;
                            stack.push_back(static_cast<std::uint32_t>(n));
                        }
                    }
                }
            }
            // Past the limit, groups are still traced but no longer reported.
            if (shapes_.lines.size() < kRasterMaxShapes)
                judge_line(x0, x1, y0, y1, count, row_sum);
        }
    }

    PageShapes take() { return std::move(shapes_); }

  private:
    // Fills from start through unlabelled pixels off the ruling lines and measures the area. It
    // steps in four directions only, so it can't slip diagonally between two ruling pixels that
    // touch at a corner.
    Region flood(std::size_t start, std::uint32_t label, const std::vector<std::uint8_t>& lines) {
        Region region{w_, h_, 0, 0};
        // A member, so its memory is reused from one region to the next.
        std::vector<std::uint32_t>& stack = stack_;
        labels_[start] = label;
        stack.assign(1, static_cast<std::uint32_t>(start));
        while (!stack.empty()) {
            const std::uint32_t i = stack.back();
            stack.pop_back();
            const std::uint32_t x = i % w_, y = i / w_;
            region.x0 = std::min(region.x0, x), region.x1 = std::max(region.x1, x + 1);
            region.y0 = std::min(region.y0, y), region.y1 = std::max(region.y1, y + 1);
            ++region.count;
            // An area that reaches the image edge isn't enclosed by lines; judge_region rejects
            // it.
            if (x == 0 || y == 0 || x + 1 == w_ || y + 1 == h_)
                region.touches_border = true;
            const auto visit = [&](std::size_t n) {
                if (lines[n] == 0 && labels_[n] == kNoLabel) {
                    labels_[n] = label;
                    stack.push_back(static_cast<std::uint32_t>(n));
                }
            };
            if (x > 0)
                visit(i - 1);
            if (x + 1 < w_)
                visit(i + 1);
            if (y > 0)
                visit(i - w_);
            if (y + 1 < h_)
                visit(i + w_);
        }
        return region;
    }

    void judge_region(const Region& r, std::uint32_t label) {
        const std::uint32_t w = r.x1 - r.x0, h = r.y1 - r.y0;
        // At scale 2 both sides need at least 8 pixels and the height at most 240; the width has
        // no upper limit.
        if (w < len_.smallest_side || h < len_.smallest_side || h > len_.tallest_box)
            return;
        // An area filling less than three quarters of its bounding box is too ragged or bent to be
        // a rectangular field.
        if (r.touches_border || static_cast<double>(r.count) < 0.75 * w * h)
            return;
        // Writing inside: dark pixels of this region, of ruling lines or of regions still ahead.
        std::vector<std::uint32_t> per_row(h), per_column(w);
        for (std::uint32_t y = r.y0; y < r.y1; ++y) {
            for (std::uint32_t x = r.x0; x < r.x1; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * w_ + x;
                const std::uint32_t owner = labels_[i];
                if (dark_[i] != 0 && (owner == label || owner == kNoLabel)) {
                    ++per_row[y - r.y0];
                    ++per_column[x - r.x0];
                }
            }
        }
        // Tolerates specks: a row 600 pixels wide counts as inked from its fourth dark pixel, one
        // narrower than 400 from its second.
        const std::uint32_t row_limit = std::max<std::uint32_t>(1, w / 200);
        const std::uint32_t column_limit = std::max<std::uint32_t>(1, h / 200);
        std::vector<bool> row_inked(h), column_inked(w);
        bool any_row_inked = false;
        for (std::uint32_t i = 0; i < h; ++i) {
            row_inked[i] = per_row[i] > row_limit;
            any_row_inked = any_row_inked || row_inked[i];
        }
        for (std::uint32_t i = 0; i < w; ++i)
            column_inked[i] = per_column[i] > column_limit;

        // Signed 64-bit values, because taking pad from an edge near zero would wrap in unsigned
        // arithmetic.
        const std::int64_t pad = len_.pad, gap = len_.gap;
        const std::int64_t x0 = r.x0, y0 = r.y0, x1 = r.x1, y1 = r.y1;
        const std::int64_t full_w = w_, full_h = h_;
        // Without writing, the box reaches out by pad on every side, into the ruling lines around
        // it, but not past the image.
        std::int64_t left = std::max<std::int64_t>(0, x0 - pad);
        std::int64_t right = std::min(full_w, x1 + pad);
        std::int64_t top = std::max<std::int64_t>(0, y0 - pad);
        std::int64_t bottom = std::min(full_h, y1 + pad);
        if (any_row_inked) {
            // A small box with a mark in it is ticked or filled in already.
            if (w <= 24 * s_ && h <= 24 * s_)
                return;
            // With writing inside, only the largest free strip is kept: full-width rows if they
            // are high enough, else full-height columns. At scale 1, a box 200 wide and 60 high
            // with a label in rows 5 to 14 keeps rows 15 to 59.
            const auto [r0, r1] = longest_clear(row_inked);
            const auto [c0, c1] = longest_clear(column_inked);
            const bool rows_usable = static_cast<double>(r1 - r0) >= 12 * s_ && w >= 40 * s_;
            const bool columns_usable = static_cast<double>(c1 - c0) >= 40 * s_ && h >= 12 * s_;
            if (rows_usable) {
                // Only a side that borders on writing moves, to gap pixels away from it; a side
                // along the region's own edge keeps its padded position.
                if (r0 != 0)
                    top = y0 + static_cast<std::int64_t>(r0) + gap;
                if (y0 + static_cast<std::int64_t>(r1) != y1)
                    bottom = std::max<std::int64_t>(0, y0 + static_cast<std::int64_t>(r1) - gap);
            } else if (columns_usable) {
                // The same for columns, as when a label stands to the left of the free space.
                if (c0 != 0)
                    left = x0 + static_cast<std::int64_t>(c0) + gap;
                if (x0 + static_cast<std::int64_t>(c1) != x1)
                    right = std::max<std::int64_t>(0, x0 + static_cast<std::int64_t>(c1) - gap);
            } else {
                return;
            }
        }
        // The gaps may have used up a narrow strip.
        if (left >= right || top >= bottom)
            return;
        // Rows count down while results count up, so bottom gives the lower y: row 300 of 800 at
        // scale 2 becomes 250.
        const double height_px = h_;
        shapes_.boxes.push_back(
            {left / s_, (height_px - bottom) / s_, right / s_, (height_px - top) / s_});
    }

    // The ranges are half-open and index the mask directly, so the caller must clamp them to the
    // image first.
    bool vertical_near(std::int64_t row_from, std::int64_t row_to, std::int64_t col_from,
                       std::int64_t col_to) const {
        for (std::int64_t y = row_from; y < row_to; ++y)
            for (std::int64_t x = col_from; x < col_to; ++x)
                if (vertical_[static_cast<std::size_t>(y) * w_ + x] != 0)
                    return true;
        return false;
    }

    void judge_line(std::uint32_t x0, std::uint32_t x1, std::uint32_t y0, std::uint32_t y1,
                    std::uint64_t count, double row_sum) {
        const double length = x1 - x0;
        if (length < 20 * s_)
            return;
        // Pixels per column is the average thickness. At scale 2 the limit is 6, so 1400 pixels
        // over a length of 200 are a bar, not a line.
        if (static_cast<double>(count) / std::max(1.0, length) > 3 * s_)
            return;
        // The mean row of all pixels, which puts a tilted line at its middle height.
        const double centre = row_sum / static_cast<double>(std::max<std::uint64_t>(1, count));
        const double e = len_.margin;
        const double lowest = e > h_ ? 0 : h_ - e;
        // Drops lines within the margin of the top or bottom edge of the image.
        if (centre < e || centre > lowest)
            return;
        const std::int64_t m = len_.margin;
        // Looks for uprights slightly above and below the line as well, since a stroke may stop
        // just short of it.
        const std::int64_t row_from = std::max<std::int64_t>(0, std::int64_t{y0} - m);
        const std::int64_t row_to = std::min<std::int64_t>(h_, std::int64_t{y1} + m);
        const bool left_closed =
            vertical_near(row_from, row_to, std::max<std::int64_t>(0, std::int64_t{x0} - m),
                          std::min<std::int64_t>(w_, std::int64_t{x0} + m + 1));
        // x1 is one past the end, so the last column is x1 - 1 and the window reaches the margin
        // to either side of it.
        const bool right_closed =
            vertical_near(row_from, row_to, std::max<std::int64_t>(0, std::int64_t{x1} - 1 - m),
                          std::min<std::int64_t>(w_, std::int64_t{x1} + m));
        // Both ends meeting upright strokes: the edge of a box, not a line to write on.
        if (left_closed && right_closed)
            return;
        // A line with just one closed end gets here and is kept.
        const double y = (h_ - centre) / s_;
        shapes_.lines.push_back({x0 / s_, y, x1 / s_, y});
    }

    std::uint32_t w_, h_;
    // Pixels per unit of the results.
    double s_;
    Lengths len_;
    std::vector<std::uint8_t> dark_, horizontal_, vertical_;
    // One label per pixel, filled by find_boxes.
    std::vector<std::uint32_t> labels_;
    std::vector<std::uint32_t> stack_;
    PageShapes shapes_;
};

}  // namespace

// Walks rows or columns with the same loop and marks runs of dark pixels that are long and dense
// enough to be ruling. Breaks of up to gap pixels are bridged.
std::vector<std::uint8_t> line_run_mask(std::span<const std::uint8_t> dark, std::uint32_t width,
                                        std::uint32_t height, std::uint32_t shortest,
                                        std::uint32_t gap, RunDirection direction) {
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    std::vector<std::uint8_t> out(pixels);
    // Too little input gives an empty mask instead of reading past the end.
    if (dark.size() < pixels)
        return out;
    const bool rows = direction == RunDirection::AlongRows;
    const std::size_t lines = rows ? height : width;
    const std::size_t length = rows ? width : height;
    // Distance in the buffer between neighbours on a line: 1 along a row, a whole width down a
    // column.
    const std::size_t step = rows ? 1 : width;
    for (std::size_t line = 0; line < lines; ++line) {
        const std::size_t origin = rows ? line * width : line;
        bool open = false;
        std::size_t low = 0, high = 0, count = 0;
        const auto judge = [&] {
            const std::size_t span = high - low + 1;
            // The span includes bridged breaks, so three quarters of it must be dark: a span of 8
            // needs 6 dark pixels. This keeps dotted texture out. The breaks are then filled in
            // along with the rest.
            if (span >= shortest && 4 * count >= 3 * span) {
                for (std::size_t i = low; i <= high; ++i)
                    out[origin + i * step] = 1;
            }
        };
        for (std::size_t i = 0; i < length; ++i) {
            if (dark[origin + i * step] == 0)
                continue;
            // With a gap of 1, a run ending at 5 takes in a dark pixel at 7 but not one at 8.
            if (open && i - high <= static_cast<std::size_t>(gap) + 1) {
                high = i;
                ++count;
                continue;
            }
            // The finished run must be judged before its bounds are overwritten.
            if (open)
                judge();
            open = true;
            low = high = i;
            count = 1;
        }
        // Catches a run that is still open when the line ends.
        if (open)
            judge();
    }
    return out;
}

PageShapes find_raster_shapes(std::span<const std::uint8_t> rgba, std::uint32_t width,
                              std::uint32_t height, double scale) {
    // Widened before multiplying, so large dimensions can't overflow ahead of the limit check.
    const std::uint64_t pixels = std::uint64_t{width} * height;
    // Everything below relies on these checks: the scale must be finite and in range before
    // lengths are derived from it, and the buffer must hold exactly four bytes per pixel. Any
    // mismatch gives no shapes.
    if (width < 8 || height < 8 || !std::isfinite(scale) || scale < kRasterMinScale ||
        scale > kRasterMaxScale || pixels > kRasterMaxPixels || rgba.size() != 4 * pixels) {
        return {};
    }
    const Lengths lengths(scale);
    const std::vector<std::uint8_t> grey = grey_of(rgba, pixels);
    std::vector<std::uint8_t> dark =
        dark_mask(grey, local_mean(grey, width, height, lengths.radius));
    std::vector<std::uint8_t> horizontal = line_run_mask(dark, width, height, lengths.shortest_run,
                                                         lengths.gap, RunDirection::AlongRows);
    std::vector<std::uint8_t> vertical = line_run_mask(dark, width, height, lengths.shortest_run,
                                                       lengths.gap, RunDirection::AlongColumns);
    // The masks are moved into the scan and must not be used here afterwards.
    RasterScan scan(width, height, scale, lengths, std::move(dark), std::move(horizontal),
                    std::move(vertical));
    scan.find_boxes();
    scan.find_lines();
    return scan.take();
}

}  // namespace folionix::forms
