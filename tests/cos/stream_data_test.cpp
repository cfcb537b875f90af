/*
 * Builds small streams in memory and checks how their dictionaries turn into a filter chain, how
 * the chain decodes the data, and how a new Flate stream is made. Each decoding test runs one
 * stream through the tolerant, strict or first-filter-only call and compares bytes or error text.
 * Compressed input comes from zlib, and zlib also inflates what our encoder made, so a mistake
 * shared by our encoder and decoder cannot hide.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "cos/stream_data.hpp"

namespace folionix::cos {
namespace {

using filters::FilterKind;

Bytes bytes_of(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// zlib itself, so that these tests do not depend on our own encoder.
Bytes zlib_compress(const Bytes& data) {
    // compressBound gives the worst-case size, which compress needs as room; it then overwrites
    // size with the length really used, and the resize cuts off the unused tail.
    uLongf size = compressBound(data.size());
    Bytes out(size);
    EXPECT_EQ(compress(out.data(), &size, data.data(), data.size()), Z_OK);
    out.resize(size);
    return out;
}

Bytes zlib_inflate(ByteView data, std::size_t expected_size) {
    // On entry size is the room in out, on return the bytes produced. With expected_size below the
    // real length, uncompress reports an error instead of Z_OK.
    uLongf size = expected_size;
    Bytes out(expected_size);
    EXPECT_EQ(uncompress(out.data(), &size, data.data(), data.size()), Z_OK);
    out.resize(size);
    return out;
}

Bytes varied_bytes(std::size_t n) {
    Bytes data(n);
    std::uint32_t state = 12345;
    for (auto& b : data) {
        // Unsigned arithmetic wraps modulo 2^32, so the sequence is well defined and the same on
        // every run. The top byte is taken because the low bits of such a generator repeat after
        // short periods.
        state = state * 1103515245 + 12345;
        b = static_cast<std::uint8_t>(state >> 24);
    }
    return data;
}

Object params(std::int64_t predictor, std::int64_t columns) {
    return Dictionary{{"Predictor", predictor}, {"Columns", columns}};
}

// Crypt does not appear in the chain but still uses up the first parameter entry: Null goes to
// Crypt and params(12, 4) to Flate. Pairing the parameters after dropping Crypt would leave Flate
// with Null and so with the defaults.
TEST(FilterChain, CryptKeepsItsParameterSlot) {
    const Stream s = Stream::make(
        Dictionary{{"Filter", Array{Object::name("Crypt"), Object::name("FlateDecode")}},
                   {"DecodeParms", Array{Null{}, params(12, 4)}}},
        {});
    const auto chain = s.filter_chain();
    ASSERT_EQ(chain.size(), 1u);
    EXPECT_EQ(chain[0].kind, FilterKind(FilterKind::Tag::Flate));
    EXPECT_EQ(chain[0].params.predictor, 12);
    EXPECT_EQ(chain[0].params.columns, 4);
    EXPECT_EQ(chain[0].params.colors, 1);
    EXPECT_EQ(chain[0].params.bits_per_component, 8);
    EXPECT_EQ(chain[0].params.early_change, 1);
}

TEST(FilterChain, ReadsOnlyDirectValuesOfTheRightKinds) {
    const filters::DecodeParams defaults;
    // /Filter as a reference counts as absent.
    EXPECT_TRUE(Stream::make(Dictionary{{"Filter", ObjectId{5, 0}}}, {}).filter_chain().empty());
    EXPECT_TRUE(Stream::make(Dictionary{{"Filter", 3}}, {}).filter_chain().empty());

    // Non-name elements of /Filter are skipped and take no parameter slot; a stream among the
    // parameters lends its dictionary; a referenced parameter dictionary gives defaults.
    Stream param_stream = Stream::make(Dictionary{{"EarlyChange", 0}}, {});
    // With the 7 skipped, Fl pairs with params(2, 3), LZW with the stream and AHx with the
    // reference. If the 7 took a slot, LZW would get the reference and lose its EarlyChange of 0.
    const Stream s = Stream::make(
        Dictionary{
            {"Filter", Array{Object::name("Fl"), 7, Object::name("LZW"), Object::name("AHx")}},
            {"DecodeParms", Array{params(2, 3), param_stream, ObjectId{9, 0}}}},
        {});
    const auto chain = s.filter_chain();
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[0].kind, FilterKind(FilterKind::Tag::Flate));
    EXPECT_EQ(chain[0].params.predictor, 2);
    EXPECT_EQ(chain[1].kind, FilterKind(FilterKind::Tag::Lzw));
    EXPECT_EQ(chain[1].params.early_change, 0);
    EXPECT_EQ(chain[2].kind, FilterKind(FilterKind::Tag::AsciiHex));
    EXPECT_EQ(chain[2].params, defaults);

    // A single dictionary serves the first filter only; whole reals count, others do not; the
    // first entry of a repeated key wins.
    const Stream single = Stream::make(
        Dictionary{
            {"Filter", Array{Object::name("FlateDecode"), Object::name("FlateDecode")}},
            {"DecodeParms",
             Dictionary{{"Predictor", 10.0}, {"Columns", 2.5}, {"Colors", 3}, {"Colors", 4}}}},
        {});
    const auto two = single.filter_chain();
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].params.predictor, 10);
    // 2.5 is not a whole number, so Columns stays at its default of 1, while 10.0 above counts as
    // 10.
    EXPECT_EQ(two[0].params.columns, 1);
    EXPECT_EQ(two[0].params.colors, 3);
    EXPECT_EQ(two[1].params, defaults);
}

TEST(StreamDecode, FlateWithPredictorBehindCrypt) {
    // Two PNG rows of four bytes, filtered with Up.
    const Bytes filtered = {2, 1, 2, 3, 4, 2, 1, 1, 1, 1};
    const Stream s = Stream::make(
        Dictionary{{"Filter", Array{Object::name("Crypt"), Object::name("FlateDecode")}},
                   {"DecodeParms", Array{Null{}, params(12, 4)}}},
        zlib_compress(filtered));
    const auto decoded = s.decode(1000);
    ASSERT_TRUE(decoded) << decoded.error().to_string();
    EXPECT_EQ(*decoded, (Bytes{1, 2, 3, 4, 2, 3, 4, 5}));
}

TEST(StreamDecode, WithoutFiltersTheRawDataComesBackUnderTheLimit) {
    const Bytes raw = bytes_of("0123456789");
    const Stream plain = Stream::make(Dictionary{{"Filter", ObjectId{4, 0}}}, raw);
    EXPECT_EQ(plain.decode(10), raw);
    // The largest possible limit must behave as a very high one and not wrap round to a small one.
    EXPECT_EQ(plain.decode(std::numeric_limits<std::uint64_t>::max()), raw);
    EXPECT_EQ(plain.decode_strict(), raw);
    EXPECT_EQ(plain.decode_first_filter(10), raw);
    const auto over = plain.decode(9);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().to_string(),
              "stream data could not be decoded: decoded output exceeds the limit of 9 bytes");
    // The limit holds here too, although there is no filter to run.
    EXPECT_FALSE(plain.decode_first_filter(9));

    // Only the window counts.
    Stream window = plain;
    // The window runs from start up to but not including end, so 2 to 5 is three bytes. They pass
    // a limit of 3 although the buffer holds ten.
    window.start = 2;
    window.end = 5;
    EXPECT_EQ(window.decode(3), bytes_of("234"));
}

TEST(StreamDecode, TruncatedFlateIsTolerantButNotStrict) {
    const Bytes original = varied_bytes(20000);
    Bytes compressed = zlib_compress(original);
    // Half the data has neither the end of the last Flate block nor the checksum behind it, so a
    // decoder can tell that the stream is incomplete.
    compressed.resize(compressed.size() / 2);
    const Stream s = Stream::make(Dictionary{{"Filter", Object::name("FlateDecode")}}, compressed);

    const auto tolerant = s.decode(1 << 20);
    ASSERT_TRUE(tolerant) << tolerant.error().to_string();
    EXPECT_GT(tolerant->size(), 0u);
    EXPECT_LT(tolerant->size(), original.size());
    // What the tolerant mode saves must be a true prefix of the original, with no filler or
    // damaged bytes at its end.
    EXPECT_TRUE(std::equal(tolerant->begin(), tolerant->end(), original.begin()));

    const auto strict = s.decode_strict();
    ASSERT_FALSE(strict);
    EXPECT_EQ(strict.error().kind(), Error::Kind::Decode);
    // Decoding only the first filter is as strict about damage as decode_strict.
    EXPECT_FALSE(s.decode_first_filter(1 << 20));
}

TEST(StreamDecode, LimitAndUnsupportedFiltersFailInEveryMode) {
    const Stream big = Stream::make(Dictionary{{"Filter", Object::name("FlateDecode")}},
                                    zlib_compress(Bytes(5000, 'x')));
    // The limit is inclusive: 5000 bytes pass at 5000 and fail at 4999.
    EXPECT_EQ(big.decode(5000)->size(), 5000u);
    const auto over = big.decode(4999);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().to_string(),
              "stream data could not be decoded: decoded output exceeds the limit of 4999 bytes");

    const Stream dct = Stream::make(
        Dictionary{{"Filter", Array{Object::name("FlateDecode"), Object::name("DCT")}}},
        zlib_compress(Bytes(10, 0)));
    // Both modes must give the same error: tolerance covers damaged data, not a filter that cannot
    // be decoded. The message spells the short name DCT out in full.
    for (const auto& result : {dct.decode(1000), dct.decode_strict()}) {
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().to_string(),
                  "stream data could not be decoded: unsupported filter: DCTDecode");
    }
    // The first filter alone is Flate, which decodes.
    EXPECT_EQ(dct.decode_first_filter(1000), Bytes(10, 0));
}

TEST(StreamDecode, FirstFilterOnlyStopsAfterTheFirstEntry) {
    const Bytes compressed = zlib_compress(bytes_of("hello, hello, hello"));
    std::string hex;
    for (std::uint8_t b : compressed) {
        // Two digits for each byte keep the leading zero; a byte 5 written as a single digit would
        // shift every pair after it.
        hex += fmt::format("{:02X}", b);
    }
    // The > marks the end of the data for ASCIIHexDecode.
    hex += '>';
    const Stream s = Stream::make(
        Dictionary{{"Filter", Array{Object::name("ASCIIHexDecode"), Object::name("FlateDecode")}}},
        bytes_of(hex));
    // The result is still zlib data, since the Flate step has not run.
    EXPECT_EQ(s.decode_first_filter(1000), compressed);
    EXPECT_EQ(s.decode(1000), bytes_of("hello, hello, hello"));
}

TEST(NewFlate, SetsFilterInPlaceDropsParametersAndInflatesBack) {
    const Bytes data = varied_bytes(3000);
    // Five entries go in and three remain: both DecodeParms entries are dropped, not just the
    // first, because the old parameters would make a reader undo a predictor that the new data
    // does not have. Filter is replaced where it stood, at index 1.
    const Stream s = Stream::new_flate(Dictionary{{"Type", Object::name("XObject")},
                                                  {"Filter", Object::name("LZWDecode")},
                                                  {"DecodeParms", params(12, 4)},
                                                  {"Length", 99},
                                                  {"DecodeParms", params(2, 1)}},
                                       data);
    ASSERT_EQ(s.dict.size(), 3u);
    EXPECT_EQ(s.dict.entries()[1].key, "Filter");
    EXPECT_EQ(s.dict.get_name("Filter"), "FlateDecode");
    EXPECT_FALSE(s.dict.contains_key("DecodeParms"));
    EXPECT_EQ(s.dict.get_integer("Length"), 99);  // left for the writer
    EXPECT_EQ(s.start, 0u);
    EXPECT_EQ(s.end, s.buffer->size());
    EXPECT_EQ(zlib_inflate(s.raw_data(), data.size()), data);
    EXPECT_EQ(s.decode_strict(), data);
}

}  // namespace
}  // namespace folionix::cos
