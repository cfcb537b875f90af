#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "create/error.hpp"
#include "create/prepared_image.hpp"

namespace folionix::create {

// The pictures of an image file, recognised by its first bytes: one for most formats, one per
// directory of a TIFF. JPEG and JPEG 2000 stay encoded; the others become 8-bit samples with a
// soft mask where they are transparent. Failures name the input.
Result<std::vector<PreparedImage>> decode_image_file(std::string_view name,
                                                     std::span<const std::uint8_t> bytes);

// The formats the general image loader decodes here: GIF (its first frame) and BMP.
enum class LoaderFormat : std::uint8_t { Bmp, Gif };

// A GIF or BMP file decoded as the named format (its bytes are not sniffed again), packed at 72
// dots per inch; the loader's own words when it fails.
Result<PreparedImage> decode_with_image_loader(std::string_view name,
                                               std::span<const std::uint8_t> bytes,
                                               LoaderFormat format);

// "not enough memory for this image", naming the input.
CreateError out_of_memory(std::string_view name);

// RGBA pixels as DeviceGray when every pixel is grey, else DeviceRGB; a soft mask when any
// pixel is not opaque.
PreparedImage pack_rgba(std::span<const std::uint8_t> rgba, std::uint32_t width,
                        std::uint32_t height, double resolution_x, double resolution_y);

// The alpha bytes as a soft mask image: its dictionary and its data.
std::pair<cos::Dictionary, std::vector<std::uint8_t>> soft_mask(std::vector<std::uint8_t> alpha,
                                                                std::uint32_t width,
                                                                std::uint32_t height);

}  // namespace folionix::create
