#include "ui_services/file_watch.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "temp_folder.hpp"

namespace folionix::ui::file_watch {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

std::string text_of(const FileChange& change) {
    return std::string(cos::as_text(change.contents->bytes()));
}

struct RepaintCounter : jobs::RepaintTarget {
    void request_repaint() override { ++count; }
    std::atomic<int> count = 0;
};

class FileWatch : public testing_support::TempFolderTest {
  protected:
    WatchedFile watched(const fs::path& path) {
        return {WatchEntry{7, path, regular_file_record(path), 3}, regular_file_record(path), {}};
    }
};

// A save in several steps: nothing while the file moves or lacks its end marker, one change once
// two polls agree on a complete file.
TEST_F(FileWatch, ReportsAChangeOnlyOnceItHasSettled) {
    const auto path = put("a.pdf", "%PDF-1.7 one %%EOF\n");
    std::vector<WatchedFile> working{watched(path)};
    EXPECT_TRUE(files::check_watched_files(working).changes.empty());
    EXPECT_FALSE(files::check_watched_files(working).settling);  // untouched: idle polling

    put("a.pdf", "%PDF-1.7 half-written");
    auto poll = files::check_watched_files(working);
    EXPECT_TRUE(poll.changes.empty());
    EXPECT_TRUE(poll.settling);
    for (int i = 0; i < 4; ++i) {  // still, but no end marker yet: confirmed and tried again
        poll = files::check_watched_files(working);
        EXPECT_TRUE(poll.changes.empty());
        EXPECT_TRUE(poll.settling);
    }

    std::ofstream(path, std::ios::app) << " %%EOF\n";
    EXPECT_TRUE(files::check_watched_files(working).changes.empty());  // moved again: pending anew
    poll = files::check_watched_files(working);
    ASSERT_EQ(poll.changes.size(), 1u);
    EXPECT_FALSE(poll.settling);
    EXPECT_EQ(poll.changes[0].document, 7u);
    EXPECT_EQ(poll.changes[0].generation, 3u);
    EXPECT_EQ(text_of(poll.changes[0]), "%PDF-1.7 half-written %%EOF\n");
    EXPECT_EQ(poll.changes[0].record, regular_file_record(path));
    EXPECT_TRUE(files::check_watched_files(working).changes.empty());  // reported once
}

// What a settled file's read makes of it: reported only when its last 1024 bytes hold the
// marker; tried again soon without; a complete file too big to read whole is taken as it is.
TEST_F(FileWatch, ASettledFileIsReadOnlyWhenItsEndHoldsTheMarker) {
    struct Case {
        const char* name;
        std::uint64_t hole;  // zero bytes before the text, left unwritten
        std::string text;
        bool reported;
        bool settling;
        bool accepted;  // its state becomes the one compared against
    };
    const auto marker_then = [](std::size_t blanks) { return "%%EOF" + std::string(blanks, ' '); };
    const std::vector<Case> cases{
        {"complete", 0, "%PDF-1.7 new %%EOF\n", true, false, true},
        {"no marker", 0, "%PDF-1.7 half", false, true, false},
        {"marker 1025 bytes from the end", 0, "%PDF " + marker_then(1020), false, true, false},
        {"marker 1024 bytes from the end", 0, "%PDF " + marker_then(1019), true, false, true},
        {"too big, complete", max_watched_file_bytes, "%%EOF\n", false, false, true},
        {"too big, no marker", max_watched_file_bytes, "trailer", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = put("a.pdf", "%PDF-1.7 old %%EOF\n");
        std::vector<WatchedFile> working{watched(path)};
        const auto old = working[0].last_seen;
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.seekp(static_cast<std::streamoff>(c.hole));
            out << c.text;
        }
        ASSERT_TRUE(files::check_watched_files(working).settling);  // first seen changed
        const auto poll = files::check_watched_files(working);
        EXPECT_EQ(poll.changes.size(), c.reported ? 1u : 0u);
        EXPECT_EQ(poll.settling, c.settling);
        EXPECT_EQ(working[0].last_seen, c.accepted ? regular_file_record(path) : old);
        fs::remove(path);
    }
}

TEST_F(FileWatch, LinksFoldersAndMissingFilesGiveNoChange) {
    const auto target = put("real.pdf", "%PDF %%EOF");
    fs::create_symlink(target, dir_ / "link.pdf");
    fs::create_directory(dir_ / "folder.pdf");
    std::vector<WatchedFile> working;
    for (const char* name : {"link.pdf", "folder.pdf", "missing.pdf"}) {
        working.push_back({WatchEntry{1, dir_ / name, std::nullopt, std::nullopt}, {}, {}});
    }
    for (int i = 0; i < 3; ++i) {
        const auto poll = files::check_watched_files(working);
        EXPECT_TRUE(poll.changes.empty());
        EXPECT_FALSE(poll.settling);
    }
    EXPECT_EQ(working.size(), 3u);  // still watched
}

// A document opened through a link is stamped by the file the link names; a folder, a link to
// one, a dangling link and a missing path have no stamp.
TEST_F(FileWatch, TheStampOfAPathFollowsLinksToRegularFilesOnly) {
    const auto target = put("real.pdf", "%PDF %%EOF");
    fs::create_symlink(target, dir_ / "link.pdf");
    fs::create_directory(dir_ / "folder.pdf");
    fs::create_symlink(dir_ / "folder.pdf", dir_ / "folder-link.pdf");
    fs::create_symlink(dir_ / "gone.pdf", dir_ / "dangling.pdf");
    ASSERT_TRUE(FileRecord::of_path(target));
    EXPECT_EQ(FileRecord::of_path(dir_ / "link.pdf"), FileRecord::of_path(target));
    for (const char* name : {"folder.pdf", "folder-link.pdf", "dangling.pdf", "missing.pdf"})
        EXPECT_FALSE(FileRecord::of_path(dir_ / name)) << name;
}

// A file deleted and written anew with the same bytes and write time (a copy keeping its times)
// may be handed the freed inode back; its creation time still tells it from the one it replaced.
TEST_F(FileWatch, AFileWrittenAnewDiffersByItsCreationTime) {
    const auto path = put("doc.pdf", "%PDF one %%EOF");
    const auto before = regular_file_record(path);
    ASSERT_TRUE(before);
    if (!before->created_ns) GTEST_SKIP() << "this file system keeps no creation time";
    std::this_thread::sleep_for(20ms);
    fs::remove(path);
    put("doc.pdf", "%PDF one %%EOF");
    const timespec times[2] = {{0, UTIME_OMIT},
                               {before->modified_ns / 1'000'000'000,
                                before->modified_ns % 1'000'000'000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    auto after = regular_file_record(path);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->size, before->size);
    EXPECT_EQ(after->modified_ns, before->modified_ns);
    // Whether the inode comes back is the file system's choice: the record is given it here.
    after->device = before->device;
    after->inode = before->inode;
    EXPECT_NE(after, before);
}

TEST_F(FileWatch, ANewSetKeepsWhatWasSeenOfTheSameDocumentAndPath) {
    const auto a = put("a.pdf", "%PDF %%EOF");
    const auto b = put("b.pdf", "%PDF %%EOF");
    std::vector<WatchedFile> working{watched(a)};
    const auto original = working[0].last_seen;
    put("a.pdf", "%PDF changed %%EOF");
    files::check_watched_files(working);  // a is now pending
    ASSERT_TRUE(working[0].pending);

    const auto set = WatchSet{{7, a, std::nullopt, 3}, {8, b, regular_file_record(b), 1}};
    files::update_watch_list(working, set);
    files::update_watch_list(working, set);  // the same set twice changes nothing
    ASSERT_EQ(working.size(), 2u);
    EXPECT_TRUE(working[0].pending);
    EXPECT_EQ(working[0].last_seen, original);
    EXPECT_EQ(working[1].last_seen, regular_file_record(b));
    EXPECT_FALSE(working[1].pending);

    // The same file spelled with a doubled separator is another path: its bytes differ.
    const fs::path doubled = a.parent_path().string() + "//" + a.filename().string();
    ASSERT_EQ(doubled, a) << "the path type compares by elements";
    EXPECT_NE((WatchEntry{7, doubled, std::nullopt, 3}), (WatchEntry{7, a, std::nullopt, 3}))
        << "a list naming it so is a new list to send";
    files::update_watch_list(working, {{7, doubled, std::nullopt, 3}});
    EXPECT_FALSE(working[0].pending);
    EXPECT_FALSE(working[0].last_seen);

    files::update_watch_list(working, {{9, a, std::nullopt, 1}});  // another document: starts fresh
    EXPECT_FALSE(working[0].pending);
    EXPECT_FALSE(working[0].last_seen);
}

// A file without an accepted state is taken as it is when first seen, and a new list after our
// own save brings the saved state: neither is read back as a change.
TEST_F(FileWatch, AFirstLookAndOurOwnSaveAreNotChanges) {
    const auto path = put("a.pdf", "%PDF first %%EOF");
    std::vector<WatchedFile> working;
    files::update_watch_list(working, {{7, path, std::nullopt, 1}});
    for (int i = 0; i < 3; ++i) {
        const auto poll = files::check_watched_files(working);
        EXPECT_TRUE(poll.changes.empty());
        EXPECT_FALSE(poll.settling);
    }

    put("a.pdf", "%PDF saved by us, longer %%EOF");
    files::update_watch_list(working, {{7, path, regular_file_record(path), 2}});
    const auto poll = files::check_watched_files(working);
    EXPECT_TRUE(poll.changes.empty());
    EXPECT_FALSE(poll.settling) << "the saved file is the accepted state, not a candidate";
}

// The thread itself over a temporary folder: a change in place, a delete (silent) and a
// replacement by rename, each seen by the interface through the shared list.
TEST_F(FileWatch, TheThreadSeesChangesDeletesAndRenamesAndStopsWhenDropped) {
    const auto path = put("doc.pdf", "%PDF original %%EOF");
    auto changes = std::make_shared<ChangeList>();
    auto repaint = std::make_shared<RepaintCounter>();
    const auto wait_for_change = [&](std::chrono::milliseconds limit) {
        for (auto until = std::chrono::steady_clock::now() + limit;
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(10ms)) {
            if (auto taken = changes->take(); !taken.empty())
                return taken;
        }
        return std::vector<FileChange>{};
    };
    {
        Watcher watcher(changes, repaint);
        ASSERT_TRUE(watcher.sync({{1, path, regular_file_record(path), 1}}));

        put("doc.pdf", "%PDF edited in place %%EOF");
        auto seen = wait_for_change(5s);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(text_of(seen[0]), "%PDF edited in place %%EOF");
        EXPECT_GE(repaint->count.load(), 1);

        fs::remove(path);
        EXPECT_TRUE(wait_for_change(700ms).empty());

        put("doc.pdf.tmp", "%PDF replaced by rename %%EOF");
        fs::rename(dir_ / "doc.pdf.tmp", path);
        seen = wait_for_change(5s);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(text_of(seen[0]), "%PDF replaced by rename %%EOF");
        EXPECT_EQ(seen[0].record, regular_file_record(path));

        ASSERT_TRUE(watcher.sync({}));  // nothing watched: the thread sleeps
        put("doc.pdf", "%PDF unwatched %%EOF");
        EXPECT_TRUE(wait_for_change(700ms).empty());
    }
}

}  // namespace
}  // namespace folionix::ui::file_watch
