/*
 * Compares the DER encoders with exact bytes and sends one long element back through the reader.
 * The encoders return whole elements, so the result of one can be a part of another, as
 * encode_null() is for encode_algorithm_identifier.
 */
#include <gtest/gtest.h>

#include "crypt/hex.hpp"
#include "sign/der/element.hpp"
#include "sign/der/writer.hpp"

namespace folionix::sign::der {
namespace {

using crypt::test::from_hex;
using crypt::test::to_hex;

TEST(DerWriting, LengthsAreMinimal) {
    // 127 is the last length that fits in one byte, giving 2 + 127 = 129. From 128 on, a leading
    // 81 or 82 tells how many length bytes follow.
    EXPECT_EQ(encode_element(0x04, Bytes(127)).size(), 129u);
    const Bytes long128 = encode_element(0x04, Bytes(128));
    EXPECT_EQ(to_hex(ByteView(long128).first(3)), "048180");
    const Bytes long256 = encode_element(0x04, Bytes(256));
    EXPECT_EQ(to_hex(ByteView(long256).first(4)), "04820100");
    // What the writer makes, the reader takes back whole.
    const auto read = read_single_element(long256, false);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->content.size(), 256u);
}

TEST(DerWriting, IntegersSetsAndIdentifiers) {
    // Leading zeros are dropped, but one stays before a byte of 80 or more, which would otherwise
    // read as negative. Zero itself keeps a single 00.
    EXPECT_EQ(to_hex(encode_unsigned_integer(from_hex("000080"))), "02020080");
    EXPECT_EQ(to_hex(encode_unsigned_integer({})), "020100");
    EXPECT_EQ(to_hex(encode_unsigned_integer(from_hex("0000"))), "020100");
    EXPECT_EQ(to_hex(encode_unsigned_integer(from_hex("017f"))), "0202017f");
    // DER orders the members of a SET OF by their encoded bytes, so the order they are passed in
    // must not show.
    EXPECT_EQ(to_hex(encode_set_of({from_hex("040102"), from_hex("040101"), from_hex("020105")})),
              "3109020105040101040102");
    // A proper prefix sorts first.
    EXPECT_EQ(to_hex(encode_set_of({from_hex("0401"), from_hex("04")})), "3103040401");
    EXPECT_EQ(to_hex(encode_bit_string(from_hex("ff"))), "030200ff");
    EXPECT_EQ(to_hex(encode_null()), "0500");
    EXPECT_EQ(to_hex(encode_algorithm_identifier("2.16.840.1.101.3.4.2.1")),
              "300b0609608648016503040201");
    EXPECT_EQ(to_hex(encode_algorithm_identifier("2.16.840.1.101.3.4.2.1", encode_null())),
              "300d06096086480165030402010500");
    EXPECT_EQ(to_hex(encode_sequence({from_hex("0500"), from_hex("020101")})), "30050500020101");
}

}  // namespace
}  // namespace folionix::sign::der
