#pragma once

#include <cstdint>
#include <optional>

#include "cos/document.hpp"
#include "optimize/error.hpp"
#include "optimize/options.hpp"
#include "optimize/resolution_scan.hpp"

namespace folionix::optimize::images {

// Images above this many pixels are never decoded.
inline constexpr std::uint64_t MAX_IMAGE_PIXELS = 80000000;
// Smaller images are only touched when they are downsampled.
inline constexpr std::uint64_t MIN_REENCODED_PIXELS = 4096;

// Downsamples and re-encodes the images the pages draw, one at a time in ascending object
// number, keeping a replacement only when it is smaller. Images that cannot be handled stay as
// they are; the only error is a cancel from the progress callback.
Result<void> recompress_images(cos::Document& document, const Resolutions& resolutions,
                               const ImageSettings& colour_images, const ImageSettings& grey_images,
                               const ProgressFn& progress, Report& report);

// What the fragment merge needs of a strip.
struct TileImageInfo {
    cos::Object colour_space;
    cos::ObjectId id;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint8_t components = 0;
};

// A plain 8-bit image without masks under that name of an XObject dictionary.
std::optional<TileImageInfo> tile_image_info(const cos::Document& document,
                                             const cos::Dictionary& xobjects,
                                             std::string_view name);

// A colour space the optimiser handles, a filter it can undo and no unusual Decode.
bool is_plain_image(const cos::Document& document, const cos::Dictionary& image);

}  // namespace folionix::optimize::images
