// The sRGB profile of the PDF/A output intent, byte for byte where it matters, and as lcms2
// reads it.
#include <gtest/gtest.h>
#include <lcms2.h>

#include "preflight/icc.hpp"

namespace folionix::preflight::icc {
namespace {

// Reads four bytes as one big-endian number, the byte order of ICC profiles. It checks no range,
// so `at + 3` must lie inside the bytes.
std::uint32_t be32(const Bytes& bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

TEST(SrgbProfile, LayoutSamplesAndLcms) {
    const Bytes profile = srgb_profile();
    ASSERT_EQ(profile.size(), 2524u);
    EXPECT_EQ(be32(profile, 0), 2524u);
    EXPECT_EQ(std::string(profile.begin() + 36, profile.begin() + 40), "acsp");
    EXPECT_EQ(profile, srgb_profile());
    // The tag table starts at 132, after the 128-byte header and a 4-byte count, with 12 bytes an
    // entry: signature, offset, size. Entries 6 to 8 share one curve at 464, whose 2060 bytes end
    // at 2524, the profile's size.
    for (std::size_t entry = 6; entry < 9; ++entry) {
        EXPECT_EQ(be32(profile, 132 + entry * 12 + 4), 464u);
        EXPECT_EQ(be32(profile, 132 + entry * 12 + 8), 2060u);
    }
    for (const std::size_t zero : {346u, 347u, 381u, 382u, 383u}) EXPECT_EQ(profile[zero], 0) << zero;

    const Bytes curve = trc_tag();
    // Samples are 16-bit big-endian values after 12 bytes of tag header. The 1024 of them fill 12
    // + 2048 = 2060 bytes, so index 1023 reads the last two, 2058 and 2059.
    const auto sample = [&](std::size_t i) { return (curve[12 + 2 * i] << 8) | curve[13 + 2 * i]; };
    const std::pair<std::size_t, int> samples[] = {{0, 0},       {1, 5},       {2, 10},      {10, 50},
                                                   {41, 203},    {42, 208},    {100, 634},   {255, 3315},
                                                   {511, 13998}, {512, 14057}, {767, 34219}, {1000, 62233},
                                                   {1022, 65389}, {1023, 65535}};
    for (const auto& [index, value] : samples) EXPECT_EQ(sample(index), value) << index;

    cmsHPROFILE opened = cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(cmsGetDeviceClass(opened), cmsSigDisplayClass);
    EXPECT_EQ(cmsGetColorSpace(opened), cmsSigRgbData);
    EXPECT_EQ(cmsGetPCS(opened), cmsSigXYZData);
    cmsCloseProfile(opened);
}

}  // namespace
}  // namespace folionix::preflight::icc
