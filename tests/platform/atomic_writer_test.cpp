#include "platform/atomic_writer.hpp"
#include "platform/save_journal.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <regex>

namespace folionix::platform {
namespace {

namespace fs = std::filesystem;

class AtomicWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/folionix-writer-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void put(const fs::path& p, std::string_view text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    static mode_t mode_of(const fs::path& p) {
        struct stat st;
        EXPECT_EQ(::stat(p.c_str(), &st), 0);
        return st.st_mode & 07777;
    }
    // Names in the folder other than the ones a test made itself.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) {
            const std::string n = e.path().filename();
            if (n.ends_with(".tmp")) names.push_back(n);
        }
        return names;
    }

    fs::path dir_;
};

TEST_F(AtomicWriterTest, CreatesNewFileAndLeavesNoTemporary) {
    const fs::path target = dir_ / "new.pdf";
    ASSERT_TRUE(write_file_atomic(target, "fresh"));
    EXPECT_EQ(read(target), "fresh");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(AtomicWriterTest, PiecesAreWrittenInOrderAsOneFile) {
    const auto piece = [](std::string_view text) {
        return std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    };
    struct Case {
        std::vector<std::string_view> pieces;
        std::string expected;
    };
    const Case cases[] = {
        {{}, ""},
        {{"whole"}, "whole"},
        {{"%PDF-1.7 file", "", "\nupdate"}, "%PDF-1.7 file\nupdate"},
        {{"", "only the second"}, "only the second"},
    };
    const fs::path target = dir_ / "pieces.pdf";
    put(target, "an older and longer file that the pieces replace");
    for (const Case& c : cases) {
        std::vector<std::span<const std::uint8_t>> spans;
        for (std::string_view text : c.pieces) spans.push_back(piece(text));
        ASSERT_TRUE(write_file_atomic(target, std::span<const std::span<const std::uint8_t>>(spans)));
        EXPECT_EQ(read(target), c.expected);
    }
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(AtomicWriterTest, ReplacesContentAndKeepsPermissionBits) {
    const fs::path target = dir_ / "private.pdf";
    put(target, "old content that is longer");
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(write_file_atomic(target, "new"));
    EXPECT_EQ(read(target), "new");
    EXPECT_EQ(mode_of(target), 0640u);
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(AtomicWriterTest, RefusesReadOnlyTargetBeforeCreatingAnything) {
    const fs::path target = dir_ / "locked.pdf";
    put(target, "keep me");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    auto result = write_file_atomic(target, "overwrite");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().to_string(), "the file is read-only; save a copy with Save As");
    EXPECT_EQ(result.error().kind(), Error::Kind::PermissionDenied);
    EXPECT_EQ(read(target), "keep me");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(AtomicWriterTest, WritesThroughSymbolicLinkToItsFile) {
    fs::create_directory(dir_ / "real");
    const fs::path real = dir_ / "real" / "doc.pdf";
    put(real, "old");
    ASSERT_EQ(::chmod(real.c_str(), 0600), 0);
    const fs::path link = dir_ / "link.pdf";
    fs::create_symlink("real/doc.pdf", link);

    ASSERT_TRUE(write_file_atomic(link, "through the link"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read(real), "through the link");
    EXPECT_EQ(mode_of(real), 0600u);
}

TEST_F(AtomicWriterTest, FolderAsTargetOrMissingFolderFailsInPlainWords) {
    fs::create_directory(dir_ / "folder");
    auto result = write_file_atomic(dir_ / "folder", "x");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().to_string(), "that is a folder; choose a file name");
    EXPECT_TRUE(leftovers().empty());
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));

    const fs::path missing = dir_ / "gone" / "doc.pdf";
    result = write_file_atomic(missing, "x");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), Error::Kind::NotFound);
    EXPECT_EQ(result.error().to_string(),
              "the folder " + (dir_ / "gone").string() + " doesn't exist");
    EXPECT_FALSE(fs::exists(dir_ / "gone"));
}

TEST_F(AtomicWriterTest, BareFileNameIsWrittenInCurrentFolder) {
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    auto result = write_file_atomic("bare.txt", "here");
    fs::current_path(before);
    ASSERT_TRUE(result);
    EXPECT_EQ(read(dir_ / "bare.txt"), "here");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(AtomicWriterTest, UnwritableFolderFailsWithPermissionDenied) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    fs::create_directory(dir_ / "ro");
    ASSERT_EQ(::chmod((dir_ / "ro").c_str(), 0555), 0);
    auto result = write_file_atomic(dir_ / "ro" / "a.pdf", "x");
    ::chmod((dir_ / "ro").c_str(), 0755);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), Error::from_errno(EACCES));
}

// Runs body in a child process and returns its wait status.
template <typename Body>
int in_child(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

TEST_F(AtomicWriterTest, KilledBeforeRenameLeavesOldFileIntact) {
    const fs::path target = dir_ / "report.pdf";
    put(target, "the old file");
    const int status = in_child([&] {
        set_before_rename_hook([] { ::raise(SIGKILL); });
        (void)write_file_atomic(target, "the new bytes");
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(read(target), "the old file");
    // The killed save got as far as a complete temporary file, which stays marked as such.
    const auto temps = leftovers();
    ASSERT_EQ(temps.size(), 1u);
    EXPECT_TRUE(std::regex_match(temps[0], std::regex(R"(\.report\.pdf\.folionix-[0-9a-f]{16}\.tmp)")));
    EXPECT_EQ(read(dir_ / temps[0]), "the new bytes");
}

TEST_F(AtomicWriterTest, FailedWriteLeavesTargetAndRemovesTemporary) {
    const fs::path target = dir_ / "full.pdf";
    put(target, "small");
    // A file-size limit makes the write fail part-way, as a full disk would.
    const int status = in_child([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        auto result = write_file_atomic(target, std::string(4096, 'x'));
        return (!result && result.error() == Error::from_errno(EFBIG)) ? 0 : 1;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read(target), "small");
    EXPECT_TRUE(leftovers().empty());
}

std::unique_ptr<SaveNote> noted(const fs::path& temporary) {
    auto note = SaveNote::begin();
    if (note && !note->name(temporary)) note.reset();
    return note;
}

// The clean-up after a killed save: a note its process still holds is a save under way and
// stays; a note of a dead save removes its temporary file; a note naming any other file removes
// nothing but itself.
TEST_F(AtomicWriterTest, AbandonedSavesAreClearedAndLiveOnesKept) {
    const fs::path journal = dir_ / "journal";
    const fs::path temporary = dir_ / temporary_file_name("a.pdf", 0x0123456789abcdefull);
    const fs::path other = dir_ / "a.pdf";
    put(temporary, "half a file");
    put(other, "the document");
    set_save_journal(journal);
    auto live = noted(temporary);
    ASSERT_TRUE(live);
    EXPECT_EQ(remove_abandoned_saves(journal), 0u);
    EXPECT_TRUE(fs::exists(temporary));

    const int status = in_child([&] {
        (void)noted(temporary).release();  // held until the process ends
        (void)noted(other).release();
        ::raise(SIGKILL);
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    live.reset();
    EXPECT_EQ(remove_abandoned_saves(journal), 1u);
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_EQ(read(other), "the document");
    EXPECT_TRUE(fs::is_empty(journal));
    set_save_journal({});
}

// A journal holding what no save of ours writes: a FIFO under a note's name (a blocking open
// would wait for a writer for good), a note cut short with the temporary file it began to name,
// and an empty note. The clean-up returns, removes the file the cut note began to name and
// keeps the one a living save named, though both begin alike.
TEST_F(AtomicWriterTest, CleanUpPassesOverFifosAndClearsCutNotes) {
    const fs::path journal = dir_ / "journal";
    fs::create_directories(journal);
    ASSERT_EQ(::mkfifo((journal / "save-1-0.note").c_str(), 0600), 0);
    const fs::path cut_temp = dir_ / temporary_file_name("b.pdf", 0x1111111111111111ull);
    const fs::path live_temp = dir_ / temporary_file_name("b.pdf", 0x2222222222222222ull);
    put(cut_temp, "half a file");
    put(live_temp, "a save under way");
    const std::string cut = cut_temp.string().substr(0, (dir_ / ".b.pdf.folion").string().size());
    put(journal / "save-2-0.note", cut);
    put(journal / "save-3-0.note", "");
    set_save_journal(journal);
    auto live = noted(live_temp);
    ASSERT_TRUE(live);

    // In a child, so a clean-up that blocks fails the test instead of hanging it.
    const int status = in_child([&] {
        ::alarm(10);
        return remove_abandoned_saves(journal) == 1 ? 0 : 1;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "the clean-up did not return";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(fs::exists(cut_temp));
    EXPECT_TRUE(fs::exists(live_temp));
    EXPECT_FALSE(fs::exists(journal / "save-2-0.note"));
    EXPECT_FALSE(fs::exists(journal / "save-3-0.note"));
    EXPECT_TRUE(fs::exists(journal / "save-1-0.note"));  // not ours: left as it is
    live.reset();
    set_save_journal({});
}

// A save killed at any point before its rename leaves a temporary file that a whole note
// names: the note is written before the file is made.
TEST_F(AtomicWriterTest, KilledSaveIsAlwaysClearedByTheNextStart) {
    const fs::path journal = dir_ / "journal";
    const fs::path target = dir_ / "c.pdf";
    put(target, "the old file");
    const int status = in_child([&] {
        set_save_journal(journal);
        set_before_rename_hook([] { ::raise(SIGKILL); });
        (void)write_file_atomic(target, "the new bytes");
        return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(leftovers().size(), 1u);
    EXPECT_EQ(remove_abandoned_saves(journal), 1u);
    EXPECT_TRUE(leftovers().empty());
    EXPECT_EQ(read(target), "the old file");
}

TEST(TemporaryName, NamePartIsCutAtWholeCharactersWithin128Bytes) {
    struct Case {
        std::string name;
        std::string expected;
    };
    std::string three_byte;
    for (int i = 0; i < 50; ++i) three_byte += "\xE2\x82\xAC";  // euro sign
    const std::vector<Case> cases = {
        {"report.pdf", "report.pdf"},
        {std::string(200, 'a'), std::string(128, 'a')},
        {three_byte, three_byte.substr(0, 126)},  // 42 whole characters
        {"bad\xFFname.pdf", "save"},
        {"", "save"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(temporary_name_part(fs::path("/docs") / c.name), c.expected) << c.name;
    }
}

TEST(TemporaryName, HasDotPrefixPaddedDigitsAndTmpEnding) {
    EXPECT_EQ(temporary_file_name("a.pdf", 0xabc), ".a.pdf.folionix-0000000000000abc.tmp");
}

}  // namespace
}  // namespace folionix::platform
