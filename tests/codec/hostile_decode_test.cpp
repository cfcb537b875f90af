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
