#include "render/opaque_pixels.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

namespace folionix::render {
namespace {

bool all_equal(const std::vector<std::uint32_t>& pixels, std::uint32_t word) {
    return std::all_of(pixels.begin(), pixels.end(), [&](std::uint32_t p) { return p == word; });
}

// A fresh page image is cleared to its background over its whole length (no whole number of
// the blocks it is written in, or shorter than one). A page image handed back is written into
// again by the next page of about its size, cleared the same way, whether the background is a
// word of equal bytes (white) or a colour; a thumbnail does not take a page-sized image.
TEST(OpaquePixels, AnImageHandedBackIsReusedAndClearedForTheNextPage) {
    constexpr std::size_t page = 600 * 800;
    constexpr std::uint32_t white = 0xffffffffu, navy = 0xff5a2814u;
    std::vector<std::uint32_t> first = filled_pixels(page, navy);
    ASSERT_EQ(first.size(), page);
    EXPECT_TRUE(all_equal(first, navy));
    const std::uint32_t* memory = first.data();
    give_back_pixels(std::move(first));

    const std::vector<std::uint32_t> small = filled_pixels(100, white);
    EXPECT_NE(small.data(), memory);
    EXPECT_EQ(small.size(), 100u);
    EXPECT_TRUE(all_equal(small, white));
    // An odd length: the last pixels lie past the image's whole 16-byte stores.
    const std::size_t next_page = page - 999;
    std::vector<std::uint32_t> next = filled_pixels(next_page, white);
    EXPECT_EQ(next.data(), memory);
    ASSERT_EQ(next.size(), next_page);
    EXPECT_TRUE(all_equal(next, white));

    // Shorter than it was, then longer again: the grown part is cleared too.
    give_back_pixels(std::move(next));
    const std::vector<std::uint32_t> again = filled_pixels(page, navy);
    EXPECT_EQ(again.data(), memory);
    ASSERT_EQ(again.size(), page);
    EXPECT_TRUE(all_equal(again, navy));
}

// Of two kept images of one size, the next page takes the one handed back last, whose memory is
// the most likely still mapped and cached.
TEST(OpaquePixels, TheImageHandedBackLastIsTakenFirst) {
    constexpr std::size_t page = 700 * 900;
    std::vector<std::uint32_t> earlier = filled_pixels(page, 0xffffffffu);
    std::vector<std::uint32_t> later = filled_pixels(page, 0xffffffffu);
    const std::uint32_t* earlier_memory = earlier.data();
    const std::uint32_t* later_memory = later.data();
    give_back_pixels(std::move(earlier));
    give_back_pixels(std::move(later));
    const std::vector<std::uint32_t> next = filled_pixels(page, 0xffffffffu);
    EXPECT_EQ(next.data(), later_memory);
    const std::vector<std::uint32_t> after = filled_pixels(page, 0xffffffffu);
    EXPECT_EQ(after.data(), earlier_memory);
}

// An idle window gives the memory of the kept images back: every whole page of them, counted
// once; the next page still takes one and gets it cleared to its own background.
TEST(OpaquePixels, ReleasingGivesBackTheKeptImagesMemoryOnce) {
    release_kept_pixels();
    constexpr std::size_t page = 600 * 800, wide_page = 800 * 800;
    std::vector<std::uint32_t> first = filled_pixels(page, 0xffffffffu);
    std::vector<std::uint32_t> second = filled_pixels(wide_page, 0xffffffffu);
    const std::size_t bytes = (first.capacity() + second.capacity()) * sizeof(std::uint32_t);
    const std::uint32_t* memory = first.data();
    give_back_pixels(std::move(first));
    give_back_pixels(std::move(second));

    const std::size_t released = release_kept_pixels();
    EXPECT_LE(released, bytes);
    EXPECT_GT(released, bytes - 4 * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
    EXPECT_EQ(release_kept_pixels(), 0u) << "released already";

    const std::vector<std::uint32_t> next = filled_pixels(page, 0xff5a2814u);
    EXPECT_EQ(next.data(), memory);
    ASSERT_EQ(next.size(), page);
    EXPECT_TRUE(all_equal(next, 0xff5a2814u));
}

// One pixel short of full alpha is found wherever it lies: in the first or last pixel, on either
// side of a block's edge and in the pixels after the last whole block; colour bytes never count.
TEST(OpaquePixels, AnImageIsOpaqueOnlyWhenEveryAlphaByteIsFull) {
    EXPECT_TRUE(all_opaque(nullptr, 0));
    for (const std::size_t count : {std::size_t{3}, std::size_t{256}, std::size_t{1000}}) {
        std::vector<std::uint32_t> pixels(count, 0xff000000u);
        for (std::size_t i = 0; i < count; ++i)
            pixels[i] |= static_cast<std::uint32_t>(i * 2654435761u) & 0xffffffu;
        EXPECT_TRUE(all_opaque(pixels.data(), count)) << count;
        for (const std::size_t at :
             {std::size_t{0}, std::size_t{255}, std::size_t{256}, count - 1}) {
            if (at >= count)
                continue;
            for (const std::uint32_t alpha : {0xfe000000u, 0x7f000000u, 0u}) {
                std::vector<std::uint32_t> one_off = pixels;
                one_off[at] = (one_off[at] & 0xffffffu) | alpha;
                EXPECT_FALSE(all_opaque(one_off.data(), count)) << count << " at " << at;
            }
        }
    }
}

}  // namespace
}  // namespace folionix::render
