// BMP pictures: the Windows and OS/2 headers, 1-, 4-, 8-, 16-, 24- and 32-bit pixels, bit-field
// masks and the RLE4/RLE8 run codes, into 8-bit RGBA. Sizes are checked against the decode
// limits before any pixel is allocated, and every read stays inside the file.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

#include "codec/decode.hpp"
#include "codec/limits.hpp"

namespace folionix::codec {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Neither reader checks bounds: the caller must already know that two or four bytes exist at `at`.
std::uint32_t bmp_le16(Bytes b, std::size_t at) { return std::uint32_t{b[at]} | std::uint32_t{b[at + 1]} << 8; }
std::uint32_t bmp_le32(Bytes b, std::size_t at) { return bmp_le16(b, at) | bmp_le16(b, at + 2) << 16; }

std::unexpected<Error> bmp_broken(const char* why) { return std::unexpected(Error(Error::Kind::Decode, why)); }

// A channel of a bit-field pixel scaled to 8 bits; a channel without bits reads as `missing`.
struct BmpChannel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // The mask splits into its lowest position and its count of set bits: 0x03E0 gives shift 5 and
    // 5 bits. A zero mask skips this, as it has no lowest set bit to find.
    explicit BmpChannel(std::uint32_t m) : mask(m) {
        if (mask != 0) {
            shift = std::countr_zero(mask);
            bits = std::popcount(mask >> shift);
        }
    }
    // Scales with rounding to nearest, so the channel's top value becomes exactly 255: a 5-bit 16
    // gives (16 * 255 + 15) / 31 = 132. The product is taken in 64 bits because a wide mask would
    // overflow 32.
    std::uint8_t value(std::uint32_t pixel, std::uint8_t missing) const {
        if (bits == 0) return missing;
        const std::uint32_t v = (pixel & mask) >> shift;
        const std::uint32_t top = (bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1);
        return static_cast<std::uint8_t>((std::uint64_t{v} * 255 + top / 2) / top);
    }
};

struct BmpHeader {
    std::int64_t width = 0;
    std::int64_t height = 0;  // negative: rows top first
    std::uint32_t bits = 0;
    std::uint32_t compression = 0;
    // Red, green, blue, alpha; zero where the header supplies none.
    std::uint32_t masks[4] = {0, 0, 0, 0};
    // Offset from the start of the file, not from the end of the header.
    std::uint32_t palette_at = 0;
    std::uint32_t palette_entry = 4;
    std::uint32_t palette_count = 0;
};

// Reads either header family into one form and settles size limits and palette length. The pixel
// size and compression are not fully checked here; decode_bmp does that before it uses them.
std::expected<BmpHeader, Error> read_bmp_header(Bytes b) {
    if (b.size() < 18 || b[0] != 'B' || b[1] != 'M') return bmp_broken("not a BMP file");
    const std::uint32_t dib = bmp_le32(b, 14);
    // The sum is widened so that a huge header size can't wrap past the check. Once it holds, the
    // fixed fields below are in range: a 40-byte header guarantees 54 bytes, and the last field
    // read ends at byte 50.
    if (b.size() < 14 + std::uint64_t{dib}) return bmp_broken("the BMP header is cut short");
    BmpHeader h;
    if (dib == 12) {
        h.width = bmp_le16(b, 18);
        h.height = static_cast<std::int16_t>(bmp_le16(b, 20));
        h.bits = bmp_le16(b, 24);
        h.palette_entry = 3;
    } else if (dib >= 40) {
        h.width = static_cast<std::int32_t>(bmp_le32(b, 18));
        h.height = static_cast<std::int32_t>(bmp_le32(b, 22));
        h.bits = bmp_le16(b, 28);
        h.compression = bmp_le32(b, 30);
        h.palette_count = bmp_le32(b, 46);
        std::uint32_t masks_at = 54;
        // Offset 54 serves both layouts: longer headers contain the masks there, while a 40-byte
        // header is followed by them when the compression asks for bit fields.
        std::uint32_t mask_count = dib >= 56 ? 4 : dib >= 52 ? 3 : 0;
        if (dib == 40 && (h.compression == 3 || h.compression == 6)) {
            mask_count = h.compression == 6 ? 4 : 3;
        }
        if (b.size() < masks_at + 4ull * mask_count) return bmp_broken("the BMP header is cut short");
        for (std::uint32_t i = 0; i < mask_count; ++i) h.masks[i] = bmp_le32(b, masks_at + 4 * i);
        // Masks that follow a 40-byte header push the palette back: three of them put it at 14 +
        // 40 + 12 = 66.
        h.palette_at = 14 + dib + (dib == 40 ? 4 * (mask_count) : 0);
    } else {
        return bmp_broken("unknown BMP header");
    }
    if (dib == 12) h.palette_at = 14 + dib;
    // The height is held in 64 bits, so even the lowest 32-bit value can be negated for the check.
    if (h.width <= 0 || h.height == 0 || !within_decode_limits(h.width, std::llabs(h.height))) {
        return std::unexpected(Error(Error::Kind::TooLarge));
    }
    if (h.bits <= 8) {
        // A count of 0 means a full palette, and a larger one is cut to what an index can reach:
        // 16 entries at 4 bits.
        const std::uint32_t most = 1u << h.bits;
        if (h.palette_count == 0 || h.palette_count > most) h.palette_count = most;
    } else {
        h.palette_count = 0;
    }
    return h;
}

struct BmpCanvas {
    Rgba image;
    bool top_first = false;

    // Takes rows in file order and turns them over unless the file stores the top first: in a
    // 10-row picture, file row 0 lands on row 9. There is no bounds check, so callers keep x and
    // the row inside the picture.
    std::uint8_t* pixel(std::uint32_t x, std::uint32_t file_row) {
        const std::uint32_t y = top_first ? file_row : image.height - 1 - file_row;
        return image.pixels.data() + (std::size_t{y} * image.width + x) * 4;
    }
};

void put_bmp_pixel(BmpCanvas& canvas, std::uint32_t x, std::uint32_t row, std::array<std::uint8_t, 4> rgba) {
    std::copy(rgba.begin(), rgba.end(), canvas.pixel(x, row));
}

}  // namespace

std::expected<Rgba, Error> decode_bmp(Bytes b) {
    auto header = read_bmp_header(b);
    if (!header) return std::unexpected(header.error());
    const BmpHeader& h = *header;
    std::vector<std::array<std::uint8_t, 4>> palette;
    for (std::uint32_t i = 0; i < h.palette_count; ++i) {
        const std::uint64_t at = h.palette_at + std::uint64_t{i} * h.palette_entry;
        // A palette cut short keeps the entries it has; `colour` below gives opaque black for
        // indices past them.
        if (at + 3 > b.size()) break;
        // Entries are stored blue, green, red; a fourth byte, where present, is ignored.
        palette.push_back({b[at + 2], b[at + 1], b[at], 255});
    }
    const std::uint32_t data_at = bmp_le32(b, 10);
    if (data_at >= b.size()) return bmp_broken("the BMP file has no pixels");
    const Bytes data = b.subspan(data_at);

    BmpCanvas canvas;
    canvas.top_first = h.height < 0;
    canvas.image.width = static_cast<std::uint32_t>(h.width);
    canvas.image.height = static_cast<std::uint32_t>(std::llabs(h.height));
    const std::uint32_t width = canvas.image.width;
    const std::uint32_t height = canvas.image.height;
    // Zero alpha everywhere is what leaves unwritten pixels transparent in both decoding paths.
    canvas.image.pixels.assign(std::size_t{width} * height * 4, 0);
    const auto colour = [&](std::uint32_t index) {
        return index < palette.size() ? palette[index] : std::array<std::uint8_t, 4>{0, 0, 0, 255};
    };

    if (h.compression == 1 || h.compression == 2) {
        // Run codes: pixels the codes skip stay transparent.
        if ((h.compression == 1 && h.bits != 8) || (h.compression == 2 && h.bits != 4)) {
            return bmp_broken("unknown BMP compression");
        }
        std::uint32_t x = 0, row = 0;
        // Codes come in pairs, so two bytes must remain. Testing the row here also ends the loop
        // after a skip has moved below the picture.
        for (std::size_t at = 0; at + 1 < data.size() && row < height;) {
            const std::uint8_t count = data[at], code = data[at + 1];
            at += 2;
            if (count > 0) {
                // A run is clipped at the right edge and never continues on the next row.
                for (std::uint32_t i = 0; i < count && x < width; ++i, ++x) {
                    // A 4-bit run alternates the two halves of its code byte, high half first:
                    // count 5 with code 0x12 draws 1, 2, 1, 2, 1.
                    const std::uint32_t index =
                        h.bits == 8 ? code : (i % 2 == 0 ? code >> 4 : code & 0x0F);
                    put_bmp_pixel(canvas, x, row, colour(index));
                }
            } else if (code == 0) {
                x = 0;
                ++row;
            } else if (code == 1) {
                break;
            } else if (code == 2) {
                if (at + 1 >= data.size()) break;
                // The skip may carry x past the width; the runs then draw nothing until an
                // end-of-line code resets it.
                x += data[at];
                row += data[at + 1];
                at += 2;
            } else {
                // Here `code` is a number of literal pixels, 3 to 255; at 4 bits, 5 pixels take 3
                // bytes.
                const std::size_t bytes = h.bits == 8 ? code : (code + 1u) / 2;
                if (at + bytes > data.size()) break;
                for (std::uint32_t i = 0; i < code && x < width; ++i, ++x) {
                    const std::uint8_t byte = data[at + (h.bits == 8 ? i : i / 2)];
                    const std::uint32_t index =
                        h.bits == 8 ? byte : (i % 2 == 0 ? byte >> 4 : byte & 0x0F);
                    put_bmp_pixel(canvas, x, row, colour(index));
                }
                // The full length is passed over even when pixels were clipped, so the next pair
                // is read from the right place: 3 bytes advance by 4.
                at += (bytes + 1) & ~std::size_t{1};  // absolute runs keep to whole words
            }
        }
        // The image is a member of a local, which a plain return would copy.
        return std::move(canvas.image);
    }
    if (h.compression != 0 && h.compression != 3 && h.compression != 6) {
        return bmp_broken("unknown BMP compression");
    }
    // This must come before the row loop, whose shifts and byte offsets hold only for these sizes.
    if (h.bits != 1 && h.bits != 4 && h.bits != 8 && h.bits != 16 && h.bits != 24 && h.bits != 32) {
        return bmp_broken("unknown BMP pixel size");
    }
    const bool fields = h.compression == 3 || h.compression == 6;
    std::uint32_t masks[4] = {h.masks[0], h.masks[1], h.masks[2], h.masks[3]};
    // Without bit fields the usual layouts apply, 5-5-5 or 8-8-8, and any masks in the header are
    // ignored. The zero alpha mask makes each pixel opaque.
    if (!fields && h.bits == 16) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
        masks[3] = 0;
    } else if (!fields && h.bits == 32) {
        masks[0] = 0x00FF0000;
        masks[1] = 0x0000FF00;
        masks[2] = 0x000000FF;
        masks[3] = 0;
    }
    const BmpChannel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    // Rows are padded to four bytes: 5 pixels of 24 bits use 15 bytes and take 16.
    const std::size_t stride = ((std::size_t{width} * h.bits + 31) / 32) * 4;
    for (std::uint32_t row = 0; row < height; ++row) {
        // Only a row's used bytes must be present, so a last row without its padding still
        // decodes.
        const std::size_t start = row * stride;
        // A file cut short keeps the rows it has; the rest stay transparent.
        if (start + (std::size_t{width} * h.bits + 7) / 8 > data.size()) break;
        const Bytes line = data.subspan(start);
        for (std::uint32_t x = 0; x < width; ++x) {
            if (h.bits <= 8) {
                const std::size_t bit = std::size_t{x} * h.bits;
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 3 starts at bit 12,
                // so byte 1 is shifted by 8 - 4 - 4 = 0.
                const std::uint32_t index =
                    (line[bit / 8] >> (8 - h.bits - bit % 8)) & ((1u << h.bits) - 1);
                put_bmp_pixel(canvas, x, row, colour(index));
            } else if (h.bits == 24) {
                const std::size_t at = std::size_t{x} * 3;
                put_bmp_pixel(canvas, x, row, {line[at + 2], line[at + 1], line[at], 255});
            } else {
                const std::size_t at = std::size_t{x} * (h.bits / 8);
                const std::uint32_t value = h.bits == 16 ? bmp_le16(line, at) : bmp_le32(line, at);
                put_bmp_pixel(canvas, x, row,
                    {red.value(value, 0), green.value(value, 0), blue.value(value, 0),
                     alpha.value(value, 255)});
            }
        }
    }
    return std::move(canvas.image);
}

}  // namespace folionix::codec
