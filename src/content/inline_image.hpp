#pragma once

#include <cstdint>
#include <optional>

#include "content/operation.hpp"
#include "cos/byte_buffer.hpp"

namespace folionix::content {

// Where an inline image's data ends: the end of the data and the position just after its EI.
struct InlineImageEnd {
    std::uint64_t data_end = 0;
    std::uint64_t resume = 0;
};

// The first EI that can close data starting at `data_start`: one standing right at the start
// (empty data), or one with white space before it; either followed by white space, a delimiter
// or the end. None when no such EI follows.
std::optional<InlineImageEnd> find_inline_image_end(cos::ByteView bytes, std::uint64_t data_start);

// An inline image read from just after its BI. Without `image` the image was abandoned and its
// bytes up to `resume` are to be passed over.
struct InlineImageParse {
    std::optional<InlineImage> image;
    std::uint64_t resume = 0;
};

InlineImageParse parse_inline_image(cos::ByteView bytes, std::uint64_t after_bi);

}  // namespace folionix::content
