// Decoders of picture data taken from documents: broken or hostile input gives an error, never a
// crash or an unbounded allocation.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "codec/decode.hpp"
#include "codec/encode.hpp"
#include "codec/png_samples.hpp"

namespace folionix::codec {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(HostileDecode, BrokenJpegTwoThousandIsRefused) {
    const Bytes cases[] = {
        {},
        {0x12, 0x34, 0x56},
        // The JP2 signature box and nothing after it.
        {0, 0, 0, 0x0C, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A},
        // A codestream start and a size segment cut short.
        {0xFF, 0x4F, 0xFF, 0x51, 0x00, 0x29, 0x00, 0x00, 0x00, 0x10},
    };
    for (const Bytes& bytes : cases) {
        const auto decoded = decode_jpx(bytes);
        ASSERT_FALSE(decoded) << bytes.size();
        EXPECT_EQ(decoded.error().kind(), Error::Kind::Decode);
        EXPECT_FALSE(decoded.error().to_string().empty());
    }
}

TEST(HostileDecode, BrokenJbig2IsRefused) {
    const Bytes globals = {0x00, 0x00, 0x00, 0x00, 0x00, 0x01};
    const Bytes garbage(40, 0x5A);
    // A page information segment claiming a page of 2^31 x 2^31 pixels.
    const Bytes huge_page = {0x00, 0x00, 0x00, 0x00, 0x30, 0x00, 0x01, 0x00, 0x00, 0x00, 0x13,
                             0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00,
                             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    for (const auto& [bytes, shared] :
         {std::pair{Bytes{}, Bytes{}}, std::pair{garbage, Bytes{}}, std::pair{garbage, globals},
          std::pair{huge_page, Bytes{}}}) {
        const auto decoded = decode_jbig2(bytes, shared);
        EXPECT_FALSE(decoded) << bytes.size() << " " << shared.size();
    }
}

TEST(HostileDecode, FaxSizesAreBoundedAndGarbageDoesNotCrash) {
    FaxParameters huge;
    huge.k = -1;
    huge.columns = 100'000;
    huge.rows = 100'000;
    EXPECT_EQ(decode_fax(Bytes{0x00, 0x10}, huge).error().kind(), Error::Kind::TooLarge);

    FaxParameters small;
    small.k = -1;
    small.columns = 16;
    small.rows = 16;
    EXPECT_EQ(decode_fax(Bytes{}, small).error().kind(), Error::Kind::Decode);
    for (const std::int64_t k : {-1, 0, 1}) {
        small.k = k;
        const auto decoded = decode_fax(Bytes(64, 0xA5), small);
        if (decoded) EXPECT_EQ(decoded->pixels.size(), 16u * 16u * 4u) << k;
    }
}

TEST(HostileDecode, PngChunkLongerThanTheFileIsRefusedBeforeItIsAllocated) {
    // A 2 by 2 picture whose text chunk states 1.5 GiB: libpng would allocate that much first.
    Bytes png = encode_png(2, 2, Bytes(16, 0x80), 0).value();
    const Bytes text = {0x60, 0x00, 0x00, 0x25, 't', 'E', 'X', 't', 'd', 'a', 't', 'e'};
    png.insert(png.begin() + 33, text.begin(), text.end());  // after the signature and IHDR
    EXPECT_EQ(codec::decode_png(png).error().kind(), Error::Kind::Decode);
    EXPECT_EQ(decode_png_samples(png, 1u << 20).error().kind(), Error::Kind::Decode);

    // A file whose last chunk lacks only its check bytes is still read.
    Bytes cut = encode_png(2, 2, Bytes(16, 0x80), 0).value();
    cut.resize(cut.size() - 4);
    EXPECT_TRUE(codec::decode_png(cut));
    EXPECT_TRUE(decode_png_samples(cut, 1u << 20));
}

}  // namespace
}  // namespace folionix::codec
