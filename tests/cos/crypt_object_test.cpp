/*
 * Checks how crypt_object walks an object and encrypts or decrypts the strings and stream data
 * inside it. The handler helper builds the security settings, encrypt runs the walk, and sealed
 * computes the expected bytes directly with crypt_bytes, so each case states which method should
 * have been chosen. Both routes must use the same file key, object number and generation, or their
 * results differ. The cases cover nested values, signature contents, the choice of filter for
 * streams, streams with rules of their own, and repeated dictionary keys.
 */
#include <gtest/gtest.h>

#include "cos/crypt_object.hpp"
#include "crypt/object_crypt.hpp"

namespace folionix::cos {
namespace {

using crypt::CryptMethod;

// RC4 and AESV2 mix the object number and generation into the key, so both helpers share this one
// pair.
constexpr std::uint32_t kNumber = 7;
constexpr std::uint16_t kGeneration = 1;

// The defaults send strings and streams through StdCF. A case changes only what it is about: the
// version, metadata encryption, the string filter or the embedded file filter.
crypt::SecurityHandler handler(std::int64_t v, bool encrypt_metadata = true,
                               std::string str_f = "StdCF", std::string eff = {}) {
    crypt::EncryptionDict dict;
    dict.v = v;
    // Each filter name has a different method, so the resulting bytes show which filter was
    // picked.
    dict.crypt_filters = {{"StdCF", CryptMethod::AesV2}, {"Rc", CryptMethod::V2},
                          {"Files", CryptMethod::AesV3}};
    dict.stm_f = "StdCF";
    dict.str_f = std::move(str_f);
    dict.eff = std::move(eff);
    dict.encrypt_metadata = encrypt_metadata;
    return {std::move(dict), crypt::SecretBytes(Bytes(16, 0x42)), std::nullopt, false};
}

// Comparing whole results works only because the same key, object and plain text give the same
// bytes each time, the AES iv included. The last argument is true for encrypting here, while
// crypt_object takes true for decrypting.
std::string sealed(const crypt::SecurityHandler& h, CryptMethod method, std::string_view plain) {
    const Bytes out = crypt::crypt_bytes(h.file_key, method, kNumber, kGeneration,
                                         as_bytes(plain), true);
    return std::string(as_text(out));
}

Object encrypt(const Object& object, const crypt::SecurityHandler& h) {
    return crypt_object(object, h, kNumber, kGeneration, false);
}

// Returns a copy, since callers pass temporary objects whose data would be gone after the call.
std::string stream_data(const Object& object) {
    return std::string(as_text(object.as_stream()->raw_data()));
}

TEST(CryptObject, WalksStringsEverywhereAndKeepsTheRest) {
    // With V 2 the crypt filters are not consulted: /StrF names StdCF, which is AES, and yet RC4
    // is expected.
    const auto h = handler(2);
    const Object original = Dictionary{
        {"Title", Object::string("Report")},
        {"Kids", Array{Object::string("a", true), ObjectId{3, 0}, 1.5, Object::name("N")}},
        {"Nested", Dictionary{{"Flag", true}, {"S", Object::string("deep")}}},
        {"Count", 4},
        {"Nothing", Null{}},
    };
    // Kept in a named variable because the references taken below point into it.
    const Object encrypted = encrypt(original, h);
    const Dictionary& d = *encrypted.as_dict();
    // Below V 4 everything is RC4 with the key of this object, and encrypted strings are hex.
    EXPECT_EQ(*d.get("Title"), Object::string(sealed(h, CryptMethod::V2, "Report"), true));
    const Array& kids = *d.get("Kids")->as_array();
    EXPECT_EQ(kids[0], Object::string(sealed(h, CryptMethod::V2, "a"), true));
    EXPECT_EQ(kids[1], Object(ObjectId{3, 0}));
    EXPECT_EQ(kids[2], Object(1.5));
    EXPECT_EQ(kids[3], Object::name("N"));
    EXPECT_EQ(*d.get("Nested")->as_dict()->get("S"),
              Object::string(sealed(h, CryptMethod::V2, "deep"), true));
    EXPECT_EQ(*d.get("Count"), Object(4));
    EXPECT_TRUE(d.get("Nothing")->is_null());

    // Decrypting restores the bytes and keeps each string's hex flag as read.
    const Object decrypted = crypt_object(encrypted, h, kNumber, kGeneration, true);
    // The title began as a literal string, but encrypting made it hex, and decrypting leaves that
    // flag alone. A round trip therefore restores the bytes and not the notation.
    EXPECT_EQ(*decrypted.as_dict()->get("Title"), Object::string("Report", true));
    EXPECT_EQ(*crypt_object(Object::string(sealed(h, CryptMethod::V2, "x")), h, kNumber,
                            kGeneration, true)
                   .as_string(),
              (String{"x", false}));
    // Another object number gives other bytes.
    EXPECT_NE(*crypt_object(original, h, kNumber + 1, kGeneration, false).as_dict()->get("Title"),
              *d.get("Title"));
}

// /Contents is left alone when /Type is Sig or DocTimeStamp, or when /ByteRange is an array. The
// presence of /ByteRange is not enough: with the number 4 in its place, /Contents is encrypted
// like any other string.
TEST(CryptObject, SignatureContentsStayAsTheyAre) {
    const auto h = handler(4);
    const Object contents = Object::string("\x30\x82 signature", true);
    struct Case {
        const char* what;
        Dictionary dict;
        bool kept;
    } cases[] = {
        {"/Type /Sig",
         Dictionary{{"Type", Object::name("Sig")}, {"Contents", contents},
                    {"Reason", Object::string("r")}},
         true},
        {"/Type /DocTimeStamp", Dictionary{{"Type", Object::name("DocTimeStamp")}, {"Contents", contents}},
         true},
        {"/Contents with /ByteRange",
         Dictionary{{"ByteRange", Array{0, 10, 20, 30}}, {"Contents", contents}}, true},
        {"/Contents without /ByteRange", Dictionary{{"Contents", contents}}, false},
        {"/ByteRange not an array", Dictionary{{"Contents", contents}, {"ByteRange", 4}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rule holds wherever the dictionary sits, for example as a field's value.
        const Object field = Dictionary{{"V", c.dict}};
        const Object walked_field = encrypt(field, h);
        const Dictionary& walked = *walked_field.as_dict()->get("V")->as_dict();
        if (c.kept) {
            // The whole string must match, its hex flag as well as its bytes.
            EXPECT_EQ(*walked.get("Contents"), contents);
        } else {
            EXPECT_EQ(*walked.get("Contents"),
                      Object::string(sealed(h, CryptMethod::AesV2, contents.as_string()->bytes), true));
        }
        // Only /Contents is exempt. In the one case that has a /Reason, that string is encrypted
        // although it sits in the same signature dictionary.
        if (const Object* reason = walked.get("Reason")) {
            EXPECT_EQ(*reason, Object::string(sealed(h, CryptMethod::AesV2, "r"), true));
        }
    }
    // A page's /Contents is a reference and is walked like anything else.
    const Object page = Dictionary{{"Type", Object::name("Page")}, {"Contents", ObjectId{9, 0}}};
    // The page holds just a name and a reference, neither of which is encrypted, so it comes back
    // equal.
    EXPECT_EQ(encrypt(page, h), page);
}

// The method comes from /StmF for a plain stream, from the embedded file filter for /EmbeddedFile,
// and from the stream's own /Crypt filter when it has one. The place of /Crypt among the names in
// /Filter selects its entry in /DecodeParms. In [5 /Crypt] the number is not counted, so /Crypt is
// first and takes entry 0, which names Rc and gives RC4.
TEST(CryptObject, StreamDataByTypeAndCryptFilter) {
    const auto h = handler(4, true, "StdCF", "Files");
    const std::string data = "BT /F1 12 Tf (Hi) Tj ET";
    struct Case {
        const char* what;
        Dictionary dict;
        // None marks the cases where the data must come out unchanged.
        CryptMethod method;
    } cases[] = {
        {"plain stream", Dictionary{{"Length", 5}}, CryptMethod::AesV2},
        {"embedded file", Dictionary{{"Type", Object::name("EmbeddedFile")}}, CryptMethod::AesV3},
        {"/Crypt first, parameters in an array",
         Dictionary{{"Filter", Array{Object::name("Crypt"), Object::name("FlateDecode")}},
                    {"DecodeParms", Array{Dictionary{{"Name", Object::name("Rc")}}, Null{}}}},
         CryptMethod::V2},
        {"/Crypt second, parameters in an array",
         Dictionary{{"Filter", Array{Object::name("FlateDecode"), Object::name("Crypt")}},
                    {"DecodeParms", Array{Null{}, Dictionary{{"Name", Object::name("Rc")}}}}},
         CryptMethod::V2},
        {"only names count for the position",
         Dictionary{{"Filter", Array{5, Object::name("Crypt")}},
                    {"DecodeParms", Array{Dictionary{{"Name", Object::name("Rc")}}}}},
         CryptMethod::V2},
        {"single /Crypt with a single dictionary",
         Dictionary{{"Filter", Object::name("Crypt")},
                    {"DecodeParms", Dictionary{{"Name", Object::name("Rc")}}}},
         CryptMethod::V2},
        {"/Crypt second with a single dictionary: Identity",
         Dictionary{{"Filter", Array{Object::name("FlateDecode"), Object::name("Crypt")}},
                    {"DecodeParms", Dictionary{{"Name", Object::name("Rc")}}}},
         CryptMethod::None},
        {"/Crypt without parameters: Identity", Dictionary{{"Filter", Object::name("Crypt")}},
         CryptMethod::None},
        {"parameters by reference: Identity",
         Dictionary{{"Filter", Object::name("Crypt")}, {"DecodeParms", ObjectId{4, 0}}},
         CryptMethod::None},
        {"/Crypt names an undefined filter",
         Dictionary{{"Filter", Object::name("Crypt")},
                    {"DecodeParms", Dictionary{{"Name", Object::name("Nope")}}}},
         CryptMethod::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Object encrypted = encrypt(Stream::make(c.dict, Bytes(data.begin(), data.end())), h);
        EXPECT_EQ(stream_data(encrypted), sealed(h, c.method, data));
        // In the first case /Length still says 5, while the 23 bytes of data have become 48: 16
        // for the iv and 32 after padding.
        EXPECT_EQ(encrypted.as_stream()->dict, c.dict);  // /Length stays as it was
        EXPECT_EQ(encrypted.as_stream()->start, 0u);
    }
}

TEST(CryptObject, CrossReferenceAndMetadataStreams) {
    const std::string data = "raw bytes";
    const auto xref_dict = Dictionary{{"Type", Object::name("XRef")}, {"ID", Object::string("id")}};
    const auto metadata_dict = Dictionary{{"Type", Object::name("Metadata")}};
    // Cross-reference data stays in clear under both settings; the flag decides only about the
    // metadata stream.
    for (bool encrypt_metadata : {true, false}) {
        SCOPED_TRACE(encrypt_metadata);
        const auto h = handler(4, encrypt_metadata);
        const Object xref = Stream::make(xref_dict, Bytes(data.begin(), data.end()));
        const Object walked = encrypt(xref, h);
        EXPECT_EQ(walked.as_stream()->buffer, xref.as_stream()->buffer);  // shared, not copied
        // The exemption covers the stream's data alone: strings in its dictionary are encrypted as
        // usual.
        EXPECT_EQ(*walked.as_stream()->dict.get("ID"),
                  Object::string(sealed(h, CryptMethod::AesV2, "id"), true));

        const Object metadata = Stream::make(metadata_dict, Bytes(data.begin(), data.end()));
        EXPECT_EQ(stream_data(encrypt(metadata, h)),
                  encrypt_metadata ? sealed(h, CryptMethod::AesV2, data) : data);
    }
}

TEST(CryptObject, StreamsWithoutStmFOrOutsideTheirBuffer) {
    // V 5 without /StmF leaves stream data in clear; strings still follow /StrF.
    auto h = handler(5);
    h.dict.stm_f.clear();
    const Object clear = Stream::make(Dictionary{{"S", Object::string("s")}}, Bytes{1, 2, 3});
    const Object walked = encrypt(clear, h);
    EXPECT_EQ(stream_data(walked), "\x01\x02\x03");
    // The method follows from the filter that /StrF names, so strings use AESV2 here even though V
    // is 5.
    EXPECT_EQ(*walked.as_stream()->dict.get("S"),
              Object::string(sealed(h, CryptMethod::AesV2, "s"), true));

    // A window beyond the buffer reads as no data: AES gives the iv and one block of padding.
    Stream outside = Stream::make(Dictionary{}, Bytes{1, 2, 3});
    // The window 2 to 10 overlaps the 3-byte buffer by one byte, but that byte is not used either:
    // the whole window counts as empty.
    outside.start = 2;
    outside.end = 10;
    const Object sealed_outside = encrypt(outside, handler(4));
    EXPECT_EQ(stream_data(sealed_outside), sealed(handler(4), CryptMethod::AesV2, ""));
    // 16 bytes of iv and 16 of padding, as AES in this mode pads even empty data with a full
    // block.
    EXPECT_EQ(stream_data(sealed_outside).size(), 32u);
}

// A=1, B=2, A=3 comes out as A=3, B=2: the later value replaces the earlier one without moving the
// key.
TEST(CryptObject, RepeatedKeysKeepTheFirstPositionAndTheLastValue) {
    const auto h = handler(2);
    const Object original =
        Dictionary(std::vector<DictEntry>{{"A", Object::string("1")}, {"B", 2}, {"A", Object::string("3")}});
    const Object result = encrypt(original, h);
    const Dictionary& walked = *result.as_dict();
    // Stops the test here if the size is wrong, since the checks below index both entries.
    ASSERT_EQ(walked.size(), 2u);
    EXPECT_EQ(walked.entries()[0].key, "A");
    EXPECT_EQ(walked.entries()[0].value, Object::string(sealed(h, CryptMethod::V2, "3"), true));
    EXPECT_EQ(walked.entries()[1].key, "B");
}

}  // namespace
}  // namespace folionix::cos
