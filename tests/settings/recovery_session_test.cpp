// Crash recovery across processes: instances that autosave and are killed or keep running, and
// the next start that offers, recovers and discards what they left.
#include "settings/recovery_session.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/atomic_writer.hpp"
#include "support/command_output.hpp"
#include "support/pdf_text.hpp"
#include "platform/save_journal.hpp"
#include "settings/instance_lock.hpp"
#include "settings/title_change.hpp"
#include "../support/session_commit.hpp"

extern char** environ;

using namespace folionix;
using namespace folionix::settings::recovery;
using settings::testing::set_title;
namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = "../shared/corpus";

}  // namespace

class RecoveryAcrossRuns : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(kCorpus / "MANIFEST.tsv"))
            GTEST_SKIP() << "the corpus is not beside the repository";
        root_ = fs::temp_directory_path() /
                ("folionix-recovery-runs-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        if (const char* old = std::getenv("XDG_STATE_HOME"))
            old_state_ = old;
        ::setenv("XDG_STATE_HOME", root_.c_str(), 1);
    }
    void TearDown() override {
        for (pid_t child : children_)
            end(child);
        if (old_state_) {
            ::setenv("XDG_STATE_HOME", old_state_->c_str(), 1);
        } else {
            ::unsetenv("XDG_STATE_HOME");
        }
        if (!root_.empty())
            fs::remove_all(root_);
    }

    // Starts another instance that autosaves `file` with a new title and keeps running.
    pid_t autosaving_instance(const fs::path& file, const std::string& password,
                              const std::string& title) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ready[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, ready[0]);
        const std::string path = fs::absolute(file).string();
        char* argv[] = {const_cast<char*>(RECOVERY_CHILD), const_cast<char*>(path.c_str()),
                        const_cast<char*>(password.c_str()), const_cast<char*>(title.c_str()),
                        nullptr};
        pid_t child = -1;
        EXPECT_EQ(::posix_spawn(&child, RECOVERY_CHILD, &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(ready[1]);
        char c = 0;
        EXPECT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        EXPECT_EQ(c, '1') << "the instance did not autosave " << path;
        children_.push_back(child);
        return child;
    }

    // Ends an instance the abrupt way: no cleanup of its lock or snapshots.
    void end(pid_t& child) {
        if (child <= 0)
            return;
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        child = -1;
    }

    std::size_t snapshot_files() const {
        std::size_t n = 0;
        for (const auto& entry : fs::directory_iterator(*recovery_dir())) {
            n += entry.path().extension() == ".pdf";
        }
        return n;
    }

    fs::path root_;
    std::optional<std::string> old_state_;
    std::vector<pid_t> children_;
};

namespace {

RecoverySession session_here() {
    return RecoverySession{RecoveryStore(*recovery_dir()), {}, {}};
}

std::optional<std::string> title_of(const cos::SharedBuffer& bytes,
                                    std::optional<std::string_view> password) {
    auto opened = engine::Engine::open(engine::Engine().open_options(), "x.pdf", std::nullopt,
                                       bytes, password);
    return opened ? opened->title : std::nullopt;
}

}  // namespace

// A killed instance's changed document comes back, changed and unsaved, under its own name and
// path; a second instance that still runs keeps its snapshot to itself until it too is killed,
// and its protected document stays encrypted in the folder.
TEST_F(RecoveryAcrossRuns, KilledInstancesAreOfferedAndRecoveredLiveOnesLeftAlone) {
    const fs::path plain = fs::absolute(kCorpus / "structure/minimal.pdf");
    const fs::path locked = fs::absolute(kCorpus / "encrypted/R3-user-view-owner-master.pdf");
    children_.reserve(2);
    autosaving_instance(plain, "-", "Changed before the crash");
    autosaving_instance(locked, "view", "Protected change");
    end(children_[0]);

    RecoverySession next = session_here();
    ASSERT_TRUE(start_recovery(next));
    ASSERT_EQ(next.offered.size(), 1u) << "the running instance's snapshot is not offered";
    const RecoveryMeta entry = next.offered[0];
    EXPECT_EQ(entry.name, "minimal.pdf");
    EXPECT_EQ(entry.path, plain.string());
    EXPECT_FALSE(entry.encrypted);
    ASSERT_TRUE(entry.instance);
    EXPECT_FALSE(fs::exists(*recovery_dir() / *entry.instance)) << "the stale lock is deleted";
    EXPECT_EQ(snapshot_files(), 2u) << "the running instance's files stay";

    engine::Engine engine;
    const auto outcomes = recover_entries(next, engine, {entry.key, "no-such-key"});
    ASSERT_EQ(outcomes.size(), 1u);
    ASSERT_TRUE(outcomes[0].document) << outcomes[0].error;
    const std::uint64_t id = *outcomes[0].document;
    const engine::OpenDocument* doc = engine.find(id);
    EXPECT_TRUE(doc->modified);
    EXPECT_EQ(doc->name, "minimal.pdf");
    EXPECT_EQ(doc->path, plain.string());
    EXPECT_EQ(doc->title, "Changed before the crash");
    EXPECT_TRUE(next.offered.empty()) << "a recovered entry is not offered twice";

    // The next change replaces the recovered snapshot instead of adding one; undoing it leaves
    // the document unsaved, since the recovered changes never were saved.
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Title", set_title("Changed again")));
    EXPECT_EQ(autosave_session(next, engine, 5000, ::getpid()), 0u);
    EXPECT_EQ(snapshot_files(), 2u);
    EXPECT_EQ(title_of(cos::make_buffer(*read_snapshot(*recovery_dir(), entry.key)), std::nullopt),
              "Changed again");
    ASSERT_TRUE(engine.undo(id));
    EXPECT_TRUE(engine.find(id)->modified);

    end(children_[1]);
    RecoverySession third = session_here();
    ASSERT_TRUE(start_recovery(third));
    ASSERT_EQ(third.offered.size(), 1u) << "the snapshot this process holds stays its own";
    const RecoveryMeta protected_entry = third.offered[0];
    EXPECT_EQ(protected_entry.name, "R3-user-view-owner-master.pdf");
    EXPECT_TRUE(protected_entry.encrypted);
    auto on_disk = cos::make_buffer(*read_snapshot(*recovery_dir(), protected_entry.key));
    auto without =
        engine::Engine::open(engine.open_options(), "x.pdf", std::nullopt, on_disk, std::nullopt);
    ASSERT_FALSE(without);
    EXPECT_EQ(without.error().kind(), engine::OpenError::Kind::PasswordRequired)
        << "the snapshot stays encrypted on disk";

    const auto waiting = recover_entries(third, engine, {protected_entry.key});
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_FALSE(waiting[0].document);
    ASSERT_TRUE(waiting[0].needs_password);
    EXPECT_EQ(title_of(waiting[0].needs_password, "view"), "Protected change");
    EXPECT_TRUE(third.offered.empty());
}

TEST_F(RecoveryAcrossRuns, DiscardingDeletesSnapshotsAndForgetsKeys) {
    autosaving_instance(kCorpus / "structure/minimal.pdf", "-", "One");
    autosaving_instance(kCorpus / "structure/minimal.pdf", "-", "Two");
    end(children_[0]);
    end(children_[1]);
    RecoverySession next = session_here();
    ASSERT_TRUE(start_recovery(next));
    ASSERT_EQ(next.offered.size(), 2u);
    const std::string gone = next.offered[0].key;
    discard_entries(next, {gone});
    ASSERT_EQ(next.offered.size(), 1u);
    EXPECT_FALSE(fs::exists(*recovery_dir() / (gone + ".pdf")));
    EXPECT_FALSE(fs::exists(*recovery_dir() / (gone + ".json")));

    // A recovered document's snapshot goes once it is discarded (saved, reloaded or closed); a
    // later change starts a snapshot under a new key.
    engine::Engine engine;
    const std::string kept = next.offered[0].key;
    const auto outcomes = recover_entries(next, engine, {kept});
    ASSERT_TRUE(outcomes.at(0).document);
    const std::uint64_t id = *outcomes[0].document;
    discard_snapshot(next, id);
    EXPECT_EQ(snapshot_files(), 0u);
    ASSERT_TRUE(folionix::testing::commit(engine, id, "Title", set_title("Three")));
    EXPECT_EQ(autosave_session(next, engine, 7000, 4242), 0u);
    EXPECT_TRUE(fs::exists(*recovery_dir() / snapshot_key(7000, 4242, id) += ".pdf"));
    clear_all(next);
    EXPECT_EQ(snapshot_files(), 0u);
}

// A changed document whose snapshot could not be written is not tried again until it changes,
// and then under the key of its first try; once written it is left alone until it changes again.
// Typing that failed to write waits for the typing to change in the same way.
TEST_F(RecoveryAcrossRuns, AFailedSnapshotIsTriedAgainOnlyAfterTheDocumentChanges) {
    std::ifstream in(kCorpus / "structure/minimal.pdf", std::ios::binary);
    std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    engine::Engine engine;
    const auto id = engine.open_bytes("minimal.pdf", std::nullopt, cos::make_buffer(std::move(file)));
    ASSERT_TRUE(id);
    ASSERT_TRUE(folionix::testing::commit(engine, *id, "Title", set_title("Changed")));
    const fs::path dir = *recovery_dir();
    fs::create_directories(dir.parent_path());
    std::ofstream(dir) << "a plain file where the folder goes";
    RecoverySession session = session_here();
    EXPECT_EQ(autosave_session(session, engine, 1000, 4242), 1u);

    EXPECT_EQ(autosave_session(session, engine, 1030, 4242), 0u) << "unchanged: not tried";

    fs::remove(dir);
    EXPECT_EQ(autosave_session(session, engine, 1060, 4242), 0u);
    EXPECT_TRUE(session.store.list_snapshots().empty()) << "unchanged since the failed try";
    ASSERT_TRUE(folionix::testing::commit(engine, *id, "Title", set_title("Changed again")));
    EXPECT_EQ(autosave_session(session, engine, 1120, 4242), 0u);
    auto listed = session.store.list_snapshots();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].key, snapshot_key(1000, 4242, *id)) << "the key of the first try";
    EXPECT_EQ(listed[0].saved_at, 1120u);

    EXPECT_EQ(autosave_session(session, engine, 1180, 4242), 0u);
    EXPECT_EQ(session.store.list_snapshots().at(0).saved_at, 1120u) << "unchanged: not rewritten";

    // The same for typing: a failed write of it waits for the typing to change.
    engine::EditOp::EditParagraph edit;
    edit.text = "Typed";
    fs::remove_all(dir);
    std::ofstream(dir) << "a plain file where the folder goes";
    EXPECT_EQ(autosave_session(session, engine, 1240, 4242, {{*id, edit}}), 1u);
    EXPECT_EQ(autosave_session(session, engine, 1300, 4242, {{*id, edit}}), 0u) << "not tried";
    fs::remove(dir);
    edit.text = "Typed on";
    EXPECT_EQ(autosave_session(session, engine, 1360, 4242, {{*id, edit}}), 0u);
    EXPECT_EQ(session.store.list_snapshots().at(0).saved_at, 1360u);
}

// A pass is begun on the window's thread and written on another: the document saved or closed
// in between (its snapshot discarded) leaves no snapshot behind, whether its file was still to
// be written or already was; no second pass begins while one is being written.
TEST_F(RecoveryAcrossRuns, ASnapshotDiscardedWhileItsPassIsWrittenIsNotLeftBehind) {
    std::ifstream in(kCorpus / "structure/minimal.pdf", std::ios::binary);
    std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    engine::Engine engine;
    const auto id = engine.open_bytes("minimal.pdf", std::nullopt, cos::make_buffer(std::move(file)));
    ASSERT_TRUE(id);
    RecoverySession session = session_here();
    for (const bool written_first : {false, true}) {
        ASSERT_TRUE(folionix::testing::commit(engine, *id, "Title",
                                              set_title(written_first ? "Later" : "Changed")));
        const std::shared_ptr<AutosavePass> pass = begin_autosave(session, engine, 1000, 4242);
        ASSERT_TRUE(pass);
        EXPECT_TRUE(autosave_running(session));
        EXPECT_FALSE(begin_autosave(session, engine, 1060, 4242)) << "a second pass meanwhile";
        if (written_first) {
            // The write done, the discard comes before the window took the pass back.
            write_autosave(*pass);
            ASSERT_EQ(session.store.list_snapshots().size(), 1u);
            discard_snapshot(session, *id);
        } else {
            discard_snapshot(session, *id);
            write_autosave(*pass);
        }
        EXPECT_EQ(end_autosave(session, engine), 0u);
        EXPECT_FALSE(autosave_running(session));
        EXPECT_TRUE(session.store.list_snapshots().empty()) << "written first: " << written_first;
    }
}

// An open paragraph's typing goes into the snapshot, written again only when the typing changes
// and taken out again when it goes; the document itself is never changed by it.
TEST_F(RecoveryAcrossRuns, AnOpenParagraphsTypingIsSnapshottedButNeverCommitted) {
    if (std::system("pdftotext -v >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext is not installed";
    std::ifstream in(kCorpus / "fonts/std14-helvetica-not-embedded.pdf", std::ios::binary);
    std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    engine::Engine engine;
    const auto id = engine.open_bytes("letter.pdf", std::nullopt, cos::make_buffer(std::move(file)));
    ASSERT_TRUE(id);
    const engine::OpenDocument& doc = *engine.find(*id);
    const std::uint64_t opened_state = doc.state;
    RecoverySession session = session_here();
    auto typing = [&](std::string text) {
        engine::EditOp::EditParagraph edit;
        edit.text = std::move(text);
        return OpenParagraphs{{*id, edit}};
    };
    // When the snapshot was written, and the words it reads as (pdftotext); none without one.
    auto snapshot = [&]() -> std::optional<std::pair<std::uint64_t, std::string>> {
        const auto listed = session.store.list_snapshots();
        if (listed.size() != 1)
            return std::nullopt;
        const auto bytes = read_snapshot(*recovery_dir(), listed[0].key);
        if (!bytes)
            return std::nullopt;
        const fs::path copy = root_ / "snapshot.pdf";
        folionix::testing::write_bytes(copy, *bytes);
        return std::pair{listed[0].saved_at,
                         folionix::testing::command_output("pdftotext -q '" + copy.string() + "' -")};
    };
    const auto has = [](const auto& shot, std::string_view words) {
        return shot && shot->second.find(words) != std::string::npos;
    };

    EXPECT_EQ(autosave_session(session, engine, 1000, 4242, typing("Typed before the crash")), 0u);
    auto shot = snapshot();
    ASSERT_TRUE(shot) << "a document whose only unsaved work is typing gets a snapshot";
    EXPECT_TRUE(has(shot, "Typed before the crash")) << shot->second;
    EXPECT_FALSE(doc.modified);
    EXPECT_EQ(doc.state, opened_state);
    EXPECT_TRUE(doc.undo.empty());

    autosave_session(session, engine, 2000, 4242, typing("Typed before the crash"));
    EXPECT_EQ(snapshot()->first, 1000u) << "unchanged typing is not written again";

    autosave_session(session, engine, 3000, 4242, typing("Typed on"));
    shot = snapshot();
    EXPECT_EQ(shot->first, 3000u);
    EXPECT_TRUE(has(shot, "Typed on")) << shot->second;

    autosave_session(session, engine, 4000, 4242);
    EXPECT_EQ(snapshot_files(), 0u) << "the typing was dropped and nothing else is unsaved";

    // A changed document keeps its snapshot when the typing goes, written again without it.
    ASSERT_TRUE(folionix::testing::commit(engine, *id, "Title", set_title("Kept")));
    autosave_session(session, engine, 5000, 4242, typing("Dropped typing"));
    EXPECT_TRUE(has(snapshot(), "Dropped typing"));
    autosave_session(session, engine, 6000, 4242);
    shot = snapshot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->first, 6000u);
    EXPECT_FALSE(has(shot, "Dropped typing")) << shot->second;
    EXPECT_EQ(title_of(cos::make_buffer(*read_snapshot(*recovery_dir(), session.autosave.keys[*id])),
                       std::nullopt),
              "Kept");
}

// A run killed in the middle of a save leaves a hidden temporary file beside the document and its
// lock in the recovery folder; the next start removes both, and leaves a living run's lock.
TEST_F(RecoveryAcrossRuns, ASaveKilledMidWayLeavesNothingAfterTheNextStart) {
    const fs::path dir = *recovery_dir();
    const fs::path docs = root_ / "docs";
    fs::create_directories(docs);
    const fs::path target = docs / "report.pdf";
    std::ofstream(target) << "the old file";
    auto hidden = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(docs))
            if (entry.path().filename().string().starts_with(".")) names.push_back(entry.path().filename());
        return names;
    };
    auto locks = [&] {
        std::size_t n = 0;
        for (const auto& entry : fs::directory_iterator(dir))
            n += entry.path().filename().string().starts_with("instance-");
        return n;
    };
    const pid_t saver = ::fork();
    if (saver == 0) {
        RecoverySession session{RecoveryStore(dir), {}, {}};
        start_recovery(session);
        platform::set_save_journal(save_journal_dir(dir));
        platform::set_before_rename_hook([] { ::raise(SIGKILL); });
        (void)platform::write_file_atomic(target, std::string_view("the new bytes"));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not killed before its rename";
    ASSERT_EQ(hidden().size(), 1u) << "the killed save left no temporary file to clear";
    ASSERT_EQ(locks(), 1u);

    const auto living = InstanceClaim::make(dir);  // another run, still going
    ASSERT_TRUE(living);
    RecoverySession next{RecoveryStore(dir), {}, {}};
    start_recovery(next);
    EXPECT_TRUE(hidden().empty()) << hidden().front();
    EXPECT_EQ(locks(), 2u) << "only this run's and the living run's locks stay";
    EXPECT_TRUE(fs::exists(living->path()));
    EXPECT_TRUE(fs::is_empty(save_journal_dir(dir)));
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the old file");
}

TEST(RecoveryOffer, AgeOfASnapshot) {
    struct Case {
        std::uint64_t saved_at, now;
        std::string_view text;
        std::uint64_t n;
    };
    for (const Case& c : {Case{1000, 1000, "just now", 0}, Case{1000, 1059, "just now", 0},
                          Case{2000, 1000, "just now", 0},  // written "later": a clock moved back
                          Case{1000, 1060, "{n} min ago", 1}, Case{1000, 4599, "{n} min ago", 59},
                          Case{1000, 4600, "{n} h ago", 1}, Case{0, 90000, "{n} h ago", 25}}) {
        const SnapshotAge age = snapshot_age(c.saved_at, c.now);
        EXPECT_EQ(age.text, c.text) << c.saved_at << " " << c.now;
        EXPECT_EQ(age.n, c.n) << c.saved_at << " " << c.now;
    }
}
