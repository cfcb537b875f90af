/*
 * Checks how distinguished names are read from DER, shown as text and built for a new ID. The
 * helpers assemble names byte by byte, from attribute to RDN to the outer SEQUENCE, so that odd
 * encodings can be fed to the parser. The second test goes the other way: for_new_id builds a
 * name, and parsing its bytes has to give an equal one.
 */
#include <gtest/gtest.h>

#include "crypt/hex.hpp"
#include "sign/der/oid.hpp"
#include "sign/der/writer.hpp"
#include "sign/distinguished_name.hpp"

namespace folionix::sign {
namespace {

using crypt::test::to_hex;

Bytes attribute(std::string_view oid, std::uint8_t tag, std::string_view value) {
    // The caller picks the string type by its ASN.1 tag: 0x0C is UTF8String, 0x13 PrintableString
    // and 0x1A VisibleString.
    return der::encode_sequence({der::encode_oid(oid), der::encode_element(tag, as_bytes(value))});
}

// An RDN is a SET (0x31). The attributes are joined in the order given, without DER's sorting of
// sets, so a test controls the order the parser meets.
Bytes rdn(std::vector<Bytes> attributes) { return der::encode_element(0x31, der::concat(attributes)); }

Result<DistinguishedName> parse(const Bytes& encoding) {
    return DistinguishedName::parse(der::read_single_element(encoding, false).value());
}

TEST(DistinguishedNames, ReadingAndShowing) {
    const Bytes cn = attribute("2.5.4.3", 0x0C, "Anna Muster");
    const Bytes o = attribute("2.5.4.10", 0x0C, "Example");
    const Bytes c = attribute("2.5.4.6", 0x13, "DE");
    EXPECT_EQ(parse(der::encode_sequence({rdn({cn}), rdn({o}), rdn({c})}))->to_string(),
              "CN=Anna Muster, O=Example, C=DE");
    // Parts are shown in the order of the encoding; there is no fixed order by type.
    EXPECT_EQ(parse(der::encode_sequence({rdn({c}), rdn({o}), rdn({cn})}))->to_string(),
              "C=DE, O=Example, CN=Anna Muster");

    // A multi-valued RDN keeps its members' order; unknown types show by their OID.
    const Bytes uid = attribute("0.9.2342.19200300.100.1.1", 0x0C, "anna");
    EXPECT_EQ(parse(der::encode_sequence({rdn({cn, uid})}))->to_string(),
              "CN=Anna Muster, 0.9.2342.19200300.100.1.1=anna");
    EXPECT_EQ(parse(der::encode_sequence({rdn({attribute("2.5.4.5", 0x13, "42")})}))->to_string(),
              "2.5.4.5=42");
    // A VisibleString has no decoded text: the attribute stays, empty.
    EXPECT_EQ(parse(der::encode_sequence({rdn({attribute("2.5.4.3", 0x1A, "x")})}))->to_string(),
              "CN=");
    EXPECT_EQ(parse(der::encode_sequence({rdn({attribute("2.5.4.10", 0x0C, "A, B=C")})}))
                  ->to_string(),
              "O=A, B=C");
    // Three parts are skipped; a type that is not an OID fails.
    const Bytes three = der::encode_sequence(
        {der::encode_oid("2.5.4.3"), der::encode_element(0x0C, as_bytes("x")), der::encode_null()});
    EXPECT_TRUE(parse(der::encode_sequence({rdn({three})}))->attributes.empty());
    const Bytes not_oid =
        der::encode_sequence({der::encode_null(), der::encode_element(0x0C, as_bytes("x"))});
    EXPECT_EQ(parse(der::encode_sequence({rdn({not_oid})})).error().text(), "expected an OID");
    EXPECT_EQ(parse(der::encode_element(0x31, {})).error().text(),
              "Name: expected tag 0x30, found 0x31");

    const auto display = [&](std::vector<Bytes> rdns) {
        return parse(der::encode_sequence(rdns))->display_name();
    };
    // An empty common name still counts as present, so the organisation does not step in. It does
    // when there is no CN at all, and with neither, the whole name is shown.
    EXPECT_EQ(display({rdn({attribute("2.5.4.3", 0x0C, "")}), rdn({o})}), "");
    EXPECT_EQ(display({rdn({o}), rdn({c})}), "Example");
    EXPECT_EQ(display({rdn({c})}), "C=DE");
    EXPECT_EQ(display({}), "");
}

TEST(DistinguishedNames, NewIdNames) {
    // Blanks around the values are trimmed and the country is upper-cased, so " de " becomes DE.
    const DistinguishedName name =
        DistinguishedName::for_new_id(" Anna ", "Unit", "Example", "anna@example.com", " de ");
    EXPECT_EQ(name.to_string(), "C=DE, O=Example, OU=Unit, CN=Anna, E=anna@example.com");
    // What is built reads back the same, with the country as a PrintableString.
    EXPECT_EQ(parse(name.der).value(), name);
    // 13 02 44 is a PrintableString of length 2 that starts with "D".
    EXPECT_NE(to_hex(name.der).find("130244"), std::string::npos);

    // A country that is not two characters long is left out, as are blank values.
    EXPECT_EQ(DistinguishedName::for_new_id("Anna", "", "   ", "", "DEU").to_string(), "CN=Anna");
    EXPECT_EQ(DistinguishedName::for_new_id("Anna", "", "", "", "D").to_string(), "CN=Anna");
    // With nothing left to write, the name is an empty SEQUENCE, 30 00.
    EXPECT_EQ(to_hex(DistinguishedName::for_new_id(" ", "", "", "\t", "").der), "3000");
}

}  // namespace
}  // namespace folionix::sign
