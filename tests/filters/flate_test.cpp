#include <fmt/format.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include "filters/flate_encode.hpp"
#include "test_support.hpp"

namespace folionix::filters {
namespace {

using namespace testing;

// Text that compresses well but is not trivially repetitive.
Bytes sample(std::size_t size) {
    Bytes out(size);
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1103515245 + 12345;
        out[i] = static_cast<std::uint8_t>('a' + (state >> 16) % 8);
    }
    return out;
}

Bytes raw_deflate(const Bytes& data) {
    z_stream zs{};
    deflateInit2(&zs, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&zs, data.size()));
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

TEST(Flate, EncodeWritesZlibFormatThatDecodesBack) {
    for (const std::size_t size : {0, 1, 1000, 200000}) {
        const Bytes plain = sample(size);
        const Bytes packed = flate_encode(plain);
        ASSERT_GE(packed.size(), 2u);
        EXPECT_EQ(packed[0], 0x78);  // deflate, 32 KiB window
        EXPECT_EQ(packed[1], 0x9C);  // level 6
        // zlib itself checks the Adler-32 trailer that our decoder ignores.
        Bytes check(size + 1);
        uLongf check_size = check.size();
        ASSERT_EQ(uncompress(check.data(), &check_size, packed.data(), packed.size()), Z_OK);
        check.resize(check_size);
        EXPECT_EQ(check, plain);
        EXPECT_EQ(decode_one(FilterKind::Tag::Flate, packed), plain) << size;
    }
}

TEST(Flate, AcceptsRawDeflateBadTrailerAndTrailingBytes) {
    const Bytes plain = sample(5000);
    Bytes bad_trailer = flate_encode(plain);
    bad_trailer.back() ^= 0xFF;
    Bytes trailing = flate_encode(plain);
    trailing.insert(trailing.end(), {'\r', '\n', 'x', 'y'});
    for (const Bytes& data : {raw_deflate(plain), bad_trailer, trailing}) {
        EXPECT_EQ(decode_one(FilterKind::Tag::Flate, data), plain);
    }
}

// Raw deflate whose first two bytes happen to form a valid zlib header: a stored block of 156
// bytes. Read as zlib data the remainder is a stored block with mismatched lengths, so the whole
// input has to be read again as raw deflate.
TEST(Flate, RawDataLookingLikeAZlibHeaderIsRetriedWhole) {
    const Bytes content = sample(156);
    Bytes data = {0x78, 0x9C, 0x00, 0x63, 0xFF};
    data.insert(data.end(), content.begin(), content.end());
    data.insert(data.end(), {0x01, 0x00, 0x00, 0xFF, 0xFF});
    EXPECT_EQ(decode_one(FilterKind::Tag::Flate, data), content);
}

TEST(Flate, DamagedData) {
    struct Case {
        const char* what;
        Bytes data;
        const char* message;
    };
    const Bytes packed = flate_encode(sample(100000));
    const Case cases[] = {
        {"preset dictionary flag",
         {0x78, 0xBB, 0x01, 0x02, 0x03},
         "FlateDecode: corrupt data: zlib preset dictionary is not allowed in PDF"},
        {"invalid block type",
         {0x07, 0x00, 0x00},
         "FlateDecode: corrupt data: deflate decompression error"},
        {"cut in the middle", Bytes(packed.begin(), packed.begin() + packed.size() / 2),
         "FlateDecode: corrupt data: unexpected end of deflate data"},
        {"header only", {0x78, 0x9C}, "FlateDecode: corrupt data: unexpected end of deflate data"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outcome(decode_one(FilterKind::Tag::Flate, c.data)), c.message) << c.what;
    }
}

TEST(Flate, TolerantModeHandsOnTheDecodableBeginning) {
    const Bytes plain = sample(100000);
    const Bytes packed = flate_encode(plain);
    const Bytes cut(packed.begin(), packed.begin() + packed.size() / 2);

    const auto result = decode_one(FilterKind::Tag::Flate, cut, kNoLimit, false);
    ASSERT_TRUE(result.has_value());
    ASSERT_GT(result->size(), 1000u);
    ASSERT_LT(result->size(), plain.size());
    EXPECT_TRUE(std::equal(result->begin(), result->end(), plain.begin()));

    // The next filter runs on that beginning.
    std::string hex;
    for (const std::uint8_t b : plain) {
        hex += fmt::format("{:02X}", b);
    }
    const Bytes packed_hex = flate_encode(bytes(hex));
    const Bytes cut_hex(packed_hex.begin(), packed_hex.begin() + packed_hex.size() / 2);
    const Filter chain[] = {{FilterKind::Tag::Flate, {}}, {FilterKind::Tag::AsciiHex, {}}};
    const auto chained = decode(chain, cut_hex, kNoLimit, false);
    ASSERT_TRUE(chained.has_value());
    ASSERT_GT(chained->size(), 1000u);
    // The cut may split a digit pair, whose last byte then gets an implied 0.
    EXPECT_TRUE(std::equal(chained->begin(), chained->end() - 1, plain.begin()));
    EXPECT_EQ(outcome(decode(chain, cut_hex, kNoLimit, true)),
              "FlateDecode: corrupt data: unexpected end of deflate data");
}

// The buffer keeps one byte beyond the limit, so output that ends exactly at the limit is told
// apart from output that passes it, also where the buffer's growth steps fall and where the zlib
// trailer is still unread when the limit is reached.
TEST(Flate, OutputLimitIsExactAtEverySize) {
    for (const std::size_t size : {1, 4095, 4096, 4097, 8192, 70000}) {
        const Bytes plain = sample(size);
        for (const Bytes& data : {flate_encode(plain), raw_deflate(plain)}) {
            for (const bool strict : {true, false}) {
                EXPECT_EQ(decode_one(FilterKind::Tag::Flate, data, size, strict), plain) << size;
                EXPECT_EQ(outcome(decode_one(FilterKind::Tag::Flate, data, size - 1, strict)),
                          fmt::format("decoded output exceeds the limit of {} bytes", size - 1))
                    << size;
            }
        }
    }
}

TEST(Flate, ExpandingDataStopsAtTheLimit) {
    const Bytes packed = flate_encode(Bytes(64 << 20, 0));  // 64 MiB of zeros, about 64 KiB packed
    EXPECT_EQ(outcome(decode_one(FilterKind::Tag::Flate, packed, 1 << 20, false)),
              "decoded output exceeds the limit of 1048576 bytes");
}

TEST(Flate, PredictorParameterErrorDropsTheData) {
    const Bytes packed = flate_encode(bytes("abcdef"));
    const DecodeParams params{.predictor = 7};
    EXPECT_EQ(outcome(decode_one(FilterKind::Tag::Flate, packed, kNoLimit, true, params)),
              "FlateDecode: corrupt data: invalid Predictor 7");
    EXPECT_EQ(outcome(decode_one(FilterKind::Tag::Flate, packed, kNoLimit, false, params)), "ok: ");
}

}  // namespace
}  // namespace folionix::filters
