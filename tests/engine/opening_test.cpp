// Opening with and without passwords, unlocking, saved revisions, reload and the combine check.
#include <gtest/gtest.h>

#include "cos/save_options.hpp"
#include "session_fixtures.hpp"
#include "support/document_fixtures.hpp"
#include "../support/session_commit.hpp"

namespace folionix::engine {
namespace {

using testing::fixed_clock_engine;
using testing::kCorpus;
using testing::read_file;
using testing::set_mark;

// GoogleTest builds a new fixture for each test, so each starts with its own engine and no
// documents. Without the corpus the skip in SetUp covers the whole group, including tests that
// build their own bytes.
class Opening : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testing::have_corpus()) GTEST_SKIP() << "shared corpus not found";
    }
    Engine engine = fixed_clock_engine();
};

// One file with two passwords shows all four outcomes: none given asks for one, "nope" is wrong,
// "view" opens with limits, and "master" opens without them. A case with an error kind must fail
// with that kind; a case without one must open.
TEST_F(Opening, PasswordCases) {
    const auto bytes = read_file(kCorpus / "encrypted/R3-user-view-owner-master.pdf");
    struct Case {
        std::optional<std::string> password;
        std::optional<OpenError::Kind> error;
        bool restricted;
    };
    const Case cases[] = {
        {std::nullopt, OpenError::Kind::PasswordRequired, false},
        {"nope", OpenError::Kind::WrongPassword, false},
        {"view", std::nullopt, true},
        {"master", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password.value_or("(none)"));
        // This static open returns the document itself, where open_bytes returns an id to look up
        // with find. The fixture's engine only lends its options, so the result is checked
        // directly and its id is still 0.
        auto opened = Engine::open(engine.open_options(), "r3.pdf", "/tmp/r3.pdf", bytes, c.password);
        if (c.error) {
            ASSERT_FALSE(opened);
            EXPECT_EQ(opened.error().kind(), *c.error);
            // A refused open holds no document, so the checks below must not run for it.
            continue;
        }
        ASSERT_TRUE(opened) << opened.error().to_string();
        EXPECT_EQ(opened->page_count(), 30u);
        EXPECT_TRUE(opened->password_protected());
        EXPECT_EQ(opened->has_restrictions(), c.restricted);
        EXPECT_EQ(opened->id, 0u) << "not part of a session yet";
    }
    EXPECT_EQ(OpenError::password_required().to_string(), "the document is protected by a password");
    EXPECT_EQ(OpenError::wrong_password().to_string(), "the password is incorrect");
}

TEST_F(Opening, UnreadableBytesSayWhy) {
    auto opened = engine.open_bytes("junk.pdf", std::nullopt, cos::make_buffer({'h', 'i'}));
    ASSERT_FALSE(opened);
    EXPECT_EQ(opened.error().kind(), OpenError::Kind::NotPdf);
    // Only the fixed start of the message is compared; the text after the colon is the particular
    // reason.
    EXPECT_TRUE(opened.error().to_string().starts_with("the file is not a readable PDF: "));
    // A refused open must leave no entry behind in the session.
    EXPECT_TRUE(engine.documents.empty());
}

// A file whose index is rebuilt keeps its repair notes; one read through its chain, relative to
// a header past byte 0, has load warnings and no repair.
TEST_F(Opening, DamagedFileKeepsItsRepairNotes) {
    const struct {
        const char* file;
        std::uint64_t pages;
        bool repaired;
    } cases[] = {{"damaged/bad2-no-startxref.pdf", 1, true},
                 {"damaged/leading-junk-encrypted.pdf", 30, false}};
    for (const auto& c : cases) {
        auto opened = engine.open_bytes("damaged.pdf", std::nullopt, read_file(kCorpus / c.file));
        ASSERT_TRUE(opened) << opened.error().to_string();
        const OpenDocument& doc = *engine.find(*opened);
        EXPECT_EQ(doc.page_count(), c.pages) << c.file;
        EXPECT_TRUE(doc.loaded());
        // Both files carry load warnings, so warnings alone do not tell a rebuilt file from one
        // that was merely read with trouble. Only the repair notes separate the two, and they must
        // be empty for the second file.
        EXPECT_EQ(!doc.repair_notes().empty(), c.repaired) << c.file;
        EXPECT_FALSE(doc.load_warnings().empty()) << c.file;
    }
}

// The change is committed while the limits still apply, so the history holds a state from before
// the unlock. Undo, redo and a save are then each walked through, because any of them could put
// back a state that still carries the old limits.
TEST_F(Opening, UnlockGivesOwnerRightsToEveryRevision) {
    auto id = engine.open_bytes("r3.pdf", "view", read_file(kCorpus / "encrypted/R3-user-view-owner-master.pdf"));
    ASSERT_TRUE(id);
    ASSERT_TRUE(folionix::testing::commit(engine, *id, "Mark", set_mark(1)));
    // The user password opened this file, but unlock accepts only the owner password. The failed
    // attempt reports a wrong password and leaves the limits in place.
    EXPECT_EQ(engine.unlock(*id, "view").error(), Error::wrong_password());
    EXPECT_TRUE(engine.find(*id)->has_restrictions());
    ASSERT_TRUE(engine.unlock(*id, "master"));
    EXPECT_FALSE(engine.find(*id)->has_restrictions());
    ASSERT_TRUE(engine.undo(*id));
    EXPECT_FALSE(engine.find(*id)->has_restrictions()) << "undo brings no limits back";
    ASSERT_TRUE(engine.redo(*id));
    // The written bytes are handed back to the same document by adopt_saved, which replaces its
    // saved state; the rights gained earlier have to survive that as well.
    const auto saved = engine.write_document(*id);
    ASSERT_TRUE(saved) << saved.error().to_string();
    ASSERT_TRUE(engine.adopt_saved(*id, *saved, std::nullopt));
    EXPECT_FALSE(engine.find(*id)->has_restrictions()) << "a save brings no limits back";
    // No document was opened under 777, so the id is refused before the password can matter.
    EXPECT_EQ(engine.unlock(777, "master").error(), Error::no_such_document());
}

// A page tree that lists no pages, in a file whose page objects remain: opening rebuilds the
// tree from them and says so.
TEST_F(Opening, EmptyPageTreeIsRebuiltFromThePagesInTheFile) {
    const cos::SharedBuffer built = testing::build_fixture({.pages = 3});
    auto damaged = cos::Document::open(built, cos::PasswordCredentials{});
    ASSERT_TRUE(damaged);
    const auto catalog = damaged->resolve_dict(cos::Object(*damaged->root_id()));
    const cos::ObjectId tree_id = *catalog->get("Pages")->as_reference();
    // The tree is edited as a clone and put back under its own number and generation, so the
    // catalog's Pages reference still leads to it.
    cos::Object tree = damaged->get_object(tree_id.number)->clone();
    // Kids and Count are emptied together, which leaves a tree that is consistent with itself and
    // lists nothing. The three page objects stay in the file without a parent that names them, and
    // the rebuild has to find them there.
    tree.as_dict()->set("Kids", cos::Array{});
    tree.as_dict()->set("Count", 0);
    damaged->replace_object(tree_id.number, tree_id.generation, std::move(tree));
    const auto bytes = damaged->save(cos::SaveOptions{});
    ASSERT_TRUE(bytes);

    const auto id = engine.open_bytes("damaged.pdf", std::nullopt, cos::make_buffer(*bytes));
    ASSERT_TRUE(id) << id.error().to_string();
    const OpenDocument& doc = *engine.find(*id);
    EXPECT_EQ(doc.page_count(), 3u);
    ASSERT_FALSE(doc.repair_notes().empty());
    // Other notes may come earlier, so only the last one is compared. Its count is the three pages
    // the fixture was built with.
    EXPECT_EQ(doc.repair_notes().back(),
              "the page tree listed no pages; rebuilt it from the 3 page(s) found in the file");
}

// The first close succeeds and the second finds nothing to close. Since the next document gets a
// different id, a caller still holding the old one gets null from find and not somebody else's
// document.
TEST_F(Opening, IdsAreNeverReused) {
    const auto bytes = read_file(kCorpus / "structure/minimal.pdf");
    const std::uint64_t a = engine.open_bytes("a.pdf", std::nullopt, bytes).value();
    EXPECT_TRUE(engine.close(a));
    EXPECT_FALSE(engine.close(a));
    const std::uint64_t b = engine.open_bytes("b.pdf", std::nullopt, bytes).value();
    EXPECT_NE(a, b);
    EXPECT_EQ(engine.find(a), nullptr);
}

// Reverting goes back to the saved bytes, so the mark is gone and the document no longer counts as
// modified. Reloading swaps in other bytes under the same id and name.
TEST_F(Opening, ReloadKeepsTheIdAndRevertDropsChanges) {
    const auto bytes = read_file(kCorpus / "structure/minimal.pdf");
    const std::uint64_t id = engine.open_bytes("m.pdf", std::nullopt, bytes).value();
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark", set_mark(1)));
    ASSERT_TRUE(engine.revert_to_saved(id));
    EXPECT_EQ(testing::mark_of(engine, id), std::nullopt);
    EXPECT_FALSE(engine.find(id)->modified);

    // A single byte cannot be read as a PDF, so this reload has to fail before the document's
    // present bytes are replaced.
    auto bad = engine.reload(id, cos::make_buffer({'x'}));
    ASSERT_FALSE(bad);
    EXPECT_EQ(engine.find(id)->file_bytes, bytes) << "a failed reload changes nothing";
    const auto other = read_file(kCorpus / "big/many-rectangles.pdf");
    ASSERT_TRUE(engine.reload(id, other));
    EXPECT_EQ(engine.find(id)->id, id);
    EXPECT_EQ(engine.find(id)->name, "m.pdf");
    EXPECT_EQ(engine.find(id)->file_bytes, other);
}

// The save after the commit gives the file a second revision: revision 1 is the original without
// the mark, revision 2 has it. Each opens under an id of its own, next to the document it came
// from.
TEST_F(Opening, SavedRevisionsOpenAsNewDocuments) {
    const std::uint64_t id =
        engine.open_bytes("  report.pdf.pdf", std::nullopt, read_file(kCorpus / "structure/minimal.pdf")).value();
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark", set_mark(1)));
    ASSERT_TRUE(engine.adopt_saved(id, engine.write_document(id).value(), std::nullopt));

    // Revisions count from 1, so with two of them both 0 and 3 are out of range, and the error
    // names how many there are.
    EXPECT_EQ(engine.open_revision(id, 0).error().to_string(), "the document has 2 revision(s)");
    EXPECT_EQ(engine.open_revision(id, 3).error(), Error::revision_count(2));
    const std::uint64_t first = engine.open_revision(id, 1).value();
    const OpenDocument& doc = *engine.find(first);
    // The name is tidied before the number goes in: "  report.pdf.pdf" loses its leading spaces
    // and both extensions, then gains " (revision 1)" and a single ".pdf".
    EXPECT_EQ(doc.name, "report (revision 1).pdf");
    EXPECT_EQ(doc.path, std::nullopt);
    EXPECT_EQ(testing::mark_of(engine, first), std::nullopt) << "before the change";
    const std::uint64_t second = engine.open_revision(id, 2).value();
    EXPECT_EQ(testing::mark_of(engine, second), 1);
}

TEST_F(Opening, CombineCheckAndPageCount) {
    const auto restricted = read_file(kCorpus / "encrypted/R3-user-view-owner-master.pdf");
    EXPECT_EQ(check_combinable(restricted, std::nullopt).error(), CombineCheckError::password_required());
    EXPECT_EQ(check_combinable(restricted, "x").error(), CombineCheckError::wrong_password());
    EXPECT_TRUE(check_combinable(restricted, "master"));
    EXPECT_TRUE(check_combinable(read_file(kCorpus / "structure/minimal.pdf"), std::nullopt));
    // Revision 2 with /P -64: changing is forbidden, so assembling is too.
    const auto revision_2 = read_file(kCorpus / "encrypted/R2-owner-master-empty-user.pdf");
    // This file opens without a password, so the refusal comes from its permissions. In two's
    // complement -64 has its six lowest bits clear, among them the one worth 8, which allows
    // changes. The owner password lifts the limit.
    EXPECT_EQ(check_combinable(revision_2, std::nullopt).error(), CombineCheckError::not_permitted());
    EXPECT_TRUE(check_combinable(revision_2, "master"));
    EXPECT_EQ(check_combinable(cos::make_buffer({'x'}), std::nullopt).error().kind(),
              CombineCheckError::Kind::Other);

    // Counting needs only a password that opens the file, so "view" is enough here. Failure is an
    // empty optional, with no reason given.
    EXPECT_EQ(count_pages(restricted, "view"), 30u);
    EXPECT_EQ(count_pages(restricted, std::nullopt), std::nullopt);
}

// The certificates are set after the document is opened, so the setter has to reach documents
// already in the session. Clearing them leaves an empty set to read through, not a null one.
TEST_F(Opening, TrustedCertificatesAreSharedWithEveryDocument) {
    const std::uint64_t id =
        engine.open_bytes("m.pdf", std::nullopt, read_file(kCorpus / "structure/minimal.pdf")).value();
    engine.set_trusted_certificates({TrustedCertificate{{1, 2, 3}}});
    EXPECT_EQ(engine.find(id)->trusted, engine.trusted_certificates);
    EXPECT_EQ(engine.trusted_certificates->size(), 1u);
    engine.set_trusted_certificates({});
    EXPECT_TRUE(engine.find(id)->trusted->empty());
}

}  // namespace
}  // namespace folionix::engine
