/*
 * Prepares JPEG and JPEG 2000 files for embedding in their compressed form, taking size, colour
 * count and resolution from their headers. For a JPEG, scan_jpeg fills a JpegHeader from the
 * marker segments; upright_jpeg may then replace the bytes, and the new bytes are scanned again so
 * that dictionary and data describe the same picture. For JPEG 2000 the size comes from the start
 * of a bare codestream or from nested boxes, which jp2_boxes lists one level at a time. IccChunk
 * and Jp2Box hold spans into the scanned bytes, so those bytes must outlive them.
 */
#include "create/encoded_images.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "codec/decode.hpp"
#include "codec/encode.hpp"
#include "codec/orientation.hpp"

namespace folionix::create {

namespace {

using Bytes = std::span<const std::uint8_t>;

// The big-endian readers check no bounds: the caller must know that the last byte read is inside
// the span. Bytes 01 2C give 300.
std::uint32_t jpx_be16(Bytes b, std::size_t at) { return std::uint32_t{b[at]} << 8 | b[at + 1]; }
std::uint32_t jpx_be32(Bytes b, std::size_t at) { return jpx_be16(b, at) << 16 | jpx_be16(b, at + 2); }
// The upper half is widened to 64 bits before the shift, which would otherwise exceed its 32-bit
// type.
std::uint64_t jpx_be64(Bytes b, std::size_t at) { return std::uint64_t{jpx_be32(b, at)} << 32 | jpx_be32(b, at + 4); }

bool jpx_begins(Bytes data, std::string_view text) {
    return data.size() >= text.size() && std::memcmp(data.data(), text.data(), text.size()) == 0;
}

// Packs the characters in the order jpx_be32 reads them, so a box type compares as one integer:
// "ihdr" is 0x69686472. The array of 5 includes the literal's closing zero, so a name must have
// four characters, as in "res " with its space.
constexpr std::uint32_t box_type(const char (&name)[5]) {
    return std::uint32_t(std::uint8_t(name[0])) << 24 | std::uint32_t(std::uint8_t(name[1])) << 16 |
           std::uint32_t(std::uint8_t(name[2])) << 8 | std::uint32_t(std::uint8_t(name[3]));
}

Result<PreparedImage> header_failure(std::string_view name, std::string_view message) {
    return std::unexpected(CreateError::of_input(name, message));
}

// The resolution is in dots per inch and stays 72 unless a JFIF segment states a usable one.
// has_frame tells a missing frame header from one that states a zero size.
struct JpegHeader {
    double resolution_x = 72;
    double resolution_y = 72;
    std::vector<IccChunk> icc;
    bool adobe = false;
    bool has_frame = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t components = 0;
};

// Fills the header from the segments before the first scan; an error is the failure's message.
std::optional<std::string_view> scan_jpeg(Bytes b, JpegHeader& header) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return "not a JPEG file";
    std::size_t at = 2;
    while (at < b.size()) {
        // Bytes between segments that belong to no marker are skipped up to the next 0xFF. A
        // marker may be preceded by several 0xFF fill bytes, which the inner loop passes over.
        if (b[at] != 0xFF) {
            ++at;
            continue;
        }
        while (at < b.size() && b[at] == 0xFF) ++at;
        if (at >= b.size()) return "truncated JPEG marker";
        const std::uint8_t marker = b[at++];
        // TEM, the restart markers and a repeated start of image have no length field; reading one
        // would take the following bytes for a length.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
        // Stops at the end of image or at the first scan, whose compressed data is not divided
        // into segments.
        if (marker == 0xD9 || marker == 0xDA) break;
        if (at + 2 > b.size()) return "truncated JPEG segment length";
        // The length counts its own two bytes but not the marker, so 2 is the smallest valid
        // value, and a length of 16 leaves 14 bytes of data. Without the lower limit, length - 2
        // would wrap.
        const std::size_t length = jpx_be16(b, at);
        if (length < 2) return "invalid JPEG segment length";
        if (at + length > b.size()) return "truncated JPEG segment";
        const Bytes data = b.subspan(at + 2, length - 2);
        at += length;
        // After the five identifying bytes and a two-byte version, data[7] is the unit, followed
        // by the two densities at 8 and 10; hence the 12 bytes required.
        if (marker == 0xE0 && data.size() >= 12 && jpx_begins(data, std::string_view("JFIF\0", 5))) {
            const double x = jpx_be16(data, 8);
            const double y = jpx_be16(data, 10);
            // A zero density, or a unit other than 1 or 2, leaves the resolution as it was.
            if (x != 0 && y != 0) {
                if (data[7] == 1) {
                    header.resolution_x = x;
                    header.resolution_y = y;
                } else if (data[7] == 2) {
                    // Dots per centimetre become dots per inch: 118 gives 299.72.
                    header.resolution_x = x * 2.54;
                    header.resolution_y = y * 2.54;
                }
            }
        } else if (marker == 0xE2 && data.size() >= 14 &&
                   jpx_begins(data, std::string_view("ICC_PROFILE\0", 12))) {
            // The chunk's number and the total follow the 12-byte identifier, and the profile
            // bytes start at 14. Chunks are collected in file order; jpeg_icc_profile sorts and
            // checks them.
            header.icc.push_back({data[12], data[13], data.subspan(14)});
        } else if (marker == 0xEE && jpx_begins(data, "Adobe")) {
            header.adobe = true;
        } else if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                   marker != 0xCC && !header.has_frame) {
            if (data.size() < 6) return "bad frame header";
            header.has_frame = true;
            // Height comes before width, from offset 1, and the component count is at 5, so six
            // bytes cover all the fields read.
            header.height = jpx_be16(data, 1);
            header.width = jpx_be16(data, 3);
            header.components = data[5];
        }
    }
    return std::nullopt;
}

// The density of the file's first JFIF segment when it states dots per inch or per centimetre.
struct JfifDensity {
    std::uint8_t units = 0;
    std::uint16_t x = 1;
    std::uint16_t y = 1;
};

// Starts behind the two-byte start marker and expects each segment to follow the last directly.
// The first JFIF segment decides: if its unit is neither 1 nor 2, the walk ends and the default of
// 1 by 1 without units is returned.
JfifDensity jfif_density(Bytes b) {
    std::size_t at = 2;
    while (at + 4 <= b.size() && b[at] == 0xFF) {
        const std::uint8_t marker = b[at + 1];
        const std::size_t length = jpx_be16(b, at + 2);
        if (marker == 0xDA || length < 2 || at + 2 + length > b.size()) break;
        const Bytes data = b.subspan(at + 4, length - 2);
        if (marker == 0xE0 && jpx_begins(data, std::string_view("JFIF\0", 5))) {
            if (data.size() >= 12 && (data[7] == 1 || data[7] == 2)) {
                return {data[7], static_cast<std::uint16_t>(jpx_be16(data, 8)),
                        static_cast<std::uint16_t>(jpx_be16(data, 10))};
            }
            break;
        }
        // The length covers itself and the data, so only the two marker bytes are added to it.
        at += 2 + length;
    }
    return {};
}

// Pictures above this many pixels are stored as they came rather than decoded to turn them.
constexpr std::uint64_t kMaxTurnedPixels = 67'108'864;

// The JPEG re-encoded upright at quality 92 when its EXIF orientation asks for a turn or a
// mirroring; none when it needs none or anything on the way fails.
std::optional<std::vector<std::uint8_t>> upright_jpeg(Bytes bytes, const JpegHeader& header) {
    const std::uint8_t orientation = codec::exif_orientation(bytes);
    // Orientation 1 is upright already; 2 to 8 are the turned or mirrored ones.
    if (orientation <= 1 || orientation > 8) return std::nullopt;
    // The limit equals 8192 by 8192 pixels, which still passes. The check uses the header's size,
    // so a larger picture is never decoded.
    if (std::uint64_t{header.width} * header.height > kMaxTurnedPixels) return std::nullopt;
    auto decoded = codec::decode_jpeg(bytes);
    if (!decoded) return std::nullopt;
    const codec::Rgba upright = codec::apply_orientation(std::move(*decoded), orientation);
    // A JPEG frame header stores each side in 16 bits.
    if (upright.width < 1 || upright.width > 65535 || upright.height < 1 || upright.height > 65535) {
        return std::nullopt;
    }
    // A one-component picture stays gray and takes only the first channel of each decoded pixel.
    // Any other count, four included, is encoded as three components, so the caller must read the
    // count again.
    const std::uint8_t components = header.components == 1 ? 1 : 3;
    std::vector<std::uint8_t> samples;
    samples.reserve(std::size_t{upright.width} * upright.height * components);
    for (std::size_t i = 0; i + 3 < upright.pixels.size(); i += 4) {
        samples.push_back(upright.pixels[i]);
        if (components == 3) {
            samples.push_back(upright.pixels[i + 1]);
            samples.push_back(upright.pixels[i + 2]);
        }
    }
    auto encoded =
        codec::encode_jpeg_samples(upright.width, upright.height, components, samples, 92);
    if (!encoded) return std::nullopt;
    // The encoder writes its JFIF segment first, at density 1 by 1 without units: it takes the
    // input's density, swapped when the picture was turned a quarter.
    JfifDensity density = jfif_density(bytes);
    // Orientations 5 to 8 exchange rows and columns: a density of 300 by 150 becomes 150 by 300.
    if (orientation >= 5) std::swap(density.x, density.y);
    std::vector<std::uint8_t>& out = *encoded;
    // The file marker, segment marker and length take six bytes, so the segment's data starts at 6
    // and its unit is at 6 + 7 = 13. The size test covers index 17, the last one written.
    if (out.size() > 17 && out[2] == 0xFF && out[3] == 0xE0 &&
        jpx_begins(Bytes(out).subspan(6), std::string_view("JFIF\0", 5))) {
        out[13] = density.units;
        out[14] = static_cast<std::uint8_t>(density.x >> 8);
        out[15] = static_cast<std::uint8_t>(density.x);
        out[16] = static_cast<std::uint8_t>(density.y >> 8);
        out[17] = static_cast<std::uint8_t>(density.y);
    }
    return std::move(*encoded);
}

}  // namespace

// After sorting, the chunk at index i must be numbered i + 1, which rules out gaps and duplicates
// at once: numbers 1, 2, 2 with a count of 3 fail at the third chunk.
std::optional<std::vector<std::uint8_t>> jpeg_icc_profile(std::vector<IccChunk> chunks) {
    if (chunks.empty()) return std::nullopt;
    const std::uint8_t expected = chunks.front().count;
    std::stable_sort(chunks.begin(), chunks.end(),
                     [](const IccChunk& a, const IccChunk& b) { return a.sequence < b.sequence; });
    if (chunks.size() != expected) return std::nullopt;
    std::vector<std::uint8_t> profile;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        if (chunks[i].sequence != i + 1 || chunks[i].count != expected) return std::nullopt;
        profile.insert(profile.end(), chunks[i].data.begin(), chunks[i].data.end());
    }
    return profile;
}

std::vector<Jp2Box> jp2_boxes(Bytes bytes) {
    std::vector<Jp2Box> boxes;
    std::size_t at = 0;
    // The subtraction can't wrap, since each step advances by at most what is left. It advances by
    // at least the header's size too, so the loop ends.
    while (bytes.size() - at >= 8) {
        const std::size_t left = bytes.size() - at;
        std::uint64_t length = jpx_be32(bytes, at);
        const std::uint32_t type = jpx_be32(bytes, at + 4);
        std::size_t header = 8;
        // A length of 1 means that a 64-bit length follows the type, making the header 16 bytes; 0
        // means the box runs to the end of the range.
        if (length == 1) {
            if (left < 16) break;
            length = jpx_be64(bytes, at + 8);
            header = 16;
        } else if (length == 0) {
            length = left;
        }
        if (length < header) break;
        // A box claiming 20 bytes with 12 left is cut to 12 and yields 4 bytes of contents. Both
        // length and left are at least the header's size here, so size - header can't wrap.
        const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(length, left));
        boxes.push_back({type, bytes.subspan(at + header, size - header)});
        at += size;
    }
    return boxes;
}

Result<PreparedImage> prepare_jpeg(std::string_view name, Bytes bytes) {
    JpegHeader header;
    if (auto error = scan_jpeg(bytes, header)) return header_failure(name, *error);
    std::vector<std::uint8_t> stored(bytes.begin(), bytes.end());
    // Without a usable size no turning is tried, and the file is refused below.
    if (header.has_frame && header.width != 0 && header.height != 0) {
        if (auto upright = upright_jpeg(bytes, header)) {
            stored = std::move(*upright);
            // The header is emptied before the second scan because that scan appends ICC chunks
            // and accepts a frame only while has_frame is false.
            header = {};
            if (auto error = scan_jpeg(stored, header)) return header_failure(name, *error);
        }
    }
    if (!header.has_frame || header.width == 0 || header.height == 0) {
        return header_failure(name, "no image size");
    }
    const char* space = header.components == 1   ? "DeviceGray"
                        : header.components == 3 ? "DeviceRGB"
                        : header.components == 4 ? "DeviceCMYK"
                                                 : nullptr;
    if (space == nullptr) {
        return header_failure(name, fmt::format("{} colour components are not supported", header.components));
    }
    PreparedImage image;
    // Four-component JPEGs with an Adobe segment customarily hold inverted ink values. Decode
    // pairs of 1 0 turn them back: sample 0 reads as 1 and sample 255 as 0.
    if (header.components == 4 && header.adobe) {
        cos::Array decode;
        for (int i = 0; i < 4; ++i) {
            decode.push_back(cos::Object(1));
            decode.push_back(cos::Object(0));
        }
        image.dictionary.set("Decode", cos::Object(std::move(decode)));
    }
    image.dictionary.set("ColorSpace", cos::Object::name(space));
    image.dictionary.set("BitsPerComponent", cos::Object(8));
    image.dictionary.set("Filter", cos::Object::name("DCTDecode"));
    // An incomplete profile is no error: the picture is kept without one and has the device colour
    // space set above.
    image.icc_profile = jpeg_icc_profile(std::move(header.icc));
    image.width = header.width;
    image.height = header.height;
    image.resolution_x = header.resolution_x;
    image.resolution_y = header.resolution_y;
    image.data = std::move(stored);
    image.encoded = true;
    return image;
}

Result<PreparedImage> prepare_jpx(std::string_view name, Bytes bytes) {
    PreparedImage image;
    if (bytes.size() >= 4 && bytes[0] == 0xFF && bytes[1] == 0x4F && bytes[2] == 0xFF &&
        bytes[3] == 0x51) {
        // The size fields of a bare codestream follow its two markers, a length and a capability
        // field. The last one read ends at byte 24.
        if (bytes.size() < 24) return header_failure(name, "a damaged JPEG 2000 codestream");
        const std::uint32_t x = jpx_be32(bytes, 8), y = jpx_be32(bytes, 12);
        const std::uint32_t x0 = jpx_be32(bytes, 16), y0 = jpx_be32(bytes, 20);
        if (!(x0 < x && y0 < y)) return header_failure(name, "a damaged JPEG 2000 codestream");
        // The image is the area between its offset and the far edge of the grid: an edge at 1000
        // with an offset of 200 gives a width of 800. The test above keeps the subtraction from
        // wrapping.
        image.width = x - x0;
        image.height = y - y0;
    } else {
        const auto boxes = jp2_boxes(bytes);
        const auto jp2h = std::find_if(boxes.begin(), boxes.end(),
                                       [](const Jp2Box& b) { return b.type == box_type("jp2h"); });
        if (jp2h == boxes.end()) return header_failure(name, "a JPEG 2000 file without a header");
        const auto inner = jp2_boxes(jp2h->contents);
        const auto ihdr = std::find_if(inner.begin(), inner.end(),
                                       [](const Jp2Box& b) { return b.type == box_type("ihdr"); });
        if (ihdr == inner.end()) return header_failure(name, "a JPEG 2000 file without image size");
        if (ihdr->contents.size() < 8) return header_failure(name, "bad image header");
        // This box states height before width.
        image.height = jpx_be32(ihdr->contents, 0);
        image.width = jpx_be32(ihdr->contents, 4);
        const auto res = std::find_if(inner.begin(), inner.end(),
                                      [](const Jp2Box& b) { return b.type == box_type("res "); });
        if (res != inner.end()) {
            const auto parts = jp2_boxes(res->contents);
            // Display and capture resolution have the same layout; whichever comes first in the
            // file is used.
            const auto stated = std::find_if(parts.begin(), parts.end(), [](const Jp2Box& b) {
                return b.type == box_type("resd") || b.type == box_type("resc");
            });
            if (stated != parts.end() && stated->contents.size() >= 10) {
                const Bytes r = stated->contents;
                // Each axis is a 16-bit numerator and denominator with a signed decimal exponent,
                // in points per metre. 118 / 1 with exponent 2 is 11800 per metre, or 299.72 per
                // inch. A zero denominator gives 0, which the test below refuses.
                const auto axis = [&](std::size_t at, std::size_t exponent_at) {
                    const double denominator = jpx_be16(r, at + 2);
                    if (denominator == 0) return 0.0;
                    return std::pow(10.0, static_cast<std::int8_t>(r[exponent_at])) *
                           jpx_be16(r, at) / denominator * 0.0254;
                };
                const double vertical = axis(0, 8);
                const double horizontal = axis(4, 9);
                // Both axes are taken or neither, so a stated value is never paired with a default
                // one.
                if (vertical > 1 && horizontal > 1) {
                    image.resolution_x = horizontal;
                    image.resolution_y = vertical;
                }
            }
        }
    }
    if (image.width < 1 || image.width > 100000 || image.height < 1 || image.height > 100000) {
        return header_failure(name, "unusual JPEG 2000 image size");
    }
    // No colour space or bit depth is set, since JPEG 2000 data carries its own.
    image.dictionary.set("Filter", cos::Object::name("JPXDecode"));
    image.data.assign(bytes.begin(), bytes.end());
    image.encoded = true;
    return image;
}

}  // namespace folionix::create
