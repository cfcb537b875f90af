#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/camera/signature_photo.hpp"

// Lifting a handwritten signature out of a photograph of paper: the paper's brightness is
// estimated around every pixel, each pixel's darkness against it measured, and connected strokes
// dark enough kept as an opacity mask with the box of the ink.
namespace folionix::engine::signature_scan {

struct InkOptions {
    std::optional<std::uint32_t> scale;  // stroke scale in pixels; none: 1.2 % of the longer side
    bool despeckle = true;               // drop small regions
    std::uint8_t sensitivity = 70;       // 0..100; higher accepts fainter ink
};

struct InkMask {
    bool found = false;  // some pixel reached half opacity
    std::uint32_t left = 0, top = 0, width = 0, height = 0;  // the box of those pixels
    std::vector<std::uint8_t> alpha;  // one opacity a pixel: 0 paper, 255 ink
};

// The ink of a grey photo (one byte a pixel). Never fails: an empty or mismatched picture
// gives no ink and an all-zero mask of the sample count.
InkMask extract_signature(std::span<const std::uint8_t> grey, std::uint32_t width,
                          std::uint32_t height, const InkOptions& options);

// The mean over a window of `radius` either side, rows then columns; the window shortens at
// the borders. Nothing happens for radius 0 or a mismatched picture.
void box_blur(std::span<float> samples, std::uint32_t width, std::uint32_t height,
              std::uint32_t radius);

// The largest (or smallest) sample of a square window of `radius` either side, borders
// repeated.
std::vector<std::uint8_t> min_max_filter(std::span<const std::uint8_t> grey, std::uint32_t width,
                                         std::uint32_t height, std::uint32_t radius, bool maximum);

// Regions of set pixels (value 1) joined through all eight neighbours, numbered from 1 in the
// order a row-by-row scan meets them; 0 outside every region.
struct Labels {
    std::vector<std::uint32_t> labels;
    std::uint32_t count = 0;
};
Labels label_components(std::span<const std::uint8_t> mask, std::uint32_t width,
                        std::uint32_t height);

// The rectangle moved inside the image (never shortened), copied, and reduced proportionally
// when its longer side exceeds `largest_side`.
SignaturePhoto crop_image(const SignaturePhoto& image, std::uint32_t left, std::uint32_t top,
                    std::uint32_t width, std::uint32_t height, std::uint32_t largest_side);

std::vector<std::uint8_t> rgb_to_gray(const SignaturePhoto& image);

// The frame proposed around the handwriting of a freshly loaded photo, in its pixels: the
// largest patch of ink clear of the photo's edges, joined by the patches on its lines that hold
// a tenth of its ink or more, with a margin. None when no such ink is found.
std::optional<PixelRect> find_signature_frame(const SignaturePhoto& photo);

}  // namespace folionix::engine::signature_scan
