// FOLIONIX_ALONE: its file-local helpers share their names with another test's.
#include <gtest/gtest.h>

#include <limits>

#include "filters/predictor.hpp"
#include "test_support.hpp"

namespace folionix::filters {
namespace {

using namespace testing;

// One table row: decode parameters, encoded bytes and the bytes that must come out. run_table
// passes each row straight to predictor::apply, with no decompression first. Parameters a row
// leaves out keep their DecodeParams defaults, and the expected bytes rely on one colour and 8
// bits there.
struct Case {
    const char* what;
    DecodeParams params;
    Bytes input;
    Bytes expected;
};

void run_table(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        const auto result = predictor::apply(c.params, c.input, "FlateDecode");
        // A failed ASSERT returns from run_table only, so the rest of this table is skipped while
        // the calling test goes on. It must precede the comparison, which dereferences the result.
        ASSERT_TRUE(result.has_value()) << c.what << ": " << result.error().error.to_string();
        EXPECT_EQ(*result, c.expected) << c.what;
    }
}

// Each PNG row starts with a type byte, and that byte, not the predictor number, selects the
// filter: the second entry runs types 0, 3, 4 and 1 under predictor 15. Its Average row adds half
// of left plus above, so the middle byte is 5 + (10 + 20) / 2 = 20.
TEST(Predictor, PngRowTypes) {
    run_table({
        {"Up", {.predictor = 12, .columns = 3}, {2, 1, 2, 3, 2, 1, 1, 1}, {1, 2, 3, 2, 3, 4}},
        {"None, Average, Paeth, Sub",
         {.predictor = 15, .columns = 3},
         {0, 10, 20, 30, 3, 5, 5, 5, 4, 1, 1, 1, 1, 1, 1, 1},
         {10, 20, 30, 10, 20, 30, 11, 21, 31, 1, 2, 3}},
        {"Sub uses whole pixels (2 colours, 16 bits: 4 bytes)",
         {.predictor = 11, .colors = 2, .bits_per_component = 16, .columns = 2},
         {1, 1, 2, 3, 4, 1, 1, 1, 1},
         {1, 2, 3, 4, 2, 3, 4, 5}},
        {"sums wrap at 256", {.predictor = 10, .columns = 2}, {1, 200, 100}, {200, 44}},
        {"short last row", {.predictor = 12, .columns = 3}, {2, 1, 2, 3, 2, 1}, {1, 2, 3, 2}},
        {"empty", {.predictor = 12, .columns = 3}, {}, {}},
        {"type byte alone", {.predictor = 12, .columns = 3}, {0}, {}},
        {"unchanged", {.predictor = 1, .columns = -5}, {9, 8, 7}, {9, 8, 7}},
    });
}

// TIFF rows have no type byte; each sample adds the same colour of the pixel to its left, modulo
// the sample width. In "2 bits wrap", 0xFF holds 3, 3, 3, 3, which sums to 3, 2, 1, 0 and packs to
// 0xE4. 16-bit samples are big-endian, so 0x00FF + 0x0002 carries into the high byte as 0x0101.
TEST(Predictor, Tiff) {
    run_table({
        {"8 bits", {.predictor = 2, .columns = 4}, {1, 1, 1, 1}, {1, 2, 3, 4}},
        {"rows restart, short last row",
         {.predictor = 2, .columns = 2},
         {1, 1, 1, 1, 5},
         {1, 2, 1, 2, 5}},
        {"3 colours",
         {.predictor = 2, .colors = 3, .columns = 2},
         {1, 2, 3, 1, 1, 1},
         {1, 2, 3, 2, 3, 4}},
        {"16 bits wrap",
         {.predictor = 2, .bits_per_component = 16, .columns = 2},
         {0xFF, 0xFF, 0x00, 0x02},
         {0xFF, 0xFF, 0x00, 0x01}},
        {"16 bits carry",
         {.predictor = 2, .bits_per_component = 16, .columns = 2},
         {0x00, 0xFF, 0x00, 0x02},
         {0x00, 0xFF, 0x01, 0x01}},
        {"1 bit", {.predictor = 2, .bits_per_component = 1, .columns = 8}, {0x80}, {0xFF}},
        {"4 bits, 2 colours",
         {.predictor = 2, .colors = 2, .bits_per_component = 4, .columns = 2},
         {0x12, 0x34},
         {0x12, 0x46}},
        {"2 bits wrap", {.predictor = 2, .bits_per_component = 2, .columns = 4}, {0xFF}, {0xE4}},
        // The padding bits after the last sample of a row are left alone.
        {"padding",
         {.predictor = 2, .bits_per_component = 4, .columns = 1},
         {0x11, 0x11},
         {0x11, 0x11}},
    });
}

// /Columns can claim rows of about 2^61 bytes; the data itself bounds what is allocated.
TEST(Predictor, HugeColumnsNeedNoRowBuffer) {
    // At this width both inputs are just the start of a first row, so they also take the short-row
    // path.
    const std::int64_t columns = 1'000'000'000'000;
    run_table({
        {"PNG", {.predictor = 11, .columns = columns}, {1, 5, 5, 5}, {5, 10, 15}},
        {"TIFF", {.predictor = 2, .colors = 2, .columns = columns}, {1, 2, 3, 4}, {1, 2, 4, 6}},
    });
}

TEST(Predictor, BadParametersDropTheData) {
    constexpr std::int64_t big = std::numeric_limits<std::int64_t>::max();
    struct Bad {
        DecodeParams params;
        const char* message;
    };
    // Where several parameters are bad, the message shows which check comes first: the row with 0
    // colours and 3 bits must report BitsPerComponent. In the last row 255 colours pass, but the
    // row size in bits would overflow 64 bits.
    const Bad cases[] = {
        {{.predictor = 3}, "invalid Predictor 3"},
        {{.predictor = 16}, "invalid Predictor 16"},
        {{.predictor = 0}, "invalid Predictor 0"},
        {{.predictor = 10, .colors = 0, .bits_per_component = 3}, "invalid BitsPerComponent 3"},
        {{.predictor = 2, .colors = 256}, "invalid Colors 256"},
        {{.predictor = 12, .columns = 0}, "invalid Columns 0"},
        {{.predictor = 12, .colors = 255, .bits_per_component = 16, .columns = big},
         "Columns 9223372036854775807 too large"},
    };
    for (const Bad& c : cases) {
        const auto result = predictor::apply(c.params, {1, 2, 3}, "LZWDecode");
        ASSERT_FALSE(result.has_value()) << c.message;
        EXPECT_EQ(result.error().error.to_string(),
                  std::string("LZWDecode: corrupt data: ") + c.message);
        // A parameter error leaves nothing to hand on, unlike a bad row type met midway.
        EXPECT_TRUE(result.error().partial.empty()) << c.message;
    }
}

// With two columns a row takes three bytes. The first, type 1, decodes to 1 and 1 + 1 = 2; the
// second starts with 5, above the highest PNG type 4, so decoding stops and partial holds just {1,
// 2}.
TEST(Predictor, BadPngTypeKeepsTheRowsBeforeIt) {
    const auto result =
        predictor::apply({.predictor = 12, .columns = 2}, {1, 1, 1, 5, 0, 0}, "FlateDecode");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().error.to_string(),
              "FlateDecode: corrupt data: invalid PNG filter type 5");
    EXPECT_EQ(result.error().partial, (Bytes{1, 2}));
}

}  // namespace
}  // namespace folionix::filters
