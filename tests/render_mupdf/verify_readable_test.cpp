// Reading back what the system wrote: passwords, page counts, encryption and garbage.
#include <gtest/gtest.h>

#include "corpus.hpp"
#include "render/mupdf/verify_readable.hpp"
#include "support/corpus.hpp"

namespace folionix::render {
namespace {

using testing::corpus_dir;
using testing::read_bytes;

TEST(VerifyReadable, PasswordsAndPageCounts) {
    FOLIONIX_REQUIRE_CORPUS();
    // The cases below open this one file with no password, a wrong one and the right one, so the
    // password and the page count make the difference.
    const cos::SharedBuffer locked = read_bytes(corpus_dir + "encrypted/R3-user-view-owner-master.pdf");
    EXPECT_EQ(verify_readable(locked, std::nullopt, 30).error().to_string(),
              "the document is protected by a password");
    EXPECT_EQ(verify_readable(locked, std::string("wrong"), 30).error().to_string(),
              "the password is incorrect");
    EXPECT_TRUE(verify_readable(locked, std::string("view"), 30).has_value());
    // The last argument is the page count expected. The message gives it first and the count found
    // second: 31 was asked for, the file has 30.
    EXPECT_EQ(fmt::format("{}", verify_readable(locked, std::string("view"), 31).error()),
              " the file is not a readable PDF: the edit changed the page count from 31 to 30");
}

TEST(VerifyReadable, GarbageAndUnsupportedEncryption) {
    FOLIONIX_REQUIRE_CORPUS();
    // The parentheses matter: they make a hundred bytes of 'x', where braces could be read as a
    // list of two values.
    const auto garbage = cos::make_buffer(cos::Bytes(100, 'x'));
    EXPECT_EQ(verify_readable(garbage, std::nullopt, 1).error().to_string(),
              " the file is not a readable PDF: no readable page tree or cross-reference data "
              "was found");
    const auto pubkey = verify_readable(read_bytes(corpus_dir + "encrypted/pubkey-aes256.pdf"),
                                        std::nullopt, 1);
    // Stops here on a success, since the lines below read the error.
    ASSERT_FALSE(pubkey.has_value());
    EXPECT_EQ(pubkey.error().kind, VerifyError::Kind::Unsupported);
    // Only the start of the text is fixed; what follows the colon may vary.
    EXPECT_TRUE(pubkey.error().to_string().starts_with("encryption not supported: "))
        << pubkey.error().to_string();
}

}  // namespace
}  // namespace folionix::render
