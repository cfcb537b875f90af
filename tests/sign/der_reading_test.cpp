/*
 * Feeds short hex encodings to read_element and read_single_element, then hands the resulting
 * element to the readers for integers, bit strings, octet strings, text, times and OIDs. An
 * element carries its tag, its content and its whole encoding, and read_element also returns the
 * rest of the input behind it. The boolean argument selects strict DER or, when true, BER with
 * indefinite lengths. Failures are compared by their exact text, so rewording a message in the
 * reader means changing the tables here.
 */
#include <gtest/gtest.h>

#include <string>

#include "crypt/hex.hpp"
#include "sign/der/element.hpp"
#include "sign/der/oid.hpp"
#include "sign/der/time.hpp"
#include "sign/der/values.hpp"

namespace folionix::sign::der {
namespace {

using crypt::test::from_hex;
using crypt::test::to_hex;

std::string error_text(const Error& error) { return error.to_string(); }

TEST(DerReading, DefiniteAndIndefiniteSequences) {
    const Bytes der = from_hex("3003020105");
    // 30 is the SEQUENCE tag, 03 its length, and 02 01 05 the INTEGER 5 inside. The encoding
    // counts header and content, hence 2 + 3 = 5 bytes.
    const auto read = read_element(der, false);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->element.tag, 0x30);
    EXPECT_EQ(to_hex(read->element.content), "020105");
    EXPECT_EQ(read->element.encoding.size(), 5u);
    EXPECT_TRUE(read->rest.empty());
    const auto kids = children(read->element);
    ASSERT_TRUE(kids);
    ASSERT_EQ(kids->size(), 1u);
    EXPECT_EQ(read_small_uint((*kids)[0]).value(), 5u);

    // A length byte of 80 leaves the end open until 00 00. The content leaves those two bytes out
    // but the encoding counts them, 2 + 3 + 2 = 7, and the final 02 belongs to the rest.
    const Bytes ber = from_hex("3080020105000002");
    const auto indefinite = read_element(ber, true);
    ASSERT_TRUE(indefinite);
    EXPECT_EQ(to_hex(indefinite->element.content), "020105");
    EXPECT_EQ(indefinite->element.encoding.size(), 7u);
    EXPECT_EQ(to_hex(indefinite->rest), "02");
}

// Each malformed encoding fails with its own text and never reads past the input.
TEST(DerReading, MalformedEncodingsFailWithTheirText) {
    struct Case {
        const char* hex;
        bool ber;
        const char* text;
    };
    // Up to four length bytes are read, so 85 and ff are refused at once, while 84 ffffffff is a
    // readable length of 4294967295 that must fail against the single byte present without
    // wrapping round. 30800201050000 is sound BER and fails just because the flag is false. In
    // 308000 the lone 00 is no end marker; it is taken as a tag whose length is missing.
    const Case cases[] = {
        {"", false, "truncated DER"},
        {"1f0100", false, "multi-byte DER tags are not supported"},
        {"04", false, "truncated DER length"},
        {"0485000000000141", false, "unsupported DER length"},
        {"04ff", false, "unsupported DER length"},
        {"048201", false, "unsupported DER length"},
        {"040541", false, "DER element runs past the end"},
        {"0484ffffffff41", false, "DER element runs past the end"},
        {"30800201050000", false, "indefinite lengths are not allowed in DER"},
        {"0480410000", true, "an indefinite length needs a constructed element"},
        {"3080020105", true, "an indefinite length with no end-of-contents"},
        {"308000", true, "truncated DER length"},
        {"3080308002010500", true, "truncated DER length"},
        {"30803080020105", true, "an indefinite length with no end-of-contents"},
        {"30800405410000", true, "DER element runs past the end"},
    };
    for (const Case& c : cases) {
        const Bytes input = from_hex(c.hex);
        const auto read = read_element(input, c.ber);
        ASSERT_FALSE(read) << c.hex;
        // to_string() puts the kind of error before the message; the other tests compare text(),
        // which has no such prefix.
        EXPECT_EQ(error_text(read.error()), std::string("malformed data: ") + c.text) << c.hex;
    }
}

TEST(DerReading, LengthsNeedNotBeMinimal) {
    // 81 03 and 82 00 03 both mean three bytes, which the short form 03 would say in one. The
    // reader takes these longer forms even with BER switched off.
    for (const char* hex : {"04810341424344", "0482000341424344"}) {
        const Bytes input = from_hex(hex);
        const auto read = read_element(input, false);
        ASSERT_TRUE(read) << hex;
        EXPECT_EQ(to_hex(read->element.content), "414243");
        EXPECT_EQ(to_hex(read->rest), "44");
    }
    // read_single_element wants the element to fill the input, so the leftover 44 that
    // read_element hands back as rest is an error here.
    const Bytes trailing = from_hex("04810341424344");
    EXPECT_EQ(read_single_element(trailing, false).error().text(),
              "trailing bytes after DER element");
}

// Opens depth sequences of indefinite length inside one another and then closes them all; a depth
// of 2 gives 30 80 30 80 00 00 00 00.
Bytes nested_indefinite(int depth) {
    Bytes out;
    for (int i = 0; i < depth; ++i) {
        out.insert(out.end(), {0x30, 0x80});
    }
    for (int i = 0; i < depth; ++i) {
        out.insert(out.end(), {0x00, 0x00});
    }
    return out;
}

TEST(DerReading, IndefiniteNestingIsBounded) {
    // 48 levels are the deepest nesting accepted. Both numbers have to move together if the
    // reader's limit changes.
    EXPECT_TRUE(read_single_element(nested_indefinite(48), true));
    const auto deep = read_single_element(nested_indefinite(49), true);
    ASSERT_FALSE(deep);
    EXPECT_EQ(deep.error().text(), "BER elements nested too deeply");
}

TEST(DerReading, TagsAndSmallValues) {
    const Bytes set = from_hex("3100");
    const Element element = read_single_element(set, false).value();
    // The label passed in starts the message, so the error tells which structure had the wrong
    // tag.
    EXPECT_EQ(expect_tag(element, 0x30, "ContentInfo").error().text(),
              "ContentInfo: expected tag 0x30, found 0x31");

    struct Case {
        const char* hex;
        std::optional<std::uint64_t> value;
    };
    // A value is refused when it has no content, when its top bit is set (80 is negative), when it
    // exceeds 64 bits, or when the tag is not 02. Nine bytes pass if the first is the 00 that
    // keeps a large number positive, as with UINT64_MAX. Ten bytes fail even though the number
    // they spell is 1.
    const Case integers[] = {
        {"0200", std::nullopt},
        {"020180", std::nullopt},
        {"020a00000000000000000001", std::nullopt},
        {"020901ffffffffffffffff", std::nullopt},
        {"0409000000000000000001", std::nullopt},
        {"020900ffffffffffffffff", UINT64_MAX},
        {"02017f", 127},
    };
    for (const Case& c : integers) {
        const Bytes input = from_hex(c.hex);
        const auto value = read_small_uint(read_single_element(input, false).value());
        if (c.value) {
            EXPECT_EQ(value.value(), *c.value) << c.hex;
        } else {
            EXPECT_EQ(value.error().text(), "expected a small non-negative INTEGER") << c.hex;
        }
    }

    // The first content byte of a BIT STRING counts the unused bits at its end. 03 01 00 therefore
    // holds no data and is valid, while 03 00 lacks even the count, and a count of 7 means the
    // data is not whole bytes.
    const Bytes empty_bits = from_hex("030100");
    EXPECT_TRUE(bit_string_bytes(read_single_element(empty_bits, false).value()).value().empty());
    for (const char* hex : {"03020780", "0300", "0401 00"}) {
        const Bytes input = from_hex(hex);
        EXPECT_EQ(bit_string_bytes(read_single_element(input, false).value()).error().text(),
                  "expected a whole-byte BIT STRING")
            << hex;
    }
}

TEST(DerReading, OctetStringSegments) {
    // Tag 24 is an OCTET STRING built from segments: 04 02 4142 and 04 01 43 join to 414243.
    const Bytes segmented = from_hex("2480040241420401430000");
    const Element ber = read_single_element(segmented, true).value();
    const auto joined = octet_string_bytes(ber, "content");
    ASSERT_TRUE(joined);
    EXPECT_EQ(to_hex(joined->bytes()), "414243");
    // A copy keeps its own joined bytes.
    const OctetString copy = *joined;
    EXPECT_EQ(to_hex(copy.bytes()), "414243");
    // The segments do not lie side by side in the input, so the joined bytes need storage of their
    // own. If a copy still pointed into the buffer of its source, it would dangle once the source
    // was gone.
    EXPECT_NE(copy.bytes().data(), joined->bytes().data());

    // The same kind of segments under a definite length, read as DER, are refused, although each
    // segment is well formed.
    const Bytes definite = from_hex("240804024142040243 44");
    const Element der = read_single_element(definite, false).value();
    EXPECT_EQ(octet_string_bytes(der, "content").error().text(),
              "content: expected an OCTET STRING, found tag 0x24");
    const Bytes integer = from_hex("020105");
    EXPECT_EQ(octet_string_bytes(read_single_element(integer, false).value(), "eContent")
                  .error()
                  .text(),
              "eContent: expected an OCTET STRING, found tag 0x02");

    // Sixteen levels of segments read; seventeen do not.
    const auto nested = [](int levels) {
        // Wraps the single segment 04 01 41 in the given number of 24 80 ... 00 00 layers.
        Bytes out;
        for (int i = 0; i < levels; ++i) {
            out.insert(out.end(), {0x24, 0x80});
        }
        out.insert(out.end(), {0x04, 0x01, 0x41});
        for (int i = 0; i < levels; ++i) {
            out.insert(out.end(), {0x00, 0x00});
        }
        return out;
    };
    // Both depths stay well under the 48 levels read_single_element accepts, so the failure at
    // seventeen comes from octet_string_bytes and its own limit.
    const Bytes sixteen = nested(16);
    EXPECT_EQ(to_hex(octet_string_bytes(read_single_element(sixteen, true).value(), "x")
                         .value()
                         .bytes()),
              "41");
    const Bytes seventeen = nested(17);
    EXPECT_EQ(octet_string_bytes(read_single_element(seventeen, true).value(), "x").error().text(),
              "x: OCTET STRING segments nested too deeply");
}

TEST(DerReading, Strings) {
    struct Case {
        const char* hex;
        std::optional<std::string> text;
    };
    // The tag picks the decoding and the result is UTF-8. Under 0c a bad byte becomes U+FFFD;
    // under 14 the byte e9 is read as Latin-1. Under 1e the bytes are big-endian UTF-16: d83d de00
    // pairs up to U+1F600, half a pair becomes U+FFFD, and an odd last byte is dropped. Tag 12
    // gives no text at all, even for a plain digit.
    const Case cases[] = {
        {"0c03414243", "ABC"},
        {"0c0241ff", "A\xEF\xBF\xBD"},
        {"1302412a", "A*"},
        {"1401e9", "\xC3\xA9"},
        {"1e05004100e900", "A\xC3\xA9"},
        {"1e04d83dde00", "\xF0\x9F\x98\x80"},
        {"1e02d83d", "\xEF\xBF\xBD"},
        {"120131", std::nullopt},
        {"020101", std::nullopt},
    };
    for (const Case& c : cases) {
        const Bytes input = from_hex(c.hex);
        EXPECT_EQ(decode_string(read_single_element(input, false).value()), c.text) << c.hex;
    }
}

// The display text of the time read from a tag and its text, or the error's text.
std::string time_text(std::uint8_t tag, std::string_view text) {
    // The length is written as one short-form byte, so the text must stay under 128 bytes.
    Bytes input{tag, static_cast<std::uint8_t>(text.size())};
    input.insert(input.end(), text.begin(), text.end());
    const auto time = read_time(read_single_element(input, false).value());
    return time ? time->to_string() : time.error().text();
}

TEST(DerReading, Times) {
    struct Case {
        std::uint8_t tag;
        const char* text;
        const char* shown;  // or the error text
    };
    // Two-digit years turn at 50: 49 is 2049 and 50 is 1950. Seconds may be absent and fractions
    // are dropped. Digits are checked but ranges are not, so month 13 and hour 25 come out as
    // written. The text 2024 under tag 04 reports the missing Z, which shows that this check runs
    // before the one on the tag.
    const Case cases[] = {
        {0x17, "491231235959Z", "2049.12.31 23:59:59 UTC"},
        {0x17, "500101000000Z", "1950.01.01 00:00:00 UTC"},
        {0x17, "5001010000Z", "1950.01.01 00:00:00 UTC"},
        {0x18, "20240229120000.5Z", "2024.02.29 12:00:00 UTC"},
        {0x18, "20241329250000Z", "2024.13.29 25:00:00 UTC"},
        {0x18, "20240229120000+0100", "times must be in UTC (Z)"},
        {0x18, "", "times must be in UTC (Z)"},
        {0x04, "20240229120000Z", "expected a time"},
        {0x04, "2024", "times must be in UTC (Z)"},
        {0x17, "4912Z", "time"},
        {0x17, "49123a235959Z", "time"},
        {0x17, "49123\xFFZ", "time"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(time_text(c.tag, c.text), c.shown) << c.text;
    }
    // Years below 1000 are padded to four digits.
    EXPECT_EQ((Time{950, 1, 2, 3, 4, 5}.to_string()), "0950.01.02 03:04:05 UTC");
    EXPECT_EQ(fmt::format("{}", Time{2024, 5, 17, 13, 45, 9}), "2024.05.17 13:45:09 UTC");
    EXPECT_LT((Time{2020, 11, 1, 0, 0, 0}), (Time{2020, 11, 1, 0, 0, 1}));
}

TEST(DerReading, ObjectIdentifiers) {
    struct Case {
        const char* hex;
        const char* text;  // or the error text
    };
    // The first number packs two arcs as 40 * first + second: 2a is 42, so 1.2, and 81 00 is 128,
    // so 2.48. Each byte adds seven bits and a set top bit means more follow, which is why a final
    // 86 is truncated. The largest 64-bit arc is still read and the next one up is too large.
    // Leading 80 bytes add nothing, so 80 80 01 is 0.1.
    const Case cases[] = {
        {"06092a864886f70d010702", "1.2.840.113549.1.7.2"},
        {"0600", ""},
        {"06028100", "2.48"},
        {"06022a86", "truncated OID"},
        {"040100", "expected an OID"},
        {"060b2a81ffffffffffffffff7f", "1.2.18446744073709551615"},
        {"060b2a82808080808080808000", "OID arc too large"},
        {"0603808001", "0.1"},
    };
    for (const Case& c : cases) {
        const Bytes input = from_hex(c.hex);
        const auto text = oid_to_string(read_single_element(input, false).value());
        EXPECT_EQ(text ? *text : text.error().text(), c.text) << c.hex;
    }

    EXPECT_EQ(to_hex(parse_oid_text("1.2.840.113549.1.7.1").value()), "06092a864886f70d010701");
    EXPECT_EQ(to_hex(encode_oid("1.2.840.113549.1.7.1")), "06092a864886f70d010701");
    // 2 * 40 + 999 = 1079 = 8 * 128 + 55, which gives the bytes 88 37.
    EXPECT_EQ(to_hex(parse_oid_text("2.999").value()), "06028837");
    // Below a first arc of 0 or 1 the second must be under 40. Below 2 it may be large, but 80 is
    // added before encoding, so 18446744073709551615 would overflow there although it is a valid
    // arc further on.
    const std::pair<const char*, const char*> bad[] = {
        {"", "invalid OID arc"},          {"1", "OID needs two arcs"},
        {"1.40", "invalid OID prefix"},   {"3.1", "invalid OID prefix"},
        {"1.2.", "invalid OID arc"},      {"1..2", "invalid OID arc"},
        {"1.2.x", "invalid OID arc"},     {"1.+2", "invalid OID arc"},
        {"2.18446744073709551615", "invalid OID prefix"},
        {"1.2.18446744073709551616", "invalid OID arc"},
    };
    for (const auto& [text, error] : bad) {
        EXPECT_EQ(parse_oid_text(text).error().text(), error) << text;
    }
}

}  // namespace
}  // namespace folionix::sign::der
