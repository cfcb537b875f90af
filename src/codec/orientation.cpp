/*
 * Finds the orientation stored in a JPEG's EXIF data and rearranges decoded pixels to suit it. The
 * two functions share no state: the caller passes the number from the first to the second.
 * Anything unreadable or out of range ends as 1, which the second returns unchanged.
 */
#include "codec/orientation.hpp"

#include <libexif/exif-data.h>

#include <memory>
#include <utility>

namespace folionix::codec {

std::uint8_t exif_orientation(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8) return 1;
    // The deleter drops the reference on every return below.
    const std::unique_ptr<ExifData, decltype(&exif_data_unref)> data(
        exif_data_new_from_data(bytes.data(), static_cast<unsigned int>(bytes.size())),
        exif_data_unref);
    if (!data) return 1;
    ExifEntry* entry = exif_data_get_entry(data.get(), EXIF_TAG_ORIENTATION);
    // The value is read as a 16-bit number, so another format or an empty entry is turned away
    // first.
    if (entry == nullptr || entry->format != EXIF_FORMAT_SHORT || entry->components < 1) return 1;
    const ExifShort value = exif_get_short(entry->data, exif_data_get_byte_order(data.get()));
    return value >= 1 && value <= 8 ? static_cast<std::uint8_t>(value) : 1;
}

Rgba apply_orientation(Rgba image, std::uint8_t orientation) {
    if (orientation <= 1 || orientation > 8) return image;
    // Orientations 5..8 swap the sides.
    const bool swap = orientation >= 5;
    Rgba out;
    out.width = swap ? image.height : image.width;
    out.height = swap ? image.width : image.height;
    out.pixels.resize(image.pixels.size());
    const std::uint32_t w = image.width, h = image.height;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            // Where the stored pixel (x, y) shows.
            std::uint32_t ox = x, oy = y;
            switch (orientation) {
            case 2: ox = w - 1 - x; break;
            case 3: ox = w - 1 - x, oy = h - 1 - y; break;
            case 4: oy = h - 1 - y; break;
            case 5: ox = y, oy = x; break;
            // In a stored picture 3 wide and 2 high, pixel (0, 0) goes to (1, 0), the top right of
            // the 2 × 3 result.
            case 6: ox = h - 1 - y, oy = x; break;
            case 7: ox = h - 1 - y, oy = w - 1 - x; break;
            case 8: ox = y, oy = w - 1 - x; break;
            default: break;
            }
            const std::size_t from = (std::size_t{y} * w + x) * 4;
            // Rows of the result are out.width long, which differs from w when the sides swap.
            const std::size_t to = (std::size_t{oy} * out.width + ox) * 4;
            for (int c = 0; c < 4; ++c) out.pixels[to + c] = image.pixels[from + c];
        }
    return out;
}

}  // namespace folionix::codec
