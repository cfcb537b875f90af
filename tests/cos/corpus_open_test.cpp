// Every PDF of the shared corpus opens, is repaired, asks for its password or fails cleanly,
// as its manifest row says.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "cos/document.hpp"
#include "support/corpus.hpp"

namespace folionix::cos {
namespace {

using folionix::testing::corpus_manifest;
using folionix::testing::kCorpus;
using folionix::testing::manifest_user_password;

// Rows whose outcome here differs from the manifest on purpose.
const std::map<std::string, std::string> kOwnOutcome = {
    // /OE is an array: the user password opens it; only the owner password meets the fault.
    {"encrypted/R6-malformed-OE.pdf", "needs-password"},
    // /P [] reads as -1 and /Perms is not needed to open.
    {"encrypted/R6-malformed-perms.pdf", "needs-password"},
    // Its /O is corrupt, but the file's user password is unknown: it asks for one.
    {"encrypted/R2-bad-owner-key.pdf", "needs-password"},
    // Its /Length is misspelt, so the key is the default 40 bits, which cannot open this
    // 128-bit file: no password is accepted.
    {"encrypted/R3-bad-length.pdf", "must-fail"},
};

TEST(CorpusOpen, EveryFileEndsAsItsManifestSays) {
    if (!std::filesystem::exists(kCorpus / "MANIFEST.tsv")) {
        GTEST_SKIP() << "shared corpus not found";
    }
    int checked = 0;
    for (const folionix::testing::ManifestRow& row : corpus_manifest()) {
        SCOPED_TRACE(row.file);
        const SharedBuffer bytes = make_buffer(folionix::testing::read_file_bytes(kCorpus / row.file));
        std::string expected = row.expected.substr(0, row.expected.find(' '));
        if (auto own = kOwnOutcome.find(row.file); own != kOwnOutcome.end()) {
            expected = own->second;
        }
        auto plain = Document::open(bytes, PasswordCredentials{});
        if (expected == "opens" || expected == "opens-with-repair") {
            auto password = manifest_user_password(row.password);
            auto doc = Document::open(bytes, PasswordCredentials{password});
            EXPECT_TRUE(doc) << doc.error().to_string();
            EXPECT_TRUE(!doc || doc->root_id());
        } else if (expected == "needs-password") {
            EXPECT_TRUE(!plain && plain.error() == Error::password_required());
            auto wrong = Document::open(bytes, PasswordCredentials{"surely not this one"});
            EXPECT_TRUE(!wrong && wrong.error() == Error::wrong_password());
            if (auto password = manifest_user_password(row.password)) {
                auto doc = Document::open(bytes, PasswordCredentials{password});
                EXPECT_TRUE(doc) << doc.error().to_string();
            }
        } else if (expected == "needs-certificate") {
            EXPECT_TRUE(!plain && plain.error().kind() == Error::Kind::UnsupportedSecurity);
        } else if (expected == "must-fail") {
            EXPECT_FALSE(plain);
        }
        ++checked;
    }
    EXPECT_GT(checked, 300);
}

}  // namespace
}  // namespace folionix::cos
