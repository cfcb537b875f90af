// Every corpus file that opens goes through a session: change, undo, redo, incremental save and a
// fresh reading that shows the change; encrypted files stay encrypted.
#include <gtest/gtest.h>

#include "cos/credentials.hpp"
#include "session_fixtures.hpp"
#include "support/corpus.hpp"
#include "../support/session_commit.hpp"

namespace folionix::engine {
namespace {

using testing::kCorpus;
using testing::mark_of;
using testing::read_file;
using testing::set_mark;

TEST(CorpusSession, ChangeUndoRedoSaveReopen) {
    if (!testing::have_corpus())
        GTEST_SKIP() << "shared corpus not found";
    int sessions = 0;
    for (const folionix::testing::ManifestRow& row : folionix::testing::corpus_manifest()) {
        // The verdict is the first word of the cell. Without a space `find` gives npos and
        // `substr` keeps the whole cell, so "opens" and "opens with a note" both give "opens".
        const std::string expected = row.expected.substr(0, row.expected.find(' '));
        if (expected != "opens" && expected != "opens-with-repair" &&
            expected != "needs-password") {
            continue;
        }
        const auto password = folionix::testing::manifest_user_password(row.password);
        // A locked file whose password the manifest doesn't give in usable form can't be tried.
        // Rows with the other two verdicts go on with an empty optional.
        if (expected == "needs-password" && !password)
            continue;
        SCOPED_TRACE(row.file);
        const cos::SharedBuffer bytes = read_file(kCorpus / row.file);
        Engine engine = testing::fixed_clock_engine();
        auto opened = engine.open_bytes(row.file, password, bytes);
        if (!opened) {
            // The object layer's own corpus test decides which files must open; what it can read
            // the session must open too.
            cos::PasswordCredentials credentials;
            if (password)
                credentials.password = *password;
            // A refusal passes only if the object layer refuses the same bytes with the same
            // password. Such a file is left out of the count below.
            EXPECT_FALSE(cos::Document::open(bytes, credentials, cos::kFullDecodeLimit))
                << "the file reads but the session refused it: " << opened.error().to_string();
            continue;
        }
        const std::uint64_t id = *opened;
        // Noted before the change, so that the reading of the saved bytes can be compared with the
        // file as it first opened.
        const bool encrypted = engine.find(id)->security_handler() != nullptr;
        ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark", set_mark(42)));
        ASSERT_TRUE(engine.undo(id));
        // Shows that undo really took the mark away. Without this check a redo that does nothing
        // would still leave 42 in place.
        EXPECT_NE(mark_of(engine, id), 42);
        ASSERT_TRUE(engine.redo(id));
        auto saved = engine.write_document(id);
        ASSERT_TRUE(saved) << saved.error().to_string();
        // The engine has to be told that these bytes are now the saved state. The modified flag is
        // checked after this call.
        ASSERT_TRUE(engine.adopt_saved(id, *saved, std::nullopt));
        EXPECT_FALSE(engine.find(id)->modified);

        // Reads the saved bytes apart from the engine, so the 42 can only come from what was
        // written.
        auto reread = open_pdf_bytes_named(row.file, *saved, password);
        ASSERT_TRUE(reread) << reread.error().to_string();
        EXPECT_EQ(mark_of(*reread), 42);
        EXPECT_EQ(reread->read_handler != nullptr, encrypted);
        if (expected == "needs-password") {
            // The save must not drop the lock: with no password the new bytes have to be refused.
            EXPECT_FALSE(open_pdf_bytes_named(row.file, *saved, std::nullopt));
        }
        ++sessions;
    }
    // Skipped and refused rows pass silently, so a floor on the count keeps the test from
    // succeeding with hardly any file tried.
    EXPECT_GT(sessions, 250);
}

// The owner password of a manifest cell such as "user=view; owner=master", when it is plain.
std::optional<std::string> owner_password(const std::string& cell) {
    const std::size_t at = cell.find("owner=");
    if (at == std::string::npos)
        return std::nullopt;
    // Six is the length of "owner=". The value runs to the end of the cell, so the owner entry
    // must come last: "user=view; owner=master" gives "master".
    const std::string value = cell.substr(at + 6);
    // Tested before the character check below, which would turn the word away for its bracket.
    if (value == "(empty)")
        return std::string();
    if (value.empty() || value.find_first_of("?|(<") != std::string::npos)
        return std::nullopt;
    return value;
}

TEST(CorpusSession, OwnerPasswordOpensWithOwnerRights) {
    if (!testing::have_corpus())
        GTEST_SKIP() << "shared corpus not found";
    int opened_as_owner = 0;
    for (const folionix::testing::ManifestRow& row : folionix::testing::corpus_manifest()) {
        // A row without a user password still takes part, because an empty optional never equals a
        // set one.
        const auto owner = owner_password(row.password);
        // A password that is both the user and the owner password may open either way.
        if (!owner || owner->empty() || !row.file.starts_with("encrypted/") ||
            owner == folionix::testing::manifest_user_password(row.password))
            continue;
        SCOPED_TRACE(row.file);
        Engine engine = testing::fixed_clock_engine();
        const cos::SharedBuffer bytes = read_file(kCorpus / row.file);
        auto opened = engine.open_bytes(row.file, *owner, bytes);
        if (!opened) {
            EXPECT_FALSE(
                cos::Document::open(bytes, cos::PasswordCredentials{*owner}, cos::kFullDecodeLimit))
                << "the file reads but the session refused it: " << opened.error().to_string();
            continue;
        }
        const OpenDocument& doc = *engine.find(*opened);
        ASSERT_NE(doc.security_handler(), nullptr);
        EXPECT_TRUE(doc.security_handler()->permissions().owner);
        EXPECT_FALSE(doc.has_restrictions());
        ++opened_as_owner;
    }
    EXPECT_GT(opened_as_owner, 10);
}

}  // namespace
}  // namespace folionix::engine
