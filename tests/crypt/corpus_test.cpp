/*
 * Opens encrypted corpus files with known passwords and checks the result against what qpdf
 * reports for the same file. oracle() supplies the encryption dictionary, the first /ID string and
 * the expected key, and SecurityHandler::make() is given a copy of that dictionary together with
 * the password under test. The handler therefore never reads the PDF itself here; only the
 * password and key computations are exercised. Results from qpdf are kept per file, so several
 * passwords can be tried against one file without running it again.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "corpus_encryption.hpp"
#include "crypt/security_handler.hpp"
#include "hex.hpp"
#include "support/corpus.hpp"

namespace folionix::crypt {
namespace {

// The role a password must yield. Where the user and owner passwords are equal, as in
// R3-user-equals-owner, the expected role is owner.
enum class Opens { AsUser, AsOwner, Never };

// Five runs of 26 letters, 130 bytes in all: three more than the 127 that revision 6 counts, so
// cuts at 127 and 126 fall on either side of the limit.
const std::string kLong =
    "qwertyuiopasdfghjklzxcvbnmqwertyuiopasdfghjklzxcvbnmqwertyuiopasdfghjklzxcvbnmqwertyuiopasd"
    "fghjklzxcvbnmqwertyuiopasdfghjklzxcvbnm";

struct Case {
    std::string file;
    std::string oracle_password;  // a password qpdf opens the file with
    std::string password;
    Opens opens;
    std::string user_password = {};  // revisions 2 to 4 opened as owner: found in /O
};

// The cache is keyed by file name alone, so the password matters only on the first call for a
// file. The returned reference stays valid while later calls add entries, because std::map does
// not move its nodes.
const test::CorpusEncryption& oracle(const std::string& file, const std::string& password) {
    static std::map<std::string, test::CorpusEncryption> cache;
    auto it = cache.find(file);
    if (it == cache.end()) {
        auto read = test::read_corpus_encryption("../shared/corpus/encrypted/" + file + ".pdf",
                                                 password);
        // A failed read is stored too, as an empty value; callers recognise it by its empty
        // file_key.
        it = cache.emplace(file, read ? std::move(*read) : test::CorpusEncryption{}).first;
    }
    return it->second;
}

// Each file's key is checked against qpdf's; passwords are those the corpus manifest lists.
TEST(SecurityHandlerCorpus, OpensWithTheListedPasswords) {
    FOLIONIX_REQUIRE_CORPUS();
    const Case cases[] = {
        {"R2-user-view-owner-master", "view", "view", Opens::AsUser},
        {"R2-user-view-owner-master", "view", "master", Opens::AsOwner, "view"},
        {"R2-user-view-owner-master", "view", "View", Opens::Never},
        {"R3-user-view-owner-master", "view", "view", Opens::AsUser},
        {"R3-user-view-owner-master", "view", "master", Opens::AsOwner, "view"},
        {"R3-user-equals-owner", "view", "view", Opens::AsOwner, "view"},
        {"R2-empty-user", "", "", Opens::AsOwner, ""},
        {"R2-no-id", "", "", Opens::AsOwner, ""},
        {"R3-40bit", "623", "623", Opens::AsUser},
        // Without /Length the key has 40 bits; qpdf guesses 128 bits and opens the file.
        {"R3-bad-length", "", "", Opens::Never},
        // Only the first 32 bytes of a password count.
        {"R3-long-password", "asdf asdf asdf asdf asdf asdf qw",
         "asdf asdf asdf asdf asdf asdf qwer", Opens::AsOwner, "asdf asdf asdf asdf asdf asdf qw"},
        // Revisions 2 and 3 take the Latin-1 codes of the typed characters.
        {"R2-nonascii-hotel-age", "h\u00f4tel", "h\u00f4tel", Opens::AsUser},
        {"R2-nonascii-hotel-age", "h\u00f4tel", "\u00e2ge", Opens::AsOwner, "h\xf4tel"},
        {"R3-nonascii-hotel-age", "h\u00f4tel", "\u00e2ge", Opens::AsOwner, "h\xf4tel"},
        {"R4-RC4-clear-metadata", "", "", Opens::AsOwner, ""},
        {"R4-AES128-clear-metadata", "", "", Opens::AsOwner, ""},
        {"R4-AES-no-key-length", "", "", Opens::AsOwner, ""},
        {"R4-metadata-crypt-filter", "", "", Opens::AsUser},
        {"R4-metadata-crypt-filter", "", "owner", Opens::AsOwner, ""},
        {"R4-AES-1234-5678", "1234", "1234", Opens::AsUser},
        {"R4-AES-1234-5678", "1234", "5678", Opens::AsOwner, "1234"},
        // A short /O is used as it is.
        {"R4-short-O-U", "19723102477", "19723102477", Opens::AsOwner, "19723102477"},
        {"R5-AES256-user3", "user3", "user3", Opens::AsUser},
        {"R5-AES256-user3", "user3", "owner3", Opens::AsOwner},
        // Revisions 5 and 6 take UTF-8.
        {"R5-nonascii-hotel-age", "h\u00f4tel", "h\u00f4tel", Opens::AsUser},
        {"R6-nonascii-hotel-age", "h\u00f4tel", "\u00e2ge", Opens::AsOwner},
        {"R6-nonascii-hotel-age", "h\u00f4tel", "h\xf4tel", Opens::Never},
        {"R6-user-foo-owner-bar", "foo", "foo", Opens::AsUser},
        {"R6-user-foo-owner-bar", "foo", "bar", Opens::AsOwner},
        {"R6-user-foo-owner-bar", "foo", "", Opens::Never},
        {"R6-owner-master-empty-user", "", "", Opens::AsUser},
        {"R6-owner-master-empty-user", "", "master", Opens::AsOwner},
        // Only the first 127 bytes count.
        {"R6-long-password", kLong, kLong, Opens::AsOwner},
        {"R6-long-password", kLong, kLong.substr(0, 127), Opens::AsOwner},
        {"R6-long-password", kLong, kLong.substr(0, 126), Opens::Never},
        // SASLprep maps U+2F874 to U+5F33; a file made without it opens only with U+5F53.
        {"R6-unicode-U2F874-correct", "Password\u5F33!", "Password\U0002F874!", Opens::AsOwner},
        {"R6-unicode-U2F874-correct", "Password\u5F33!", "Password\u5F33!", Opens::AsOwner},
        {"R6-unicode-U2F874-wrong", "Password\u5F53!", "Password\u5F53!", Opens::AsOwner},
        {"R6-unicode-U2F874-wrong", "Password\u5F53!", "Password\U0002F874!", Opens::Never},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " with password \"" + c.password + "\"");
        const test::CorpusEncryption& expected = oracle(c.file, c.oracle_password);
        // Without a key from qpdf there is nothing to compare with. ASSERT leaves the whole test,
        // so the rows after this one do not run.
        ASSERT_FALSE(expected.file_key.empty());
        // A clone is passed because the cached dictionary serves later rows and is compared with
        // the handler's own further down.
        const auto handler = SecurityHandler::make(expected.dict.clone(), expected.id0, c.password);
        if (c.opens == Opens::Never) {
            // The refusal must be a wrong password and not a malformed dictionary, which would
            // mean the values were rejected before the password counted.
            ASSERT_FALSE(handler);
            EXPECT_EQ(handler.error(), Error::wrong_password());
            continue;
        }
        ASSERT_TRUE(handler) << handler.error().to_string();
        EXPECT_EQ(test::to_hex(handler->file_key), test::to_hex(expected.file_key));
        EXPECT_EQ(handler->user_only, c.opens == Opens::AsUser);
        EXPECT_EQ(handler->dict, expected.dict);
        // Up to revision 4 the owner password decrypts /O to the user password. An empty user
        // password is still a present value: R2-no-id expects an optional holding "", not an empty
        // optional.
        if (c.opens == Opens::AsOwner && handler->dict.r <= 4) {
            ASSERT_TRUE(handler->user_password);
            EXPECT_EQ(as_text(*handler->user_password), c.user_password);
        } else {
            EXPECT_FALSE(handler->user_password);
        }
    }
}

// Takes one RC4-era and one revision 6 file through the upgrade from user to owner, starting from
// a handler that is already open.
TEST(SecurityHandlerCorpus, OwnerAuthenticationAndPermissions) {
    FOLIONIX_REQUIRE_CORPUS();
    for (const char* file : {"R3-user-view-owner-master", "R6-user-view-owner-master"}) {
        SCOPED_TRACE(file);
        const test::CorpusEncryption& expected = oracle(file, "view");
        auto user = SecurityHandler::make(expected.dict.clone(), expected.id0, "view");
        ASSERT_TRUE(user);
        const Permissions restricted = user->permissions();
        EXPECT_EQ(restricted, (Permissions{expected.dict.p, false}));

        // Knowing the user password is not enough: it opens the file, but must not raise the role.
        EXPECT_EQ(user->authenticate_owner(expected.id0, "view").error(), Error::wrong_password());
        auto owner = user->authenticate_owner(expected.id0, "master");
        ASSERT_TRUE(owner);
        EXPECT_FALSE(owner->user_only);
        EXPECT_EQ(owner->permissions(), (Permissions{expected.dict.p, true}));
        EXPECT_TRUE(user->user_only);  // the handler it started from is unchanged
    }
}

}  // namespace
}  // namespace folionix::crypt
