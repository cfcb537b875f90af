// Saving an open document: what is written when, the read-back check before storing, adopting
// stored bytes, and the signing time.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "engine/commands/edit_op.hpp"
#include "engine/document/security_settings.hpp"
#include "engine/session/detached_save.hpp"
#include "engine_mupdf/readable_check.hpp"
#include "session_fixtures.hpp"
#include "support/corpus.hpp"
#include "support/document_fixtures.hpp"
#include "../support/session_commit.hpp"

namespace folionix::engine {
namespace {

using testing::fixed_clock_engine;
using testing::kCorpus;
using testing::mark_of;
using testing::read_file;
using testing::set_mark;

// The whole must be strictly longer, so two equal buffers give false: an update has to add
// something. The size test also has to come first, since std::equal gets no end for the second
// range and would read past a shorter one. Both buffers must be non-null.
bool starts_with(const cos::SharedBuffer& whole, const cos::SharedBuffer& prefix) {
    return whole->size() > prefix->size() &&
           std::equal(prefix->bytes().begin(), prefix->bytes().end(), whole->bytes().begin());
}

// Gives nothing when a link in the chain is absent: no Info in the trailer, Info not a dictionary,
// no such key, or a value that is no string. Both Info and the value may be references, so each is
// resolved. The bytes come back undecoded, which suits plain ASCII values such as dates.
std::optional<std::string> info_string(const cos::Document& doc, const char* key) {
    const cos::Object* info = doc.trailer.get("Info");
    const auto dict = info ? doc.resolve_dict(*info) : std::nullopt;
    // This points into the dictionary held by dict, which therefore has to live until the value is
    // resolved.
    const cos::Object* value = dict ? dict->get(key) : nullptr;
    const auto resolved = value ? doc.resolve(*value) : nullptr;
    if (!resolved || !resolved->as_string())
        return std::nullopt;
    const auto& bytes = resolved->as_string()->bytes;
    return std::string(bytes.begin(), bytes.end());
}

// Gives each test its own engine with a fixed clock and the read-back check installed, so that
// dates written into files are the same on every run and a saved file can be opened again before
// it is adopted.
class SaveSupport : public ::testing::Test {
  protected:
    // A skip here keeps the test body from running at all, so the tests can read corpus files
    // without asking again.
    void SetUp() override {
        if (!testing::have_corpus())
            GTEST_SKIP() << "shared corpus not found";
        engine.readable_check = engine_mupdf::readable_check();
    }
    // The path within the corpus also serves as the document's name, which is why a test below
    // expects the name to be structure/minimal.pdf.
    std::uint64_t open(const std::string& file, std::optional<std::string> password = {}) {
        return open_bytes(file, read_file(kCorpus / file), password);
    }
    std::uint64_t open_bytes(const std::string& name, cos::SharedBuffer bytes,
                             std::optional<std::string> password = {}) {
        auto opened = engine.open_bytes(name, password, std::move(bytes));
        // The message is evaluated only when the check fails, so error() is not called on a result
        // that holds a value. A failed open is reported here and gives id 0, so the caller goes on
        // with an id that was never returned by an open.
        EXPECT_TRUE(opened) << opened.error().to_string();
        return opened.value_or(0);
    }
    // write_document, the check, and adoption under `name`, as the interface's save runs them.
    cos::SharedBuffer save(std::uint64_t id, const std::string& name) {
        // Only a failed write ends the save early. A failed check or adoption is reported, and the
        // bytes are still returned so the test can look at them.
        auto bytes = engine.write_document(id);
        EXPECT_TRUE(bytes) << bytes.error().to_string();
        if (!bytes)
            return nullptr;
        auto checked = engine.reopen_saved(id, *bytes);
        EXPECT_TRUE(checked) << checked.error().to_string();
        auto adopted = engine.adopt_saved(id, *bytes, "/tmp/saved/" + name);
        EXPECT_TRUE(adopted) << adopted.error().to_string();
        // This is the very buffer handed to adopt_saved, so tests can compare pointers later to
        // see whether the engine kept it.
        return *bytes;
    }

    Engine engine = fixed_clock_engine();
};

TEST_F(SaveSupport, UnchangedDocumentsAreStoredAsTheyAre) {
    const cos::SharedBuffer original = read_file(kCorpus / "structure/minimal.pdf");
    const std::uint64_t id = open_bytes("minimal.pdf", original);
    const cos::SharedBuffer saved = save(id, "copy.pdf");
    ASSERT_TRUE(saved);
    // The contents are compared here; the line after next compares pointers, which is stricter: a
    // second write must hand back the adopted buffer itself rather than build an equal one.
    EXPECT_TRUE(std::ranges::equal(saved->bytes(), original->bytes()));
    EXPECT_EQ(engine.find(id)->name, "copy.pdf");
    EXPECT_EQ(engine.write_document(id).value(), saved) << "still nothing to write";

    // A signed file keeps its bytes as well: rewriting would break the signatures.
    const std::uint64_t signed_id = open("signatures/qpdf-digitally-signed.pdf");
    // Without this the comparison below would prove nothing about signatures, as an unsigned file
    // with no changes is kept too.
    ASSERT_TRUE(engine.find(signed_id)->has_signed_signatures());
    EXPECT_EQ(engine.write_document(signed_id).value(), engine.find(signed_id)->file_bytes);
}

TEST_F(SaveSupport, RepairedFilesAreWrittenAnew) {
    const cos::SharedBuffer damaged = read_file(kCorpus / "damaged/bad2-no-startxref.pdf");
    const std::uint64_t id = open_bytes("bad2.pdf", damaged);
    // An empty revision list is how a document whose index had to be rebuilt is recognised; the
    // same list must be filled once the repaired file is adopted.
    ASSERT_TRUE(engine.find(id)->document->revisions->empty()) << "the index was rebuilt";
    const cos::SharedBuffer saved = save(id, "repaired.pdf");
    ASSERT_TRUE(saved);
    EXPECT_FALSE(std::ranges::equal(saved->bytes(), damaged->bytes()));
    EXPECT_FALSE(engine.find(id)->document->revisions->empty()) << "the stored file is intact";
    EXPECT_EQ(engine.write_document(id).value(), saved);
}

TEST_F(SaveSupport, EditSaveUndoSaveAppendsAnUpdateThatRestores) {
    const cos::SharedBuffer original = read_file(kCorpus / "structure/minimal.pdf");
    const std::uint64_t id = open_bytes("minimal.pdf", original);
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark", set_mark(7)));
    const cos::SharedBuffer first = save(id, "first.pdf");
    ASSERT_TRUE(first);
    // An edit is appended as an update, so the original bytes must still stand unchanged at the
    // front.
    EXPECT_TRUE(starts_with(first, original));
    const OpenDocument& doc = *engine.find(id);
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(doc.path, "/tmp/saved/first.pdf");
    // The fixed clock reads 1700000000 seconds, which is 22:13:20 UTC on 14 November 2023; with no
    // local offset it is written with a Z.
    EXPECT_EQ(info_string(*doc.document, "ModDate"), "D:20231114221320Z") << "the session's clock";

    // Going back past a save is a change against the stored file: the content matches the first
    // original again, but the file in place is first.pdf.
    ASSERT_TRUE(engine.undo(id));
    EXPECT_TRUE(engine.find(id)->modified);
    const cos::SharedBuffer second = save(id, "second.pdf");
    ASSERT_TRUE(second);
    EXPECT_TRUE(starts_with(second, first)) << "the update extends the stored file";
    auto reread = open_pdf_bytes_named("second.pdf", second, std::nullopt);
    ASSERT_TRUE(reread);
    EXPECT_EQ(mark_of(*reread), std::nullopt) << "the content from before the edit";
    // The original, the edit and the undo make one revision each. Two would mean that the undo had
    // been saved by cutting the update off or replacing it.
    EXPECT_EQ(reread->revisions->size(), 3u);

    // Two adoptions lie between the edit and this call, so it shows that saving keeps the history
    // usable in both directions.
    ASSERT_TRUE(engine.redo(id));
    EXPECT_EQ(mark_of(engine, id), 7);
}

TEST_F(SaveSupport, RemovingSecurityRewritesTheWholeFile) {
    const cos::SharedBuffer original = read_file(kCorpus / "encrypted/R3-40bit.pdf");
    const std::uint64_t id = open_bytes("R3.pdf", original, "623");
    // The change is made straight on the document through a commit, so it is a step in the
    // session's history like any other edit.
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Remove security", [](cos::Document& d) -> Result<void> {
        d.remove_encryption();
        return {};
    }));
    const cos::SharedBuffer saved = save(id, "clear.pdf");
    ASSERT_TRUE(saved);
    // An appended update would keep the old bytes, whose strings and streams are still encrypted,
    // under a trailer that no longer says so. The file therefore has to be written from the start.
    EXPECT_FALSE(starts_with(saved, original));
    EXPECT_TRUE(open_pdf_bytes_named("clear.pdf", saved, std::nullopt)) << "no password needed";
}

TEST_F(SaveSupport, NewPasswordsAreUsedToReadTheStoredFileBack) {
    const std::uint64_t id = open("structure/minimal.pdf");
    SecuritySettings settings;
    settings.open_password = SecretText("user");
    settings.permissions_password = SecretText("owner");
    ASSERT_TRUE(engine.apply_change(id, EditOp{EditOp::ProtectWithPassword{settings}}));
    const OpenDocument& doc = *engine.find(id);
    // Checked before the save: the password has to reach the renderers as soon as the edit is
    // applied, not only once the file is stored.
    ASSERT_TRUE(doc.shared_renderer_password);
    EXPECT_EQ(doc.shared_renderer_password->view(), "user") << "renderers get the new password";

    const cos::SharedBuffer saved = save(id, "locked.pdf");
    ASSERT_TRUE(saved);
    EXPECT_EQ(view_of(engine.find(id)->current_passwords.open), "user");
    // Either password must open the file by itself, while no password must fail; together they
    // show that the file was really encrypted with the new settings.
    for (const char* password : {"user", "owner"}) {
        EXPECT_TRUE(open_pdf_bytes_named("locked.pdf", saved, password)) << password;
    }
    EXPECT_FALSE(open_pdf_bytes_named("locked.pdf", saved, std::nullopt));
    EXPECT_EQ(engine.write_document(id).value(), saved) << "adopted: nothing left to write";
}

TEST_F(SaveSupport, ReadBackFailuresLeaveTheDocumentAsItWas) {
    const std::uint64_t id = open("structure/minimal.pdf");
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark", set_mark(1)));
    // Kept to show that refused bytes do not even count as a change.
    const std::uint64_t counter = engine.find(id)->change_counter;

    struct Case {
        cos::SharedBuffer bytes;
        std::string message;
    };
    // The first buffer is no PDF at all, and its empty message means that only the kind of error
    // is checked. The second is a sound PDF but the wrong one: the open document has 1 page and
    // this has 117, so being readable is not enough to pass.
    const std::vector<Case> cases = {
        {cos::make_buffer(cos::Bytes{'n', 'o', 'p', 'e'}), ""},
        {read_file(kCorpus / "big/geotopo-117-pages.pdf"),
         "the edited document could not be reopened: the file is not a readable PDF: the edit "
         "changed the page count from 1 to 117"},
    };
    for (const Case& c : cases) {
        auto checked = engine.reopen_saved(id, c.bytes);
        ASSERT_FALSE(checked);
        EXPECT_EQ(checked.error().kind(), Error::Kind::ReopenFailed);
        if (!c.message.empty()) {
            EXPECT_EQ(checked.error().to_string(), c.message);
        }
    }
    // Adoption is called without the check before it, to show that it refuses unreadable bytes on
    // its own account.
    auto adopted = engine.adopt_saved(id, cases[0].bytes, "/tmp/x.pdf");
    ASSERT_FALSE(adopted);
    EXPECT_EQ(adopted.error().kind(), Error::Kind::ReopenFailed);
    // After two refused checks and one refused adoption the edit is still unsaved, and the name is
    // still the one given at opening, not x.pdf.
    const OpenDocument& doc = *engine.find(id);
    EXPECT_TRUE(doc.modified);
    EXPECT_EQ(doc.change_counter, counter);
    EXPECT_EQ(doc.name, "structure/minimal.pdf");

    // The bytes passed here are good and would pass with a check installed, so the refusal comes
    // from the missing check alone.
    engine.readable_check = nullptr;
    EXPECT_FALSE(engine.reopen_saved(id, engine.write_document(id).value()))
        << "unchecked bytes are never reported as checked";
    EXPECT_EQ(engine.write_document(999).error(), Error::no_such_document());
    EXPECT_EQ(engine.adopt_saved(999, cases[0].bytes, "/tmp/y.pdf").error(),
              Error::no_such_document());
}

TEST_F(SaveSupport, AdoptionWithoutHistoryAndOfAnUnparsedDocument) {
    const std::uint64_t id = open("structure/minimal.pdf");
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark", set_mark(3)));
    const cos::SharedBuffer bytes = engine.write_document(id).value();
    // The undo steps go, but the edited content stays: the history is empty while the mark still
    // reads 3.
    ASSERT_TRUE(engine.adopt_saved_without_history(id, bytes, "/tmp/signed.pdf"));
    EXPECT_TRUE(engine.find(id)->undo.empty());
    EXPECT_EQ(mark_of(engine, id), 3);

    // A document that is shown but has no parsed form: bytes, a name and the reason it cannot be
    // edited. The single byte x could not pass as a PDF, so the calls below succeed only if such a
    // document is spared the parsing.
    OpenDocument shown_only;
    shown_only.name = "broken.pdf";
    shown_only.file_bytes = cos::make_buffer(cos::Bytes{'x'});
    shown_only.not_editable_reason = "it could not be parsed";
    shown_only.modified = true;
    const std::uint64_t broken = engine.add(std::move(shown_only));
    // Although the document is marked as modified, there is nothing to write it from, so the
    // stored buffer itself comes back.
    EXPECT_EQ(engine.write_document(broken).value(), engine.find(broken)->file_bytes);
    EXPECT_TRUE(engine.reopen_saved(broken, engine.find(broken)->file_bytes));
    ASSERT_TRUE(engine.adopt_saved(broken, cos::make_buffer(cos::Bytes{'y'}), "/tmp/dir/kept.pdf"));
    const OpenDocument& after = *engine.find(broken);
    // The name is taken from the last part of the path, without the directory.
    EXPECT_EQ(after.name, "kept.pdf");
    EXPECT_EQ(after.path, "/tmp/dir/kept.pdf");
    EXPECT_FALSE(after.modified);
    EXPECT_EQ(after.change_counter, 1u);
}

// Over the corpus: an unchanged file is stored byte for byte unless its index or its page tree
// had to be rebuilt or its XFA form laid out (and it carries no signature); what is written anew reads back with the same
// pages.
TEST_F(SaveSupport, UnchangedCorpusFilesAreStoredAsReadOrRepairedWhole) {
    std::size_t kept = 0, rewritten = 0;
    for (const auto& row : folionix::testing::corpus_manifest()) {
        // Rows expected to fail are passed over, since there is nothing to save without an open
        // document.
        if (!row.expected.starts_with("opens"))
            continue;
        std::optional<std::string> password;
        // A dash stands for no password. A row whose password field yields no user password is
        // skipped, because the file could not be opened as the manifest means it.
        if (row.password != "-") {
            password = folionix::testing::manifest_user_password(row.password);
            if (!password)
                continue;
        }
        auto opened = engine.open_bytes(row.file, password, read_file(kCorpus / row.file));
        if (!opened)
            continue;  // refusing a file is the opening tests' concern
        // A reference into the engine, valid only until the close at the end of this round.
        const OpenDocument& doc = *engine.find(*opened);
        auto bytes = engine.write_document(*opened);
        ASSERT_TRUE(bytes) << row.file << ": " << bytes.error().to_string();
        // A page tree rebuilt while opening is a change the file must take.
        const bool tree_rebuilt = std::any_of(
            doc.repair_notes().begin(), doc.repair_notes().end(),
            [](const std::string& note) { return note.starts_with("the page tree listed no pages"); });
        // So is a dynamic XFA form laid out while opening.
        const bool changed_on_open = doc.saved_state != doc.state;
        // Signed files count as intact even when their index was rebuilt, because a rewrite would
        // break the signature. A rebuilt page tree or a state changed while opening outweighs
        // both, as the file on disk lacks that content.
        const bool intact = (!doc.document->revisions->empty() || doc.has_signed_signatures()) &&
                            !tree_rebuilt && !changed_on_open;
        // Pointers are compared, and in both directions: an intact file must come back as the same
        // buffer, and one that is not intact must come back as a different one.
        EXPECT_EQ(*bytes == doc.file_bytes, intact) << row.file;
        if (intact) {
            ++kept;
        } else {
            ++rewritten;
            auto checked = engine.reopen_saved(*opened, *bytes);
            EXPECT_TRUE(checked) << row.file << ": " << checked.error().to_string();
        }
        // Closing each file keeps at most one corpus document open at a time.
        engine.close(*opened);
    }
    // The lower bounds keep the test from passing when nearly every row was skipped or when one of
    // the two branches was hardly reached.
    EXPECT_GT(kept, 200u);
    EXPECT_GT(rewritten, 5u);
}

// The read-back opens the stored bytes with the passwords the save gives them, as whoever
// opens the file must: bytes those passwords do not open are refused, even while the session's
// own keys still would read them.
TEST(SaveReadBack, TheStoredFileMustOpenWithItsPasswords) {
    Engine engine;
    engine.readable_check = engine_mupdf::readable_check();
    testing::FixtureSpec spec;
    spec.algorithm = crypt::Algorithm::Aes128;
    const auto id = engine.open_bytes("locked.pdf", "user", testing::build_fixture(spec));
    ASSERT_TRUE(id);
    // Turning page 0 gives the save something to write, so the check runs on new bytes and not on
    // the buffer that was opened.
    ASSERT_TRUE(engine.apply_change(*id, EditOp{EditOp::RotatePages{{0}, 90}}));
    const auto bytes = engine.write_document(*id);
    ASSERT_TRUE(bytes);
    // The same bytes pass first with the right password, so the refusal below can only come from
    // the password that is swapped in between.
    EXPECT_TRUE(engine.reopen_saved(*id, *bytes));
    engine.find(*id)->save_passwords = PasswordPair{SecretText("not it"), std::nullopt};
    const auto refused = engine.reopen_saved(*id, *bytes);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), Error::Kind::ReopenFailed);
}

TEST(SigningTime, CarriesTheLocalOffset) {
    // An empty offset means that the clock is given no offset function at all, which differs from
    // one that returns 0 even though both print Z.
    struct Case {
        std::optional<std::int64_t> offset;
        const char* text;
    };
    // The moment is 22:13:20 UTC. An offset of minus 5 hours 30 minutes gives 16:43:20 and the
    // suffix -05'30'; 3600 seconds gives 23:13:20 and +01'00'. The local time and the offset have
    // to agree, or the text would name another moment.
    const Case cases[] = {
        {-(5 * 3600 + 30 * 60), "D:20231114164320-05'30'"},
        {3600, "D:20231114231320+01'00'"},
        {0, "D:20231114221320Z"},
        {std::nullopt, "D:20231114221320Z"},  // an injected clock alone is UTC
    };
    for (const Case& c : cases) {
        Engine engine;
        engine.clock.now = [] { return std::int64_t{1'700'000'000}; };
        if (c.offset)
            engine.clock.utc_offset = [o = *c.offset] { return o; };
        EXPECT_EQ(engine.signing_time(), c.text);
    }
}

// A save made on a worker from the detached copy writes what the session itself would, both as
// an update and anew, while the session goes on changing other documents.
TEST_F(SaveSupport, ADetachedSaveOnAWorkerMakesTheSessionsOwnBytes) {
    // Both ways of writing are run, each on a freshly opened document, since the first round ends
    // with its document saved and adopted.
    for (const bool rewrite : {false, true}) {
        SCOPED_TRACE(rewrite ? "rewritten" : "as an update");
        const std::uint64_t id = open("structure/minimal.pdf");
        ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark", set_mark(7)));
        ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark", set_mark(8)));
        // The session's own bytes are made before the save begins and serve as the model. They can
        // match the worker's exactly because the fixed clock writes the same date in both.
        auto own = rewrite ? engine.save_rewritten(id) : engine.write_document(id);
        ASSERT_TRUE(own) << own.error().to_string();

        auto save = begin_save(engine, id);
        ASSERT_TRUE(save) << save.error().to_string();
        // Starts as an error, so a worker that made nothing cannot look successful. The check
        // result starts as success, which is harmless because made is asserted first.
        Result<cos::SharedBuffer> made = std::unexpected(Error::cancelled());
        Result<void> checked;
        // The worker writes to made and checked by reference. Neither may be read before the join,
        // which also makes the writes visible to this thread.
        std::thread worker([&] {
            made = save->make_bytes(rewrite);
            if (made) checked = save->check_bytes(*made);
        });
        const std::uint64_t other = open("structure/minimal.pdf");
        // This must not be an ASSERT: returning early would destroy a thread that has not been
        // joined, and that ends the whole program.
        EXPECT_TRUE(folionix::testing::commit(engine, other, "Mark", set_mark(1)));
        worker.join();
        ASSERT_TRUE(made) << made.error().to_string();
        EXPECT_TRUE(checked) << checked.error().to_string();
        // The two buffers are separate objects, so their contents are compared; after end_save the
        // session must hold the worker's buffer itself.
        EXPECT_TRUE(std::ranges::equal((*made)->bytes(), (*own)->bytes()));
        // Two commits were made and both steps are still there, as the save works on a detached
        // copy and takes no history from the session.
        EXPECT_EQ(engine.find(id)->undo.size(), 2u) << "the history stays with the session";

        ASSERT_TRUE(end_save(engine, *save, *made, "/tmp/saved/worker.pdf"));
        const OpenDocument* doc = engine.find(id);
        EXPECT_FALSE(doc->modified);
        EXPECT_EQ(doc->file_bytes, *made);
        EXPECT_EQ(doc->name, "worker.pdf");
        EXPECT_EQ(mark_of(engine, id), 8);
    }
}

// While a save runs, every way of changing the document is refused and changes nothing; a save
// that stored nothing leaves the document as modified as it was, and changeable again.
TEST_F(SaveSupport, ChangesWaitUntilTheSaveEnds) {
    const std::uint64_t id = open("structure/minimal.pdf");
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark", set_mark(1)));
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Mark", set_mark(2)));
    // Two commits and one undo leave the mark at 1 with a step on either side, so both undo and
    // redo would have something to do if they were not refused.
    ASSERT_TRUE(engine.undo(id));
    auto save = begin_save(engine, id);
    ASSERT_TRUE(save);
    EXPECT_FALSE(begin_save(engine, id)) << "one save of a document at a time";
    // The state number and the mark are compared after each attempt, so a change that is refused
    // but still partly made would be noticed.
    const std::uint64_t state = engine.find(id)->state;
    const std::string refused = Error::being_saved().to_string();
    // The error's text, empty when the change went through.
    const auto refusal = [](const auto& result) {
        return result ? std::string() : result.error().to_string();
    };
    // Each entry is called only in the loop below, while the save is under way. The signed file is
    // a single byte that is no PDF, so its answer must speak of the save and not of unreadable
    // bytes.
    const std::vector<std::pair<const char*, std::function<std::string()>>> changes = {
        {"commit", [&] { return refusal(folionix::testing::commit(engine, id, "Mark", set_mark(3))); }},
        {"edit", [&] { return refusal(engine.apply_change(id, EditOp{EditOp::RemoveSecurity{}})); }},
        {"undo", [&] { return refusal(engine.undo(id)); }},
        {"redo", [&] { return refusal(engine.redo(id)); }},
        {"revert", [&] { return refusal(engine.revert_to_saved(id)); }},
        {"reload", [&] {
             return refusal(engine.reload(id, read_file(kCorpus / "structure/minimal.pdf")));
         }},
        {"signed file", [&] {
             return refusal(engine.adopt_signed_file(
                 id, cos::make_buffer(cos::Bytes{'x'}),
                 "/tmp/saved/signed.pdf"));
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const std::string answer = change();
        // The refusal is searched for within the answer, not compared whole, so an operation may
        // put its own words around it.
        EXPECT_NE(answer.find(refused), std::string::npos) << answer;
        EXPECT_EQ(engine.find(id)->state, state);
        EXPECT_EQ(mark_of(engine, id), 1);
    }
    // No bytes and no path say that nothing was stored: the save ends, and the document must not
    // be marked as saved.
    ASSERT_TRUE(end_save(engine, *save, std::nullopt, std::nullopt));
    EXPECT_TRUE(engine.find(id)->modified);
    // The redo step from before the save is still there, so the refused commit and edit did not
    // clear it; the mark goes back to 2.
    EXPECT_TRUE(engine.redo(id)) << "changeable again";
    EXPECT_EQ(mark_of(engine, id), 2);

    // A state that changed anyway is not taken for the stored one.
    auto second = begin_save(engine, id);
    ASSERT_TRUE(second);
    auto made = second->make_bytes(false);
    ASSERT_TRUE(made);
    // The state is set directly, since the ordinary ways of changing it are refused during a save.
    // It no longer matches the one the save began with.
    engine.find(id)->state = next_state_serial();
    // Taking the bytes now would mark content as stored that the file does not hold, so ending the
    // save fails and the document keeps its old bytes and stays modified.
    EXPECT_FALSE(end_save(engine, *second, *made, "/tmp/saved/changed.pdf"));
    EXPECT_TRUE(engine.find(id)->modified);
    EXPECT_NE(engine.find(id)->file_bytes, *made);
    // Even a save that ended in failure has to release the document, or it could never be changed
    // again.
    EXPECT_TRUE(folionix::testing::commit(engine, id, "Mark", set_mark(4)));
}

}  // namespace
}  // namespace folionix::engine
