/*
 * Assembles a complete ICC profile in memory, byte by byte and big-endian. The tag builders return
 * self-contained tag bodies, unpadded, and srgb_profile lays them out behind the header and the
 * tag table. It measures the bodies before it writes anything, because the total size and the
 * offsets come ahead of the data they describe.
 */
#include "preflight/icc.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace folionix::preflight::icc {
namespace {

void put32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void put_text(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

void put_zeros(Bytes& out, std::size_t count) { out.insert(out.end(), count, 0); }

// Signed 16.16 fixed point: 0.9642 becomes 63190 (0xF6D6). NaN and values beyond the range are
// settled before the cast, which is undefined for a double the integer can't hold.
std::int32_t s15_fixed16(double value) {
    if (std::isnan(value)) return 0;
    const double scaled = std::round(value * 65536.0);  // halves away from zero
    if (scaled <= std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (scaled >= std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(scaled);
}

// Encoded value to linear light: index 0 gives 0, 1023 gives 65535, and indices up to 41 fall on
// the linear segment near black.
std::uint16_t curve_sample(std::size_t index) {
    const double v = static_cast<double>(index) / 1023.0;
    const double linear = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    const double sample = std::round(linear * 65535.0);
    return static_cast<std::uint16_t>(std::clamp(sample, 0.0, 65535.0));
}

}  // namespace

Bytes description_tag(std::string_view text) {
    Bytes out;
    put_text(out, "desc");
    put_zeros(out, 4);
    // The count includes the terminating zero, so the 15 characters of "sRGB (Folionix)" are
    // counted as 16.
    put32(out, static_cast<std::uint32_t>(text.size() + 1));
    put_text(out, text);
    out.push_back(0);
    put32(out, 0);   // Unicode language code
    put32(out, 0);   // Unicode count
    put16(out, 0);   // ScriptCode code
    out.push_back(0);  // ScriptCode count
    // The ScriptCode text has a fixed width of 67 bytes, present even though its count is zero.
    put_zeros(out, 67);
    return out;
}

Bytes copyright_tag(std::string_view text) {
    Bytes out;
    put_text(out, "text");
    put_zeros(out, 4);
    put_text(out, text);
    out.push_back(0);
    return out;
}

Bytes xyz_tag(double x, double y, double z) {
    Bytes out;
    put_text(out, "XYZ ");
    put_zeros(out, 4);
    // A negative value keeps its two's complement bits through the unsigned cast.
    for (const double value : {x, y, z}) put32(out, static_cast<std::uint32_t>(s15_fixed16(value)));
    return out;
}

Bytes trc_tag() {
    Bytes out;
    put_text(out, "curv");
    put_zeros(out, 4);
    put32(out, 1024);
    for (std::size_t i = 0; i < 1024; ++i) put16(out, curve_sample(i));
    return out;
}

Bytes srgb_profile() {
    struct Tag {
        std::string_view signature;
        Bytes data;
    };
    const std::array<Tag, 7> tags{{
        {"desc", description_tag("sRGB (Folionix)")},
        {"cprt", copyright_tag("No copyright, use freely")},
        {"wtpt", xyz_tag(0.9642, 1.0, 0.8249)},
        {"rXYZ", xyz_tag(0.4361, 0.2225, 0.0139)},
        {"gXYZ", xyz_tag(0.3851, 0.7169, 0.0971)},
        {"bXYZ", xyz_tag(0.1431, 0.0606, 0.7141)},
        {"rTRC", trc_tag()},
    }};
    // Tag data starts on 4-byte boundaries: a size of 106 takes up 108, while 20 stays 20.
    const auto padded = [](std::size_t size) { return (size + 3) / 4 * 4; };
    // Header, tag count and nine 12-byte entries make 240, the offset of the first body. There are
    // more entries than bodies because green and blue reuse red's curve.
    std::size_t size = 128 + 4 + 9 * 12;
    std::array<std::uint32_t, 7> offsets{};
    for (std::size_t i = 0; i < tags.size(); ++i) {
        offsets[i] = static_cast<std::uint32_t>(size);
        size += padded(tags[i].data.size());
    }
    Bytes out;
    out.reserve(size);
    put32(out, static_cast<std::uint32_t>(size));
    put32(out, 0);  // preferred CMM
    out.insert(out.end(), {0x02, 0x10, 0x00, 0x00});
    put_text(out, "mntrRGB XYZ ");
    put_zeros(out, 12);  // date and time
    put_text(out, "acsp");
    put_zeros(out, 4 + 4 + 4 + 4 + 8 + 4);  // platform, flags, maker, model, attributes, intent
    for (const double value : {0.9642, 1.0, 0.8249}) put32(out, static_cast<std::uint32_t>(s15_fixed16(value)));
    put_zeros(out, 4 + 44);  // creator, profile ID and reserved
    put32(out, 9);
    const auto entry = [&](std::string_view signature, std::size_t tag) {
        put_text(out, signature);
        put32(out, offsets[tag]);
        // The table gives the unpadded length; padding shows up only in the offsets and the total.
        put32(out, static_cast<std::uint32_t>(tags[tag].data.size()));
    };
    for (std::size_t i = 0; i < tags.size(); ++i) entry(tags[i].signature, i);
    entry("gTRC", 6);
    entry("bTRC", 6);
    // Must follow the order and padding of the offset loop, or the table would point at the wrong
    // bytes.
    for (const Tag& tag : tags) {
        out.insert(out.end(), tag.data.begin(), tag.data.end());
        put_zeros(out, padded(tag.data.size()) - tag.data.size());
    }
    return out;
}

}  // namespace folionix::preflight::icc
