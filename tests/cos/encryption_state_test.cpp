/*
 * Checks how a Document takes on, reads and drops encryption. set_encryption() stores a dictionary
 * among the changes, points the trailer's /Encrypt at it and makes sure there is an /ID;
 * read_encryption() goes the other way, from the trailer and that dictionary to a read handler.
 * The tests feed the result of the first into the second through encrypted_copy(), then cover
 * replacement, removal and dictionaries with odd or absent values.
 */
#include <gtest/gtest.h>

#include "base/siphash.hpp"
#include "cos/byte_buffer.hpp"
#include "cos/document.hpp"
#include "document_fixture.hpp"

namespace folionix::cos {
namespace {

using testing::FileBuilder;

crypt::EncryptionSettings settings(crypt::Algorithm algorithm) {
    crypt::EncryptionSettings s;
    // A fixed seed makes the result repeatable; the identifier test below depends on two documents
    // getting equal seeds.
    s.seed.fill(7);
    s.user_password = "user";
    s.owner_password = "owner";
    s.permissions = -4;
    s.algorithm = algorithm;
    return s;
}

// A document whose trailer and encryption object come from new encryption of another one.
Document encrypted_copy(const Document& source) {
    Document doc;
    doc.trailer = source.trailer;
    doc.changes[*source.save_encrypt_number] = source.changes.at(*source.save_encrypt_number);
    return doc;
}

TEST(SipHash13, MatchesKnownValues) {
    // SipHash takes its input in 8-byte words. Three bytes exercise the final partial word alone,
    // and 19 bytes exercise two full words and a tail of three.
    EXPECT_EQ(base::siphash13(0, 0, as_bytes("abc")), 0xc03bc3a0042630f2ull);
    EXPECT_EQ(base::siphash13(0, 0, as_bytes("0123456789abcdefXYZ")), 0x283e7687cd67183bull);
}

TEST(EncryptionState, MissingDictionaryReadsUnencryptedWithWarning) {
    Document doc;
    doc.trailer.set("Encrypt", ObjectId{9, 0});
    // A dangling /Encrypt is no error: the call succeeds without a handler, and the entry is taken
    // out of the trailer so that nothing later sees the document as encrypted.
    ASSERT_TRUE(doc.read_encryption(*doc.trailer.get("Encrypt"), PasswordCredentials{}));
    EXPECT_FALSE(doc.read_handler);
    EXPECT_FALSE(doc.trailer.contains_key("Encrypt"));
    ASSERT_EQ(doc.warnings->size(), 1u);
    EXPECT_EQ(doc.warnings->front(),
              "the trailer names an /Encrypt dictionary that does not exist; reading the file as "
              "unencrypted");
}

TEST(EncryptionState, NewEncryptionOpensWithItsPasswords) {
    for (auto algorithm : {crypt::Algorithm::Rc4Key40, crypt::Algorithm::Rc4Key128,
                           crypt::Algorithm::Aes128, crypt::Algorithm::Aes256}) {
        Document source = Document::new_document();
        source.set_encryption(settings(algorithm));
        ASSERT_TRUE(source.encryption_changed);
        // The source had no /ID, so set_encryption() made the pair. The pointer leads into the
        // source's trailer, which must not change while `ids` is in use.
        const Object* ids = source.trailer.get("ID");
        ASSERT_TRUE(ids && ids->as_array() && ids->as_array()->size() == 2);

        Document user = encrypted_copy(source);
        ASSERT_TRUE(user.read_encryption(*user.trailer.get("Encrypt"),
                                         PasswordCredentials{"user"}));
        EXPECT_EQ(user.read_encrypt_number, source.save_encrypt_number);
        EXPECT_TRUE(user.read_handler->user_only);
        // The owner password can be given after opening with the user password; it lifts the
        // user_only mark on the handler already in place.
        ASSERT_TRUE(user.unlock_owner("owner"));
        EXPECT_FALSE(user.read_handler->user_only);

        Document wrong = encrypted_copy(source);
        // A password that fails and no password at all are told apart, so that a caller can ask
        // for one or say that the one given was wrong.
        EXPECT_EQ(wrong.read_encryption(*wrong.trailer.get("Encrypt"), PasswordCredentials{"x"})
                      .error(),
                  Error::wrong_password());
        Document none = encrypted_copy(source);
        EXPECT_EQ(none.read_encryption(*none.trailer.get("Encrypt"), PasswordCredentials{})
                      .error(),
                  Error::password_required());

        Document sibling = encrypted_copy(source);
        // Reusing a handler depends on the first half of /ID: with equal bytes the sibling takes
        // the handler it is given, and with the single byte 1 below the document is treated as if
        // no password had come.
        const Bytes id0(ids->as_array()->front().as_string()->bytes.begin(),
                        ids->as_array()->front().as_string()->bytes.end());
        ASSERT_TRUE(sibling.read_encryption(*sibling.trailer.get("Encrypt"),
                                            SameKeysCredentials{user.read_handler, id0}));
        EXPECT_EQ(sibling.read_handler, user.read_handler);
        Document stranger = encrypted_copy(source);
        EXPECT_EQ(stranger
                      .read_encryption(*stranger.trailer.get("Encrypt"),
                                       SameKeysCredentials{user.read_handler, Bytes{1}})
                      .error(),
                  Error::password_required());
    }
}

TEST(EncryptionState, IdentifierFollowsFromSeedAndExistingIdStays) {
    Document a = Document::new_document();
    Document b = Document::new_document();
    a.set_encryption(settings(crypt::Algorithm::Aes256));
    b.set_encryption(settings(crypt::Algorithm::Aes256));
    // Nothing but the seed and the settings feeds the new identifier here, so equal input must
    // give equal identifiers; a clock or a random source would break this.
    EXPECT_EQ(*a.trailer.get("ID"), *b.trailer.get("ID"));

    Document kept = Document::new_document();
    const Object id = Array{Object::string("ab"), Object::string("cd")};
    kept.trailer.set("ID", id);
    kept.set_encryption(settings(crypt::Algorithm::Aes128));
    EXPECT_EQ(*kept.trailer.get("ID"), id);
}

TEST(EncryptionState, SetTwiceAndRemoveFreeTheOldDictionaries) {
    Document doc = Document::new_document();
    doc.set_encryption(settings(crypt::Algorithm::Aes256));
    // The number has to be noted before the second call, which stores a new dictionary under
    // another number and overwrites save_encrypt_number.
    const std::uint32_t first = *doc.save_encrypt_number;
    doc.set_encryption(settings(crypt::Algorithm::Aes128));
    EXPECT_TRUE(doc.changes.at(first).freed());
    EXPECT_EQ(doc.trailer.get_reference("Encrypt"), (ObjectId{*doc.save_encrypt_number, 0}));

    Document removed = Document::new_document();
    // Object 12 exists nowhere in this document. Removal still records it as freed, with the
    // generation from the reference raised from 3 to 4.
    removed.trailer.set("Encrypt", ObjectId{12, 3});
    removed.remove_encryption();
    EXPECT_TRUE(removed.changes.at(12).freed());
    EXPECT_EQ(removed.changes.at(12).generation, 4);
    EXPECT_FALSE(removed.trailer.contains_key("Encrypt"));
    // With no save handler left, this flag is what tells a deliberate removal from a document
    // whose encryption was not touched.
    EXPECT_TRUE(removed.encryption_changed);
    EXPECT_FALSE(removed.save_handler);
}

TEST(EncryptionState, DictionaryValuesAreReadLeniently) {
    struct Case {
        std::string dict;
        std::int64_t length;
        std::int32_t p;
        std::size_t filters;
    };
    // In order: 4294967292 is -4 when read as a signed 32-bit number, and /V 2 without /Length
    // means 40 bits. With /V 4 the length is 128 whether the filter says 16 or 128, and an absent
    // /P gives -1. The /X entry is no dictionary and is skipped. /V 5 means 256 in spite of
    // /Length 40, and its /P is a reference that resolves to 7.
    const Case cases[] = {
        {"<< /Filter /Standard /V 2 /R 3 /P 4294967292 >>", 40, -4, 0},
        {"<< /V 4 /CF << /StdCF << /CFM /AESV2 /Length 16 >> >> >>", 128, -1, 1},
        {"<< /V 4 /CF << /StdCF << /CFM /None /Length 128 >> /X 5 >> >>", 128, -1, 1},
        {"<< /V 5 /Length 40 /P 2 0 R >>", 256, 7, 0},
    };
    for (const auto& c : cases) {
        FileBuilder f;
        f.in_use(1, f.add(1, c.dict));
        f.in_use(2, f.add(2, "7"));
        Document doc = f.document();
        const crypt::EncryptionDict values =
            encryption_values(doc, *doc.get_object(1)->as_dict());
        EXPECT_EQ(values.length, c.length) << c.dict;
        EXPECT_EQ(values.p, c.p) << c.dict;
        ASSERT_EQ(values.crypt_filters.size(), c.filters) << c.dict;
        // None of the cases names a stream filter, and the value for that is Identity, not an
        // empty name.
        EXPECT_EQ(values.stm_f, "Identity");
    }
    FileBuilder f;
    f.in_use(1, f.add(1, "<< /V 4 /CF << /StdCF << /CFM /None >> >> >>"));
    Document doc = f.document();
    const auto values = encryption_values(doc, *doc.get_object(1)->as_dict());
    EXPECT_EQ(values.crypt_filters.front().method, crypt::CryptMethod::None);
}

}  // namespace
}  // namespace folionix::cos
