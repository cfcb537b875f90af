/*
 * Checks two ways of storing streams more compactly: encode_streams, which Flate-encodes plain
 * streams across a document, and strip_ascii_filter, which takes the ASCII layer off a single
 * stream that has a further filter behind it. Both are tried on streams that must change and on
 * near misses that must not, and changed streams are decoded again to show that the content
 * survived.
 */
#include <gtest/gtest.h>

#include <random>

#include "fixtures.hpp"
#include "optimize/stream_encoding.hpp"

namespace folionix::optimize {
namespace {

using testing::name;

std::string repeated(std::size_t n) {
    return std::string(n, 'q');
}

// Writes two digits per byte, high half first, so 79 becomes "4F". The closing ">" is the end
// marker of ASCIIHexDecode.
std::string hex_of(const cos::Bytes& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (std::uint8_t b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out + ">";
}

TEST(StreamEncoding, UnfilteredStreamsOfAtLeast64BytesAreFlateEncodedWhenSmaller) {
    testing::Builder b;
    const cos::ObjectId short_one = b.add(testing::stream_of({}, repeated(63)));
    // These parameters mean nothing without a filter, but left in place they would apply to the
    // new Flate data and spoil decoding, so the encoder has to drop them.
    const cos::ObjectId long_one = b.add(
        testing::stream_of({{"DecodeParms", cos::Dictionary{{"Predictor", 12}}}}, repeated(64)));
    // A fixed seed makes the same noise on every run. It meets the 64-byte minimum, but random
    // bytes do not shrink under Flate.
    std::mt19937 random(7);
    std::string noise;
    for (int i = 0; i < 64; ++i)
        noise.push_back(static_cast<char>(random()));
    const cos::ObjectId noisy = b.add(testing::stream_of({}, noise));
    // Long and repetitive enough to shrink well, so only its Type keeps it plain.
    const cos::ObjectId metadata =
        b.add(testing::stream_of({{"Type", name("Metadata")}}, repeated(200)));
    EXPECT_EQ(encode_streams(b.doc), 1u);
    const cos::Stream* encoded = b.doc.get_object(long_one.number)->as_stream();
    ASSERT_NE(encoded, nullptr);
    EXPECT_TRUE(encoded->dict.get("Filter")->is_name("FlateDecode"));
    EXPECT_FALSE(encoded->dict.contains_key("DecodeParms"));
    EXPECT_EQ(encoded->decode(1 << 20).value(), cos::Bytes(64, 'q'));
    for (cos::ObjectId untouched : {short_one, noisy, metadata}) {
        EXPECT_FALSE(b.doc.get_object(untouched.number)->as_stream()->dict.contains_key("Filter"));
    }
}

TEST(StreamEncoding, TheAsciiLayerInFrontOfOtherFiltersGoes) {
    const cos::Stream flate = cos::Stream::new_flate({}, cos::Bytes(500, 'x'));
    const cos::Bytes packed(flate.raw_data().begin(), flate.raw_data().end());
    const std::string hex = hex_of(packed);
    auto with_filter = [&](cos::Object filter, cos::Dictionary extra = {}) {
        cos::Dictionary dict{{"Filter", std::move(filter)}};
        for (const auto& e : extra)
            dict.set(e.key, e.value);
        return testing::stream_of(std::move(dict), hex);
    };
    auto stripped =
        strip_ascii_filter(with_filter(cos::Array{name("ASCIIHexDecode"), name("FlateDecode")}));
    ASSERT_TRUE(stripped);
    // The filter stays an array, now with one entry, and the data is the packed bytes without
    // their hex form.
    EXPECT_EQ(*stripped->dict.get("Filter"), cos::Object(cos::Array{name("FlateDecode")}));
    EXPECT_EQ(stripped->decode(1 << 20).value(), cos::Bytes(500, 'x'));

    // In turn: no filter behind the ASCII one, as an array and as a bare name; a Crypt filter in
    // the chain; the abbreviated filter name; DecodeParms present, even though empty; and an
    // image.
    const std::vector<cos::Stream> left_alone = {
        with_filter(cos::Array{name("ASCIIHexDecode")}),
        with_filter(name("ASCIIHexDecode")),
        with_filter(cos::Array{name("ASCII85Decode"), name("Crypt"), name("FlateDecode")}),
        with_filter(cos::Array{name("AHx"), name("FlateDecode")}),
        with_filter(cos::Array{name("ASCIIHexDecode"), name("FlateDecode")},
                    {{"DecodeParms", cos::Dictionary{}}}),
        with_filter(cos::Array{name("ASCIIHexDecode"), name("FlateDecode")},
                    {{"Subtype", name("Image")}}),
    };
    for (std::size_t i = 0; i < left_alone.size(); ++i) {
        EXPECT_FALSE(strip_ascii_filter(left_alone[i])) << "case " << i;
    }
}

}  // namespace
}  // namespace folionix::optimize
