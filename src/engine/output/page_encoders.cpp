/*
 * Hands the pixels of a drawn page to the codec's encoder for one picture format and returns its
 * result as it comes, bytes or message. Nothing is checked or kept here, so size, quality and
 * resolution reach the codec as the caller gave them.
 */
#include "engine/output/page_encoders.hpp"

namespace folionix::engine {

codec::EncodedPicture encode_png(std::uint32_t width, std::uint32_t height,
                                 std::span<const std::uint8_t> pixels) {
    // A density the codec cannot state leaves the pHYs chunk out.
    return codec::encode_png(width, height, pixels, 0);
}

codec::EncodedPicture encode_jpeg(std::uint32_t width, std::uint32_t height,
                                  std::span<const std::uint8_t> pixels, std::uint8_t quality,
                                  double resolution) {
    return codec::encode_jpeg(width, height, pixels, quality, resolution);
}

codec::EncodedPicture encode_tiff(std::uint32_t width, std::uint32_t height,
                                  std::span<const std::uint8_t> pixels, double resolution) {
    return codec::encode_tiff(width, height, pixels, resolution);
}

}  // namespace folionix::engine
