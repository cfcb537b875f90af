// FOLIONIX_ALONE: the resizer's implementation brings many file-local names of its own.
#include "create/gray_resize.hpp"

#include <climits>

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STB_IMAGE_RESIZE_STATIC
#include <stb/stb_image_resize.h>

namespace folionix::create {

std::optional<cos::Bytes> resize_gray(const cos::Bytes& gray, std::uint64_t width,
                                      std::uint64_t height, std::uint64_t new_width,
                                      std::uint64_t new_height) {
    // The INT_MAX limits are tested before the product, so width * height can't wrap in 64 bits
    // and the casts below keep their values. A longer input is accepted.
    if (width == 0 || height == 0 || new_width == 0 || new_height == 0 || width > INT_MAX ||
        height > INT_MAX || new_width > INT_MAX || new_height > INT_MAX ||
        gray.size() < width * height)
        return std::nullopt;
    cos::Bytes out(new_width * new_height);
    // Stride 0 means rows without padding. The single channel isn't alpha, border pixels repeat
    // beyond the edge, and the linear colour space averages the bytes without a gamma conversion.
    const int done = stbir_resize_uint8_generic(
        gray.data(), static_cast<int>(width), static_cast<int>(height), 0, out.data(),
        static_cast<int>(new_width), static_cast<int>(new_height), 0, 1, STBIR_ALPHA_CHANNEL_NONE,
        0, STBIR_EDGE_CLAMP, STBIR_FILTER_TRIANGLE, STBIR_COLORSPACE_LINEAR, nullptr);
    if (done == 0)
        return std::nullopt;
    return out;
}

}  // namespace folionix::create
