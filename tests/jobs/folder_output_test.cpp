// FOLIONIX_ALONE: its file-local helpers share their names with another test's.
#include "jobs/folder_output.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_files.hpp"

namespace folionix::jobs {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

OutputFile file(std::string name, std::string_view text) {
    auto view = cos::as_bytes(text);
    return OutputFile{std::move(name), cos::make_buffer(cos::Bytes(view.begin(), view.end()))};
}

TEST(NumberedName, NumberGoesBeforeTheExtension) {
    EXPECT_EQ(numbered_name("report.pdf", 2), "report (2).pdf");
    EXPECT_EQ(numbered_name("archive.tar.gz", 3), "archive.tar (3).gz");
    EXPECT_EQ(numbered_name("README", 2), "README (2)");
    EXPECT_EQ(numbered_name(".profile", 2), ".profile (2)");
}

TEST(FolderOutput, NeverReplacesAFileTheUserDidNotSee) {
    const testing::TempFolder dir("folionix-folder");
    std::ofstream(dir.path() / "page.png") << "theirs";
    std::ofstream(dir.path() / "page (2).png") << "theirs too";
    const std::vector<OutputFile> files = {file("page.png", "one"), file("page.png", "two"),
                                           file("notes.txt", "three")};
    const auto result = write_files_to_folder(files, dir.path());
    ASSERT_TRUE(result.all_written) << result.message;
    EXPECT_EQ(result.message, "Wrote 3 files to " + dir.path().string());
    EXPECT_EQ(read_text(dir.path() / "page.png"), "theirs");
    EXPECT_EQ(read_text(dir.path() / "page (2).png"), "theirs too");
    EXPECT_EQ(read_text(dir.path() / "page (3).png"), "one");
    EXPECT_EQ(read_text(dir.path() / "page (4).png"), "two");
    EXPECT_EQ(read_text(dir.path() / "notes.txt"), "three");
    ASSERT_EQ(result.written.size(), 3u);
    EXPECT_EQ(result.written[1], dir.path() / "page (4).png");

    const std::vector<OutputFile> one = {file("single.pdf", "x")};
    EXPECT_EQ(write_files_to_folder(one, dir.path()).message,
              "Wrote 1 file to " + dir.path().string());
    EXPECT_EQ(write_files_to_folder({}, dir.path()).message,
              "Wrote 0 files to " + dir.path().string());
}

TEST(FolderOutput, FirstFailureStopsAndKeepsWhatWasWritten) {
    const testing::TempFolder dir("folionix-folder");
    const std::vector<OutputFile> files = {file("a.pdf", "A"), file("b.pdf", "B"),
                                           file("c.pdf", "C")};
    int calls = 0;
    auto writer = [&](const fs::path& target, std::span<const std::uint8_t> bytes)
        -> platform::Result<void> {
        if (++calls == 2) return std::unexpected(platform::Error::from_errno(ENOSPC));
        std::ofstream(target, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
        return {};
    };
    const auto result = write_files_to_folder(files, dir.path(), writer);
    EXPECT_FALSE(result.all_written);
    EXPECT_EQ(result.message, "Couldn't write b.pdf: No space left on device");
    EXPECT_EQ(read_text(dir.path() / "a.pdf"), "A");
    EXPECT_FALSE(fs::exists(dir.path() / "b.pdf"));  // no empty placeholder left behind
    EXPECT_FALSE(fs::exists(dir.path() / "c.pdf"));
    EXPECT_EQ(calls, 2);

    const auto missing = write_files_to_folder(files, dir.path() / "gone");
    EXPECT_EQ(missing.message, "Couldn't write a.pdf: No such file or directory");
}

TEST(FolderOutput, TheNumberingGoesUpToTenThousandBeforeTheNameCountsAsTaken) {
    const testing::TempFolder dir("folionix-folder");
    std::ofstream(dir.path() / "a.pdf") << "theirs";
    for (unsigned n = 2; n <= 9999; ++n) std::ofstream(dir.path() / numbered_name("a.pdf", n));
    const std::vector<OutputFile> files = {file("a.pdf", "last free")};
    const auto last = write_files_to_folder(files, dir.path());
    ASSERT_TRUE(last.all_written) << last.message;
    EXPECT_EQ(read_text(dir.path() / "a (10000).pdf"), "last free");

    const auto full = write_files_to_folder(files, dir.path());
    EXPECT_FALSE(full.all_written);
    EXPECT_EQ(full.message, "Couldn't write a.pdf: File exists");
    EXPECT_EQ(read_text(dir.path() / "a.pdf"), "theirs");
}

TEST(FolderOutput, ExtractedPagesAreDeletedOnlyFromTheUnchangedDocumentInFront) {
    ExtractRequest request;
    request.revision = 4;
    request.document = 7;
    request.delete_after = true;
    struct Case {
        std::optional<std::uint64_t> tab;
        std::optional<std::uint64_t> revision;
        bool deleted;
    };
    const Case cases[] = {
        {7, 4, true},
        {7, 5, false},             // edited while the picker was open
        {8, 4, false},             // another tab in front
        {7, std::nullopt, false},  // closed
        {std::nullopt, 4, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(may_delete_extracted_pages(request, c.tab, c.revision), c.deleted)
            << c.tab.value_or(0) << " " << c.revision.value_or(0);
    }
    request.revision.reset();
    EXPECT_FALSE(may_delete_extracted_pages(request, 7, 4));
    request.revision = 4;
    request.delete_after = false;
    EXPECT_FALSE(may_delete_extracted_pages(request, 7, 4));
    EXPECT_EQ(delete_pages_label(1), "Delete page");
    EXPECT_EQ(delete_pages_label(3), "Delete pages");
}

TEST(FolderOutput, ContinuationWritesIntoTheFirstPickedFolder) {
    const testing::TempFolder first("folionix-folder");
    const testing::TempFolder second("folionix-folder");
    struct App {
        std::string status;
    } app;
    auto continuation = files_folder_continuation<App>(
        {file("out.txt", "hello")}, [](App& a, std::string text) { a.status = std::move(text); });
    continuation(app, {first.path(), second.path()});
    EXPECT_EQ(read_text(first.path() / "out.txt"), "hello");
    EXPECT_FALSE(fs::exists(second.path() / "out.txt"));
    EXPECT_EQ(app.status, "Wrote 1 file to " + first.path().string());
}

TEST(FolderOutput, ExtractContinuationDeletesOrExplainsWhyNot) {
    const testing::TempFolder dir("folionix-folder");
    struct App {
        std::string status;
        std::optional<std::uint64_t> tab = 7;
        std::optional<std::uint64_t> revision = 4;
        std::vector<std::string> deleted;
    };
    auto run = [&](App& app, bool delete_after) {
        ExtractRequest request{4, {0, 2}, 7, delete_after, {file("part.pdf", "x")}};
        auto continuation = extract_folder_continuation<App>(
            std::move(request), [](App& a, std::string text) { a.status = std::move(text); },
            [](App& a, std::uint64_t) { return std::pair(a.tab, a.revision); },
            [](App& a, const std::vector<std::uint64_t>& pages, std::string_view label) {
                a.deleted.push_back(std::string(label) + " " + std::to_string(pages.size()));
            });
        continuation(app, {dir.path()});
    };
    App unchanged;
    run(unchanged, true);
    EXPECT_EQ(unchanged.deleted, std::vector<std::string>{"Delete pages 2"});
    EXPECT_TRUE(unchanged.status.starts_with("Wrote 1 file to "));

    App edited;
    edited.revision = 5;
    run(edited, true);
    EXPECT_TRUE(edited.deleted.empty());
    EXPECT_EQ(edited.status, kPagesKeptMessage);

    App kept;
    run(kept, false);
    EXPECT_TRUE(kept.deleted.empty());
    EXPECT_TRUE(kept.status.starts_with("Wrote 1 file to "));
}

}  // namespace
}  // namespace folionix::jobs
