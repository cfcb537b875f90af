// Saving: the change survives a save and a fresh reading, encryption stays, failed writes lose
// nothing, and autosave offers each change once.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "session_fixtures.hpp"
#include "support/document_saving.hpp"
#include "../support/session_commit.hpp"

namespace folionix::engine {
namespace {

using testing::fixed_clock_engine;
using testing::kCorpus;
using testing::mark_of;
using testing::read_file;
using testing::set_mark;

// Fixture that gives each test its own engine and its own directory. The tests share one path:
// open corpus bytes, commit a mark into the catalog, save, then parse the written bytes afresh and
// read the mark back, so a result held only in the session can't pass. The directory name joins
// the process id and the test name, which keeps test processes running side by side out of each
// other's files.
class Saving : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping returns from here before `dir` is set. TearDown still runs after a skip, and
        // its check for an empty `dir` then keeps it from deleting anything.
        if (!testing::have_corpus()) GTEST_SKIP() << "shared corpus not found";
        dir = std::filesystem::temp_directory_path() /
              ("engine-saving-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        if (!dir.empty()) {
            std::error_code ec;
            // Owner rights go back on the directory first, because removing entries needs write
            // access to it. Errors land in `ec`, so a failed cleanup neither throws nor fails the
            // test.
            std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
            std::filesystem::remove_all(dir, ec);
        }
    }
    // A failed open is recorded with EXPECT, since ASSERT can only be used in functions that
    // return void. The caller then carries on with id 0.
    std::uint64_t open(const std::string& file, std::optional<std::string> password = {}) {
        auto opened = engine.open_bytes(file, password, read_file(kCorpus / file));
        EXPECT_TRUE(opened) << opened.error().to_string();
        return opened.value_or(0);
    }

    Engine engine = fixed_clock_engine();
    std::filesystem::path dir;
};

TEST_F(Saving, SaveToFileThenReopenShowsTheChange) {
    const std::uint64_t id = open("structure/minimal.pdf");
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark", set_mark(7)));
    const auto target = dir / "saved.pdf";
    ASSERT_TRUE(folionix::testing::save_to(engine, id, target));

    // Saving moves the session itself over to the target: the path, the name and the held bytes
    // now describe the new file, not the one that was opened.
    const OpenDocument& doc = *engine.find(id);
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(doc.path, target.string());
    EXPECT_EQ(doc.name, "saved.pdf");
    EXPECT_EQ(doc.file_bytes->size(), std::filesystem::file_size(target));

    auto reopened = open_pdf_bytes_named("saved.pdf", read_file(target), std::nullopt);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(mark_of(*reopened), 7);
    EXPECT_EQ(reopened->revisions->size(), 2u) << "an update after the original revision";

    // The next save appends to what was saved.
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark", set_mark(8)));
    // Three revisions are expected after this second save. Had it been built on the bytes first
    // opened instead of on the saved ones, the file would hold two again.
    ASSERT_TRUE(folionix::testing::save_to(engine, id, target));
    auto again = open_pdf_bytes_named("saved.pdf", read_file(target), std::nullopt);
    ASSERT_TRUE(again);
    EXPECT_EQ(mark_of(*again), 8);
    EXPECT_EQ(again->revisions->size(), 3u);
}

// The edited state made earlier for the pages to draw is let go once the saved bytes take over;
// a rewrite stores the whole file.
TEST_F(Saving, SavedBytesTakeOverFromTheEditedState) {
    const std::uint64_t id = open("structure/minimal.pdf");
    // Holding a shared pointer keeps the opened bytes alive after the save replaces them, so their
    // address and size can still be compared.
    const cos::SharedBuffer original = engine.find(id)->file_bytes;
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark", set_mark(6)));
    // Weak pointers watch the two edited states without keeping them alive. A shared pointer here
    // would make the expiry checks after the save fail.
    std::weak_ptr<const cos::ByteBuffer> drawn = engine.find(id)->render_bytes().value();
    std::weak_ptr<const cos::ByteBuffer> edited = engine.find(id)->current_bytes().value();
    ASSERT_NE(edited.lock(), original);
    // The edited state shares the file's bytes and adds only its update: no copy of the file.
    const std::vector<cos::ByteView> pieces = edited.lock()->pieces();
    ASSERT_EQ(pieces.size(), 2u);
    // The addresses are compared, not the contents: an equal copy of the file would fail.
    EXPECT_EQ(pieces[0].data(), original->bytes().data());

    const auto target = dir / "update.pdf";
    ASSERT_TRUE(folionix::testing::save_to(engine, id, target));
    EXPECT_EQ(engine.find(id)->file_bytes->size(), std::filesystem::file_size(target));
    EXPECT_GT(std::filesystem::file_size(target), original->size()) << "the file and its update";
    EXPECT_EQ(mark_of(engine, id), 6);

    // Shared pointers compare by address, so with nothing unsaved the current and the drawn bytes
    // must be the very buffer held as the file.
    EXPECT_EQ(engine.find(id)->current_bytes().value(), engine.find(id)->file_bytes);
    EXPECT_EQ(engine.find(id)->render_bytes().value(), engine.find(id)->file_bytes);
    EXPECT_TRUE(edited.expired()) << "the state made before the save is no longer held";
    EXPECT_TRUE(drawn.expired());

    // Two revisions are in the file by now, the original and the update. The rewrite folds them
    // into one, and the document's path follows to the new target.
    ASSERT_TRUE(folionix::testing::save_to(engine, id, dir / "whole.pdf", /*rewrite=*/true));
    auto whole = open_pdf_bytes_named("whole.pdf", read_file(dir / "whole.pdf"), std::nullopt);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->revisions->size(), 1u);
    EXPECT_EQ(engine.find(id)->path, (dir / "whole.pdf").string());
}

TEST_F(Saving, RewriteGivesOneRevisionAndRefusesSignedDocuments) {
    const std::uint64_t id = open("structure/minimal.pdf");
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark", set_mark(3)));
    auto bytes = engine.save_rewritten(id);
    ASSERT_TRUE(bytes) << bytes.error().to_string();
    auto reopened = open_pdf_bytes_named("x", *bytes, std::nullopt);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(mark_of(*reopened), 3);
    EXPECT_EQ(reopened->revisions->size(), 1u);

    // The record is put straight into the session's list and the file holds no real signature. The
    // refusal therefore comes from this record alone.
    engine.find(id)->signatures.push_back(SignatureRecord{.full_name = "Signature1", .is_signed = true});
    EXPECT_EQ(engine.save_rewritten(id).error(), Error::signed_rewrite());
    EXPECT_TRUE(engine.write_document(id)) << "an update keeps signatures intact";
}

TEST_F(Saving, EncryptedDocumentStaysEncrypted) {
    const std::uint64_t id = open("encrypted/R6-user-view-owner-master.pdf", "view");
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark", set_mark(5)));
    const auto target = dir / "enc.pdf";
    ASSERT_TRUE(folionix::testing::save_to(engine, id, target));
    // The session keeps its 30 pages after the encrypted save.
    EXPECT_EQ(engine.find(id)->page_count(), 30u);

    const cos::SharedBuffer saved = read_file(target);
    // The same saved bytes are opened twice. Without a password they must be refused, which shows
    // the update didn't drop the encryption; with the password used at first they open and hold
    // the mark.
    auto without = open_pdf_bytes_named("enc.pdf", saved, std::nullopt);
    ASSERT_FALSE(without);
    EXPECT_EQ(without.error().to_string(), "couldn't use enc.pdf: the document is protected by a password");
    auto with = open_pdf_bytes_named("enc.pdf", saved, "view");
    ASSERT_TRUE(with);
    EXPECT_EQ(mark_of(*with), 5);
}

TEST_F(Saving, FailedWriteLeavesTheDocumentModified) {
    const std::uint64_t id = open("structure/minimal.pdf");
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark", set_mark(4)));
    // This has to be a copy. A reference would show the state after the failed save on both sides
    // of every comparison below. The copied `file_bytes` pointer still names the same buffer, so
    // its check compares identity.
    const OpenDocument before = *engine.find(id);

    // A read-only target refuses the atomic writer.
    const auto read_only = dir / "read-only.pdf";
    { std::ofstream(read_only) << "old"; }
    // The rights change only after the stream has written and closed the file. Setting owner read
    // alone replaces all other rights, write included.
    std::filesystem::permissions(read_only, std::filesystem::perms::owner_read);
    auto refused = folionix::testing::save_to(engine, id, read_only);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().to_string(), "the file is read-only; save a copy with Save As");

    const OpenDocument& after = *engine.find(id);
    EXPECT_TRUE(after.modified);
    // A failed save neither counts as a change nor uses up the undo step, and the path still names
    // the old file.
    EXPECT_EQ(after.change_counter, before.change_counter);
    EXPECT_EQ(after.path, before.path);
    EXPECT_EQ(after.file_bytes, before.file_bytes);
    EXPECT_EQ(after.undo.size(), 1u);
    EXPECT_EQ(mark_of(engine, id), 4);
    ASSERT_TRUE(folionix::testing::save_to(engine, id, dir / "later.pdf"))
        << "a later save still has everything";
}

TEST_F(Saving, AutosaveOffersEachChangeOnce) {
    const std::uint64_t a = open("structure/minimal.pdf");
    const std::uint64_t b = open("encrypted/R3-user-view-owner-master.pdf", "view");
    EXPECT_TRUE(engine.autosave_candidates().empty()) << "nothing unsaved yet";

    ASSERT_TRUE(folionix::testing::commit(engine, a, "Mark", set_mark(1)));
    ASSERT_TRUE(folionix::testing::commit(engine, b, "Mark", set_mark(1)));
    // Asking for candidates also marks them as offered, so each call below changes what the next
    // one returns. The checks by index expect `a` before `b`, the order in which they were opened
    // and changed.
    auto first = engine.autosave_candidates();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].id, a);
    EXPECT_FALSE(first[0].encrypted);
    EXPECT_EQ(first[1].id, b);
    EXPECT_TRUE(first[1].encrypted);
    auto bytes = open_pdf_bytes_named("x", first[0].bytes, std::nullopt);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(mark_of(*bytes), 1) << "the bytes hold the current state";

    EXPECT_TRUE(engine.autosave_candidates().empty()) << "unchanged since the snapshot";
    ASSERT_TRUE(folionix::testing::commit(engine, a, "Mark", set_mark(2)));
    auto second = engine.autosave_candidates();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].id, a);

    // `a` was handed out just above and has not changed since. Reporting the failure is what
    // brings it back.
    engine.autosave_failed(a);
    EXPECT_EQ(engine.autosave_candidates().size(), 1u) << "a failed snapshot is offered again";

    ASSERT_TRUE(engine.adopt_saved(a, engine.write_document(a).value(), std::nullopt));
    // Commit and undo bring the mark of `b` back to 1, the value it had when last offered. It is
    // offered again all the same, so what counts is that a change happened, not that the content
    // differs.
    ASSERT_TRUE(folionix::testing::commit(engine, b, "Mark", set_mark(3)));
    ASSERT_TRUE(engine.undo(b));
    auto third = engine.autosave_candidates();
    ASSERT_EQ(third.size(), 1u) << "saved documents are left out; undo is a change";
    EXPECT_EQ(third[0].id, b);
}

TEST_F(Saving, AdoptedSignedBytesBecomeTheDocument) {
    const std::uint64_t id = open("structure/minimal.pdf");
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark", set_mark(1)));
    // An ordinary update serves as the signed bytes, because the test looks at what adoption does
    // to the session and not at a signature.
    const cos::SharedBuffer signed_bytes = engine.write_document(id).value();
    ASSERT_TRUE(engine.adopt_signed_file(id, signed_bytes, (dir / "signed.pdf").string()));
    const OpenDocument& doc = *engine.find(id);
    // The commit above left a step to undo. Adoption clears the history in both directions, so no
    // undo can lead back to the state before signing.
    EXPECT_TRUE(doc.undo.empty());
    EXPECT_TRUE(doc.redo.empty());
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(doc.name, "signed.pdf");
    EXPECT_EQ(doc.file_bytes, signed_bytes);
    EXPECT_EQ(engine.adopt_signed_file(999, signed_bytes, "x").error(), Error::no_such_document());
}

TEST_F(Saving, SnapshotKeepsTheStateItWasTakenIn) {
    const std::uint64_t id = open("structure/minimal.pdf");
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark", set_mark(1)));
    const render::ReadingColors colors{{255, 255, 255}, {0, 0, 0}, true, false};
    engine.set_reading_colors(id, colors);
    // Taken between two states: the mark changes to 2 and the colours are cleared afterwards. A
    // snapshot that followed the live document would show either change.
    const DocumentSnapshot snap = engine.find(id)->snapshot();
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark", set_mark(2)));
    engine.set_reading_colors(id, std::nullopt);
    // Drawn away from the document, the snapshot shows it as it was shown.
    EXPECT_EQ(snap.render_settings.reading_colors, colors);
    EXPECT_EQ(snap.page_count, 1u);
    ASSERT_TRUE(snap.document);
    EXPECT_EQ(mark_of(*snap.document), 1);
    // The snapshot holds the state twice, as a parsed document and as bytes. Both must stay at
    // mark 1.
    auto reread = open_pdf_bytes_named("x", snap.bytes, std::nullopt);
    ASSERT_TRUE(reread);
    EXPECT_EQ(mark_of(*reread), 1);
}

}  // namespace
}  // namespace folionix::engine
