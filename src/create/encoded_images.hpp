#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "create/error.hpp"
#include "create/prepared_image.hpp"

namespace folionix::create {

// A JPEG stored as DCTDecode data, read from its headers only; a file whose EXIF orientation
// says it is stored turned is first re-encoded upright.
Result<PreparedImage> prepare_jpeg(std::string_view name, std::span<const std::uint8_t> bytes);

// A JPEG 2000 file or bare codestream stored as JPXDecode data.
Result<PreparedImage> prepare_jpx(std::string_view name, std::span<const std::uint8_t> bytes);

struct IccChunk {
    std::uint8_t sequence = 0;
    std::uint8_t count = 0;
    std::span<const std::uint8_t> data;
};

// The ICC profile of a JPEG's APP2 chunks: all of them, numbered 1..count, joined in order;
// none when any is missing or the numbering disagrees.
std::optional<std::vector<std::uint8_t>> jpeg_icc_profile(std::vector<IccChunk> chunks);

struct Jp2Box {
    std::uint32_t type = 0;
    std::span<const std::uint8_t> contents;
};

// The boxes of a JPEG 2000 byte range in order; a box claiming more than is left is cut at the
// end, a box too short for its own header ends the list.
std::vector<Jp2Box> jp2_boxes(std::span<const std::uint8_t> bytes);

}  // namespace folionix::create
