/*
 * Separates dark handwriting from unevenly lit paper. A photo is cut and shrunk by crop_image,
 * made grey by rgb_to_gray and handed to extract_signature, which estimates the paper's
 * brightness, measures ink against it and keeps the connected regions with enough strong ink. The
 * blur, the min/max filter and the labelling are its building blocks and also work alone. They
 * share no state, but samples must lie row by row and number exactly width times height; otherwise
 * they do no filtering or labelling.
 */
#include "engine/camera/signature_scan.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "codec/pixels.hpp"

namespace folionix::engine::signature_scan {
namespace {

std::uint8_t to_byte(float v, float lo = 0) {
    return static_cast<std::uint8_t>(std::clamp(std::round(v), lo, 255.0f));
}

// Multiplied in 64 bits, so that large sides can't wrap round to a matching count.
bool matches(std::size_t count, std::uint32_t width, std::uint32_t height) {
    return width != 0 && height != 0 && count == std::uint64_t{width} * height;
}

// One line of a running mean: `at(i)` reads sample i of the line.
template <typename Read, typename Write>
void mean_line(std::size_t n, std::uint32_t radius, Read at, Write put) {
    // prefix[i] holds the sum of the samples before i, so each mean costs one subtraction at any
    // radius. At the ends the window shrinks and the divisor with it: 10, 20, 60 at radius 1 give
    // 15, 30, 40.
    std::vector<double> prefix(n + 1, 0);
    for (std::size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + at(i);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t lo = i >= radius ? i - radius : 0;
        const std::size_t hi = std::min(n - 1, i + radius);
        put(i, static_cast<float>((prefix[hi + 1] - prefix[lo]) / static_cast<double>(hi - lo + 1)));
    }
}

// One line of a running extreme, borders repeated, with block-wise prefix and suffix extremes.
void extreme_line(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out,
                  std::uint32_t radius, bool maximum) {
    // The line must not be empty, since the padding below repeats its first and last samples.
    const auto n = static_cast<std::int64_t>(in.size());
    const std::int64_t window = 2 * std::int64_t{radius} + 1;
    const std::int64_t padded = n + 2 * radius;
    const auto pick = [maximum](std::uint8_t a, std::uint8_t b) { return maximum ? std::max(a, b) : std::min(a, b); };
    std::vector<std::uint8_t> line(static_cast<std::size_t>(padded));
    for (std::int64_t i = 0; i < padded; ++i)
        line[static_cast<std::size_t>(i)] = in[static_cast<std::size_t>(std::clamp<std::int64_t>(i - radius, 0, n - 1))];
    std::vector<std::uint8_t> prefix(line.size()), suffix(line.size());
    for (std::int64_t i = 0; i < padded; ++i)
        prefix[i] = i % window == 0 ? line[i] : pick(prefix[i - 1], line[i]);
    for (std::int64_t i = padded - 1; i >= 0; --i)
        suffix[i] = (i == padded - 1 || (i + 1) % window == 0) ? line[i] : pick(suffix[i + 1], line[i]);
    // A window spans at most two blocks: suffix covers its part in the first, prefix the rest. For
    // the maximum of 5, 1, 7 at radius 1 the padded line is 5, 5, 1, 7, 7 and the result 5, 7, 7.
    for (std::int64_t i = 0; i < n; ++i) out[i] = pick(suffix[i], prefix[i + window - 1]);
}

}  // namespace

// Blurs the rows in place, then the columns of that result, which equals the mean over a square
// clipped at the picture's edges.
void box_blur(std::span<float> samples, std::uint32_t width, std::uint32_t height,
              std::uint32_t radius) {
    if (radius == 0 || !matches(samples.size(), width, height)) return;
    for (std::uint32_t y = 0; y < height; ++y) {
        float* row = &samples[std::size_t{y} * width];
        std::vector<float> copy(row, row + width);
        mean_line(width, radius, [&](std::size_t i) { return copy[i]; }, [&](std::size_t i, float v) { row[i] = v; });
    }
    std::vector<float> column(height);
    for (std::uint32_t x = 0; x < width; ++x) {
        for (std::uint32_t y = 0; y < height; ++y) column[y] = samples[std::size_t{y} * width + x];
        mean_line(height, radius, [&](std::size_t i) { return column[i]; },
                  [&](std::size_t i, float v) { samples[i * width + x] = v; });
    }
}

std::vector<std::uint8_t> min_max_filter(std::span<const std::uint8_t> grey, std::uint32_t width,
                                         std::uint32_t height, std::uint32_t radius, bool maximum) {
    std::vector<std::uint8_t> out(grey.begin(), grey.end());
    if (radius == 0 || !matches(grey.size(), width, height)) return out;
    std::vector<std::uint8_t> in(width), line(width);
    for (std::uint32_t y = 0; y < height; ++y) {
        std::copy_n(&out[std::size_t{y} * width], width, in.begin());
        extreme_line(in, line, radius, maximum);
        std::copy(line.begin(), line.end(), &out[std::size_t{y} * width]);
    }
    // extreme_line takes its length from `in`, so both buffers must have the column's length
    // before the second pass.
    in.resize(height);
    line.resize(height);
    for (std::uint32_t x = 0; x < width; ++x) {
        for (std::uint32_t y = 0; y < height; ++y) in[y] = out[std::size_t{y} * width + x];
        extreme_line(in, line, radius, maximum);
        for (std::uint32_t y = 0; y < height; ++y) out[std::size_t{y} * width + x] = line[y];
    }
    return out;
}

// Flood-fills each region of samples equal to 1, numbering from 1 in scan order and leaving 0 for
// the rest. Diagonal neighbours join, so a thin slanting stroke stays one region.
Labels label_components(std::span<const std::uint8_t> mask, std::uint32_t width,
                        std::uint32_t height) {
    Labels result;
    result.labels.assign(mask.size(), 0);
    if (!matches(mask.size(), width, height)) return result;
    std::vector<std::size_t> stack;
    for (std::size_t start = 0; start < mask.size(); ++start) {
        if (mask[start] != 1 || result.labels[start] != 0) continue;
        if (result.count < std::numeric_limits<std::uint32_t>::max()) ++result.count;
        result.labels[start] = result.count;
        stack.push_back(start);
        while (!stack.empty()) {
            const std::size_t p = stack.back();
            stack.pop_back();
            const std::int64_t px = static_cast<std::int64_t>(p % width), py = static_cast<std::int64_t>(p / width);
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const std::int64_t nx = px + dx, ny = py + dy;
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const auto q = static_cast<std::size_t>(ny * width + nx);
                    if (mask[q] != 1 || result.labels[q] != 0) continue;
                    // Labelled when pushed, not when popped, so no pixel enters the stack twice.
                    result.labels[q] = result.count;
                    stack.push_back(q);
                }
        }
    }
    return result;
}

// Two thresholds decide: pixels above the low one form regions, and a region stays only if enough
// of its pixels reach the high one. Faint stroke ends thus survive where they touch firm ink. On a
// size mismatch the alpha is all zero and `found` keeps its default.
InkMask extract_signature(std::span<const std::uint8_t> grey, std::uint32_t w, std::uint32_t h,
                          const InkOptions& options) {
    InkMask mask;
    mask.alpha.assign(grey.size(), 0);
    if (!matches(grey.size(), w, h)) return mask;
    const std::size_t n = grey.size();
    const std::uint32_t longest = std::max(w, h);
    // Without a given scale, a longer side of 1000 pixels gives 12, hence r1 = 12 and b1 = 2.
    const std::uint32_t c = options.scale.value_or(
        static_cast<std::uint32_t>(std::round(static_cast<float>(longest) * 0.012f)));
    const std::uint32_t r1 = std::max<std::uint32_t>(c, 4);
    const std::uint32_t b1 = std::max<std::uint32_t>(r1 / 6, 1);

    std::vector<float> work(grey.begin(), grey.end());
    box_blur(work, w, h, b1);
    std::vector<std::uint8_t> darkest(n);
    // Taking the darker value lets the blur close small light gaps in strokes without lightening
    // any ink. The closing that follows must take the maximum first, which wipes out the strokes,
    // and then the minimum, which restores the extent of darker paper.
    for (std::size_t i = 0; i < n; ++i) darkest[i] = to_byte(std::min(work[i], static_cast<float>(grey[i])));
    // A grey closing wider than the strokes leaves the paper.
    const std::vector<std::uint8_t> closed =
        min_max_filter(min_max_filter(darkest, w, h, r1, true), w, h, r1, false);
    work.assign(closed.begin(), closed.end());
    box_blur(work, w, h, r1 / 4);
    std::vector<std::uint8_t> background(n);
    // At least 1, because the ink strength is divided by it.
    for (std::size_t i = 0; i < n; ++i) background[i] = to_byte(std::max(work[i], static_cast<float>(grey[i])), 1);

    std::vector<float> ink(n, 0);
    // Measured relative to the paper, so shade doesn't weaken ink: grey 60 on paper 200 and grey
    // 30 on paper 100 both give 178.5.
    for (std::size_t i = 0; i < n; ++i)
        if (grey[i] < background[i])
            ink[i] = static_cast<float>(background[i] - grey[i]) * 255.0f / background[i];
    const std::uint32_t r2 = longest / 1000;
    box_blur(ink, w, h, r2);
    // Where the paper's own brightness changes sharply (its edge, a hard shadow), nothing is ink.
    const std::uint32_t r3 = r2 + 2;
    const auto brightest = min_max_filter(background, w, h, r3, true);
    const auto dimmest = min_max_filter(background, w, h, r3, false);
    // Must follow the blur, which would otherwise spread ink back into the cleared pixels. Beside
    // a brightness of 200, a background under 90 clears the pixel.
    for (std::size_t i = 0; i < n; ++i)
        if (dimmest[i] < 0.45f * brightest[i]) ink[i] = 0;

    const float s = static_cast<float>(std::min<std::uint8_t>(options.sensitivity, 100));
    // Sensitivity 0 gives thresholds 100 and 50, 50 gives 56 and 28, and 100 gives 12 and 6.
    const float high = 100.0f - 88.0f * s / 100.0f, low = high / 2;
    std::vector<std::uint8_t> candidates(n);
    for (std::size_t i = 0; i < n; ++i) candidates[i] = ink[i] >= low ? 1 : 0;
    const Labels regions = label_components(candidates, w, h);
    std::vector<std::uint64_t> strong(std::size_t{regions.count} + 1, 0);
    for (std::size_t i = 0; i < n; ++i)
        if (regions.labels[i] != 0 && ink[i] >= high) ++strong[regions.labels[i]];
    // Up to about 300,000 pixels the floor of 6 applies; a million pixels ask for 20.
    const std::uint64_t least =
        options.despeckle
            ? std::max<std::uint64_t>(6, static_cast<std::uint64_t>(std::round(static_cast<double>(n) * 0.00002)))
            : 1;
    const float span = std::max(high - low, 1.0f / 8388608.0f);
    std::uint32_t x0 = w, y0 = h, x1 = 0, y1 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (regions.labels[i] == 0 || strong[regions.labels[i]] < least) continue;
        const float t = std::clamp((ink[i] - low) / span, 0.0f, 1.0f);
        // A smooth ramp from low to high: at thresholds 28 and 56, ink 42 gives alpha 128, just
        // enough to count towards the box.
        mask.alpha[i] = to_byte((3 - 2 * t) * t * t * 255);
        if (mask.alpha[i] < 128) continue;
        const auto x = static_cast<std::uint32_t>(i % w), y = static_cast<std::uint32_t>(i / w);
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        mask.found = true;
    }
    // With nothing found the box is still inside out (x0 = w, x1 = 0) and the subtraction would
    // wrap.
    if (mask.found) {
        mask.left = x0, mask.top = y0;
        mask.width = x1 - x0 + 1, mask.height = y1 - y0 + 1;
    }
    return mask;
}

SignaturePhoto crop_image(const SignaturePhoto& image, std::uint32_t left, std::uint32_t top,
                    std::uint32_t width, std::uint32_t height, std::uint32_t largest_side) {
    const std::uint32_t W = std::max<std::uint32_t>(image.width, 1), H = std::max<std::uint32_t>(image.height, 1);
    const std::uint32_t cw = width == 0 ? 1 : std::min(width, W);
    const std::uint32_t ch = height == 0 ? 1 : std::min(height, H);
    // The size is limited first, so this can't go below zero: width 30 at left 90 of 100 starts at
    // 70.
    left = std::min(left, W - cw);
    top = std::min(top, H - ch);
    SignaturePhoto crop;
    crop.width = cw;
    crop.height = ch;
    crop.pixels.assign(std::size_t{cw} * ch * 3, 255);
    for (std::uint32_t y = 0; y < ch; ++y)
        for (std::uint32_t x = 0; x < cw; ++x) {
            const std::size_t from = (std::size_t{top + y} * image.width + left + x) * 3;
            // Pixels missing from the buffer stay white, like paper.
            if (from + 2 >= image.pixels.size()) continue;
            std::copy_n(&image.pixels[from], 3, &crop.pixels[(std::size_t{y} * cw + x) * 3]);
        }
    const std::uint32_t longer = std::max(cw, ch);
    if (largest_side >= longer) return crop;
    const double f = static_cast<double>(largest_side) / longer;
    // A 4000 x 3000 crop held to 1024 becomes 1024 x 768; smaller crops have already returned
    // unenlarged.
    const auto nw = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::round(cw * f)));
    const auto nh = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::round(ch * f)));
    codec::Rgba rgba;
    rgba.width = cw;
    rgba.height = ch;
    rgba.pixels.resize(std::size_t{cw} * ch * 4);
    for (std::size_t i = 0; i < std::size_t{cw} * ch; ++i) {
        std::copy_n(&crop.pixels[i * 3], 3, &rgba.pixels[i * 4]);
        rgba.pixels[i * 4 + 3] = 255;
    }
    const codec::Rgba small = codec::downscale(rgba, nw, nh);
    SignaturePhoto out;
    out.width = small.width;
    out.height = small.height;
    out.pixels.resize(std::size_t{small.width} * small.height * 3);
    for (std::size_t i = 0; i < std::size_t{small.width} * small.height; ++i)
        std::copy_n(&small.pixels[i * 4], 3, &out.pixels[i * 3]);
    return out;
}

std::vector<std::uint8_t> rgb_to_gray(const SignaturePhoto& image) {
    std::vector<std::uint8_t> grey(image.pixels.size() / 3);
    // The weights add up to 1, so white stays 255; pure red becomes 76.
    for (std::size_t i = 0; i < grey.size(); ++i) {
        const std::uint8_t* p = &image.pixels[i * 3];
        grey[i] = to_byte(0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2]);
    }
    return grey;
}

}  // namespace folionix::engine::signature_scan
