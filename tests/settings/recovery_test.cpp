/*
 * Checks the storage side of crash recovery: which folder is used, how a snapshot's metadata is
 * written and parsed, and how snapshots are stored, listed and removed as a KEY.pdf with a
 * KEY.json beside it. A store claims an instance lock in the folder, and the metadata carries that
 * lock's name, so that listing can hide a snapshot whose lock another running process still holds.
 * Autosave sits on top of the store and keeps its keys in a state object passed from one pass to
 * the next. The fixture tests touch the real file system in a folder of their own, and read
 * warnings from a shared log that they clear first.
 */
#include "settings/autosave.hpp"
#include "settings/recovery_store.hpp"
#include "settings/warning_log.hpp"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

using namespace folionix::settings::recovery;
namespace fs = std::filesystem;

class Recovery : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("folionix-recovery-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()) /
               "Recovery";
        // Neither the folder nor its parent exists when a test body starts; a store or put() has
        // to create them, and one test lists the folder while it is still absent.
        fs::remove_all(dir_.parent_path());
    }
    void TearDown() override { fs::remove_all(dir_.parent_path()); }

    // Writes straight into the folder without going through a store. The temporary stream is
    // closed at the end of its statement, so the text is on disk when this returns.
    void put(const std::string& name, const std::string& text) {
        fs::create_directories(dir_);
        std::ofstream(dir_ / name) << text;
    }

    fs::path dir_;
};

namespace {

// With no instance given, the snapshot names no lock and so belongs to no running process.
RecoveryMeta meta(std::string key, std::uint64_t saved_at,
                  std::optional<std::string> instance = {}) {
    return {std::move(key), "doc.pdf", "/home/a/doc.pdf", saved_at, false, std::move(instance)};
}

// The zero byte makes a comparison fail if writing or reading stops at a terminator.
const std::vector<std::uint8_t> kBytes = {'%', 'P', 'D', 'F', '-', '1', '.', '7', 0, 1, 2};

}  // namespace

TEST(RecoveryDir, PortableWinsThenStateFolderElseOff) {
    EXPECT_EQ(recovery_dir(fs::path("/p"), fs::path("/s")), fs::path("/p/Recovery"));
    EXPECT_EQ(recovery_dir(std::nullopt, fs::path("/s")), fs::path("/s/Folionix/Recovery"));
    EXPECT_EQ(recovery_dir(std::nullopt, std::nullopt), std::nullopt);
}

TEST(RecoveryMetaForm, WrittenLayoutAndStrictReading) {
    RecoveryMeta m{"1-2-3", "a \"b\".pdf", std::nullopt, 42, true, "instance-2-0.lock"};
    const auto text = meta_to_text(m);
    // The whole text is compared, so field order, indentation, escaped quotes, explicit nulls and
    // the lack of a final newline are all part of the format.
    EXPECT_EQ(
        text,
        "{\n  \"key\": \"1-2-3\",\n  \"name\": \"a \\\"b\\\".pdf\",\n  \"path\": null,\n"
        "  \"saved_at\": 42,\n  \"encrypted\": true,\n  \"instance\": \"instance-2-0.lock\"\n}");
    EXPECT_EQ(*meta_from_text(text), m);
    // The path and the instance may be left out, and an unknown field is ignored.
    auto minimal =
        meta_from_text(R"({"key": "k", "name": "n", "saved_at": 1, "encrypted": false, "x": 1})");
    ASSERT_TRUE(minimal);
    EXPECT_EQ(minimal->path, std::nullopt);
    EXPECT_EQ(minimal->instance, std::nullopt);
    // An array is read by position: key, name, path, saved_at, encrypted, instance.
    EXPECT_TRUE(meta_from_text(R"(["k", "n", null, 1, false, null])"));
    // In order: a missing time, a negative, fractional or quoted one, a repeated field, a number
    // for a boolean, an array with no fields, and a second value after the first.
    for (const char* bad :
         {R"({"key": "k", "name": "n", "encrypted": false})",
          R"({"key": "k", "name": "n", "saved_at": -1, "encrypted": false})",
          R"({"key": "k", "name": "n", "saved_at": 1.5, "encrypted": false})",
          R"({"key": "k", "name": "n", "saved_at": "1", "encrypted": false})",
          R"({"key": "k", "key": "k", "name": "n", "saved_at": 1, "encrypted": false})",
          R"({"key": "k", "name": "n", "saved_at": 1, "encrypted": 0})", "[]", "{} {}"}) {
        EXPECT_FALSE(meta_from_text(bad)) << bad;
    }
}

TEST_F(Recovery, SnapshotsArePrivateAndListedNewestFirst) {
    RecoveryStore store(dir_);
    ASSERT_NE(store.claim_instance(), nullptr);
    EXPECT_EQ(store.claim_instance(), store.claim());  // claimed once per store
    // Written as 100, 300, 200, so the expected 300, 200, 100 is neither the writing order nor its
    // reverse.
    for (auto [key, at] : {std::pair{"100-1-1", 100}, {"300-1-2", 300}, {"200-1-3", 200}}) {
        ASSERT_TRUE(store.write_snapshot(meta(key, at, store.claim()->name()), kBytes));
    }
    struct stat st {};
    ASSERT_EQ(::stat((dir_ / "100-1-1.pdf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((dir_ / "100-1-1.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(dir_.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const auto list = store.list_snapshots();  // this instance's own snapshots are offered
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].key, "300-1-2");
    EXPECT_EQ(list[1].key, "200-1-3");
    EXPECT_EQ(list[2].key, "100-1-1");
    EXPECT_EQ(*read_snapshot(dir_, "300-1-2"), kBytes);

    EXPECT_TRUE(remove_snapshot(dir_, "300-1-2"));
    fs::remove(dir_ / "200-1-3.json");
    // The PDF alone is enough for a removal to succeed; the repeat finds neither file and returns
    // false.
    EXPECT_TRUE(remove_snapshot(dir_, "200-1-3"));  // metadata already gone
    EXPECT_FALSE(remove_snapshot(dir_, "200-1-3"));
    EXPECT_EQ(store.list_snapshots().size(), 1u);
}

TEST_F(Recovery, ListingSkipsWhatIsNoSnapshotAndFallsBackToThePdf) {
    RecoveryStore store(dir_);
    EXPECT_TRUE(store.list_snapshots().empty());  // no folder yet
    // None of these four counts as a snapshot: a lock, metadata without its PDF, an upper-case
    // extension, and a folder with a PDF's name.
    put("instance-1-0.lock", "");
    put("5-1-1.json", meta_to_text(meta("5-1-1", 5)));
    put("6-1-1.PDF", "x");
    fs::create_directories(dir_ / "7-1-1.pdf");
    EXPECT_TRUE(store.list_snapshots().empty());

    put("8-1-1.pdf", "%PDF");
    put("9-1-1.pdf", "%PDF");
    // The key inside differs from the file name, so this metadata is not used for 9-1-1.
    put("9-1-1.json", meta_to_text(meta("other", 9)));
    // The link points to a listed PDF but is not listed itself, which keeps the count at two.
    fs::create_symlink(dir_ / "8-1-1.pdf", dir_ / "10-1-1.pdf");
    auto list = store.list_snapshots();
    ASSERT_EQ(list.size(), 2u);
    for (const auto& e : list) {
        EXPECT_EQ(e.name, e.key + ".pdf");
        EXPECT_EQ(e.path, std::nullopt);
        EXPECT_FALSE(e.encrypted);
        // The rejected metadata says 9, so a value this large can't have come from it.
        EXPECT_GT(e.saved_at, 1'600'000'000u);  // the file's own time
    }
    EXPECT_EQ(fs::file_size(dir_ / "9-1-1.json"),
              meta_to_text(meta("other", 9)).size());  // untouched
}

TEST_F(Recovery, EnsureMetadataWritesOnlyWhenMissingOrForeign) {
    RecoveryStore store(dir_);
    put("1-1-1.json", meta_to_text(meta("1-1-1", 1)));
    // The key matches the file already there, so the new time and flag are not written and
    // saved_at stays 1, not 99.
    auto changed = meta("1-1-1", 99);
    changed.encrypted = true;
    store.ensure_metadata(changed);
    std::ifstream in(dir_ / "1-1-1.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(meta_from_text(text)->saved_at, 1u);
    store.ensure_metadata(meta("2-1-1", 2));
    EXPECT_TRUE(fs::exists(dir_ / "2-1-1.json"));
}

TEST_F(Recovery, InstanceNamesThatAreNoPlainLockFileAreOffered) {
    RecoveryStore store(dir_);
    store.claim_instance();
    // The third name is well formed, but no such lock exists here. The others hold a path
    // separator or end in the wrong extension. None of them may hide its snapshot.
    for (auto [key, instance] : {std::pair{"1-1-1", "../instance-1-0.lock"},
                                 {"2-1-1", "instance-1-0.lck"},
                                 {"3-1-1", "instance-9-9.lock"},
                                 {"4-1-1", "instance-a/b.lock"}}) {
        ASSERT_TRUE(store.write_snapshot(meta(key, 1, instance), kBytes));
    }
    EXPECT_EQ(store.list_snapshots().size(), 4u);
}

// A second process autosaves and holds its lock; while it lives its snapshot is not offered.
// Killed with SIGKILL, it leaves snapshot and stale lock behind: the next listing offers the
// snapshot with its bytes and metadata intact and deletes the stale lock.
TEST_F(Recovery, SnapshotOfAKilledInstanceIsOfferedAndItsStaleLockRemoved) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Made after the fork, so the lock is held by the child and not by the test process.
        RecoveryStore store(dir_);
        const auto* claim = store.claim_instance();
        RecoveryMeta m{
            "50-7-1", "Changed.pdf", "/docs/Changed.pdf",
            50,       true,          claim ? std::optional(claim->name()) : std::nullopt};
        // A failure is sent through the pipe as '0', since an assertion in the child would not
        // reach the parent's results.
        const bool ok = claim && store.write_snapshot(m, kBytes);
        const char c = ok ? '1' : '0';
        (void)!::write(ready[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char c = 0;
    // Blocks until the snapshot is on disk. As the parent has closed its write end, a child that
    // dies early gives end of file here instead of a hang.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, '1');

    {
        RecoveryStore live(dir_);
        live.claim_instance();
        // Empty although the PDF is there: the snapshot is hidden, not deleted.
        EXPECT_TRUE(live.list_snapshots().empty());
        EXPECT_TRUE(fs::exists(dir_ / "50-7-1.pdf"));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    // Reached only after waitpid has returned, so the child is gone and no longer holds its lock.
    RecoveryStore next(dir_);
    next.claim_instance();
    const auto list = next.list_snapshots();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, "Changed.pdf");
    EXPECT_EQ(list[0].path, "/docs/Changed.pdf");
    EXPECT_TRUE(list[0].encrypted);
    EXPECT_EQ(*read_snapshot(dir_, list[0].key), kBytes);
    EXPECT_FALSE(fs::exists(dir_ / *list[0].instance));  // the stale lock is gone
    EXPECT_TRUE(fs::exists(next.claim()->path()));
}

// A failed write is warned of under the interface's recovery target, and keeps its key.
TEST_F(Recovery, AutosaveKeepsTheKeyOfAFailedWrite) {
    using folionix::settings::testing::warnings;
    RecoveryStore store(dir_);
    // Claiming also creates the folder, and with it the parent that the blocker file below needs.
    store.claim_instance();
    // Shared by both passes; it carries the keys from the failed one to the next.
    AutosaveState state;
    auto bytes = folionix::cos::make_buffer(kBytes);
    const std::vector<AutosaveDocument> docs = {{1, "a.pdf", "/a.pdf", bytes, true},
                                                {2, "b.pdf", std::nullopt, bytes, false}};
    // A folder that can't be made: a plain file stands in its way.
    std::ofstream(dir_.parent_path() / "blocker") << "x";
    const RecoveryStore blocked(dir_.parent_path() / "blocker" / "Recovery");
    warnings().lines.clear();
    warnings().targets.clear();
    // The result lists the ids of the documents that could not be written.
    EXPECT_EQ(autosave(blocked, docs, state, 1000, 77), (std::vector<std::uint64_t>{1, 2}));
    ASSERT_EQ(warnings().lines.size(), 2u);
    EXPECT_TRUE(warnings().lines[0].starts_with("autosave failed: "));
    EXPECT_EQ(warnings().targets,
              (std::vector<std::string>{"folionix_ui::recovery", "folionix_ui::recovery"}));

    // The retry at 1060 still uses keys built from the first pass: time 1000, process 77 and the
    // document's id. Only saved_at moves on to 1060.
    EXPECT_TRUE(autosave(store, docs, state, 1060, 77).empty());
    EXPECT_TRUE(fs::exists(dir_ / "1000-77-1.pdf"));  // the keys made at the first try
    EXPECT_TRUE(fs::exists(dir_ / "1000-77-2.pdf"));
    const auto listed = store.list_snapshots();
    ASSERT_EQ(listed.size(), 2u);
    for (const RecoveryMeta& meta : listed) {
        EXPECT_EQ(meta.encrypted, meta.key == "1000-77-1");
        EXPECT_EQ(meta.saved_at, 1060u);
    }
}

// A snapshot whose metadata is missing or names another key is still offered, with one warning
// each that says why; a PDF that can't be replaced leaves the previous metadata as it was.
TEST_F(Recovery, MetadataProblemsAreWarnedOnceAndAFailedWriteKeepsTheOldMetadata) {
    using folionix::settings::testing::warnings;
    RecoveryStore store(dir_);
    put("1-1-1.pdf", "%PDF");
    put("2-1-1.pdf", "%PDF");
    put("2-1-1.json", meta_to_text(meta("9-9-9", 2)));
    warnings().lines.clear();
    EXPECT_EQ(store.list_snapshots().size(), 2u);
    ASSERT_EQ(warnings().lines.size(), 2u);
    // Folder entries come in no fixed order, so the lines are sorted before they are checked by
    // index.
    std::sort(warnings().lines.begin(), warnings().lines.end());
    EXPECT_TRUE(warnings().lines[0].starts_with(
        "recovering snapshot without metadata: " + (dir_ / "1-1-1.pdf").string() + ": "));
    EXPECT_EQ(warnings().lines[1], "recovering snapshot without metadata: " +
                                       (dir_ / "2-1-1.pdf").string() + ": snapshot key mismatch");

    ASSERT_TRUE(store.write_snapshot(meta("3-1-1", 3), kBytes));
    fs::remove(dir_ / "3-1-1.pdf");
    // A file can't be renamed over a folder, and the inner folder keeps this one from being empty.
    fs::create_directories(dir_ / "3-1-1.pdf" / "in-the-way");  // the PDF can't be replaced
    EXPECT_FALSE(store.write_snapshot(meta("3-1-1", 4), kBytes));
    std::ifstream in(dir_ / "3-1-1.json");
    // Still the metadata with time 3, not 4: it may change only once the PDF has been replaced, or
    // it would describe bytes that were never stored.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), meta_to_text(meta("3-1-1", 3)));
}
