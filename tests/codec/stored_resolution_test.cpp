/*
 * Feeds `stored_resolution` with picture files and compares the dots per inch it reports.
 * Hand-built PNG bytes give control over the pHYs unit and value, while files from the project's
 * own encoders show that a resolution written there is read back.
 */
#include "codec/stored_resolution.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "codec/encode.hpp"

namespace folionix::codec {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& out, std::uint32_t v) {
    // Most significant byte first, as PNG stores its integers. `shift` must be signed, so that it
    // can reach -8 and end the loop.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A PNG signature, an IHDR-sized chunk and a pHYs chunk (checksums are not read here).
Bytes png_with_phys(std::uint32_t per_metre, std::uint8_t unit) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    put32(out, 13);
    for (char c : std::string("IHDR")) out.push_back(static_cast<std::uint8_t>(c));
    out.insert(out.end(), 13 + 4, 0);
    // Two 4-byte densities and one unit byte make the 9 bytes of data.
    put32(out, 9);
    for (char c : std::string("pHYs")) out.push_back(static_cast<std::uint8_t>(c));
    put32(out, per_metre);
    put32(out, per_metre);
    out.push_back(unit);
    out.insert(out.end(), 4, 0);
    return out;
}

TEST(StoredResolution, ReadsWhatPngAndJpegFilesState) {
    // 11811 pixels per metre * 0.0254 = 299.9994 per inch, hence the tolerance.
    EXPECT_NEAR(stored_resolution(png_with_phys(11811, 1)).value(), 300.0, 0.01);
    EXPECT_FALSE(stored_resolution(png_with_phys(11811, 0))) << "an aspect ratio has no unit";
    EXPECT_FALSE(stored_resolution(png_with_phys(0, 1)));

    const std::vector<std::uint8_t> white(4 * 16 * 16, 255);
    EXPECT_NEAR(stored_resolution(encode_jpeg(16, 16, white, 90, 200).value()).value(), 200.0, 0.5);
    EXPECT_NEAR(stored_resolution(encode_png(16, 16, white, 300).value()).value(), 300.0, 0.01);
    EXPECT_FALSE(stored_resolution(encode_png(16, 16, white, 0).value())) << "no pHYs chunk";

    EXPECT_FALSE(stored_resolution(Bytes{}));
    EXPECT_FALSE(stored_resolution(Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xFF})) << "cut short";
}

}  // namespace
}  // namespace folionix::codec
