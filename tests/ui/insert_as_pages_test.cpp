/*
 * Checks how files are inserted into a document as pages: where they start, how each is read,
 * converted, counted and applied, and what the tab and the status line show afterwards.
 * FakeSession stands in for the document session and records insertions and messages, so order and
 * positions can be compared. Sources are either bytes in memory or paths on disk; the path cases
 * use the temporary folder or a path that doesn't exist. A failing file is reported and skipped
 * without stopping the files behind it.
 */
#include "ui/files/insert_as_pages.hpp"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

namespace folionix::ui::files {
namespace {

// A document session that knows "PDF files" by their first bytes "%PDF" and their page count by
// the number after "pages=". Every applied insertion is recorded and adds its pages.
class FakeSession final : public InsertionHost {
  public:
    explicit FakeSession(std::uint64_t pages) : pages_(pages) {}

    struct Inserted {
        std::string name;
        std::uint64_t at;
    };
    std::vector<Inserted> inserted;
    std::vector<std::string> messages;
    std::set<std::string> refuse_edit;  // names whose edit fails

    std::uint64_t page_count() override { return pages_; }

    engine::Result<engine::SharedBytes> to_pdf(std::string_view name,
                                               engine::SharedBytes bytes) override {
        // The length is tested first, since building the string from four bytes would run past the
        // end of a shorter file.
        if (bytes->size() < 4 || std::string(bytes->begin(), bytes->begin() + 4) != "%PDF") {
            return std::unexpected(engine::Error::unsupported_file_type(std::string(name)));
        }
        return bytes;
    }

    engine::Result<std::uint64_t> count_pages(std::string_view name,
                                              const engine::SharedBytes& pdf) override {
        const std::string text(pdf->begin(), pdf->end());
        // The number starts 6 characters after the match, the length of "pages=". For "%PDF-1.7
        // pages=2" the result is 2; a missing marker or a marker without digits is an error.
        const auto at = text.find("pages=");
        std::uint64_t count = 0;
        if (at == std::string::npos ||
            std::from_chars(text.data() + at + 6, text.data() + text.size(), count).ec !=
                std::errc{}) {
            return std::unexpected(engine::Error::could_not_use(std::string(name) + ": no pages"));
        }
        return count;
    }

    // A refused edit reports its own message and returns false, leaving the page count and the
    // recorded insertions untouched.
    bool apply(const engine::EditOp& op) override {
        const auto& insert = std::get<engine::EditOp::InsertPagesFromFile>(op.data);
        EXPECT_FALSE(insert.pages.has_value()) << "every page of the file is inserted";
        EXPECT_FALSE(insert.keep_field_names);
        if (refuse_edit.contains(insert.file_name)) {
            messages.push_back("Insert pages from " + insert.file_name + " failed: refused");
            return false;
        }
        inserted.push_back({insert.file_name, insert.at});
        // The count is dereferenced unchecked, so a file must have been counted successfully
        // before it gets here. Growing the total lets the next file in the same run see the longer
        // document.
        pages_ += *count_pages(insert.file_name, insert.bytes);
        return true;
    }

    void set_status_with(
        std::string_view message,
        const std::vector<std::pair<std::string, std::string>>& placeholders) override {
        std::string text(message);
        for (const auto& [name, value] : placeholders) {
            // Replaces the first "{name}" with its value; the 2 covers the braces. A placeholder
            // the message doesn't contain makes replace throw std::out_of_range, which fails the
            // test.
            text.replace(text.find("{" + name + "}"), name.size() + 2, value);
        }
        messages.push_back(text);
    }
    void set_status_error(const engine::Error& error) override {
        messages.push_back(error.to_string());
    }

  private:
    std::uint64_t pages_;
};

// Builds the smallest content the fake session accepts: pages = 2 gives "%PDF-1.7 pages=2", held
// in memory so that no disk read is involved.
FileToInsert pdf(std::string name, int pages) {
    const std::string text = "%PDF-1.7 pages=" + std::to_string(pages);
    return {std::move(name), cos::Bytes(text.begin(), text.end())};
}

settings::DocumentTab tab_of(std::uint64_t pages, std::uint64_t current,
                             std::set<std::uint64_t> selection = {}) {
    settings::DocumentTab tab;
    tab.page_count = pages;
    tab.current_page = current;
    tab.selection = std::move(selection);
    return tab;
}

TEST(InsertAsPages, StartPositionFollowsPendingIndexThenSelectionThenCurrentPage) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    struct Case {
        const char* what;
        std::set<std::uint64_t> selection;
        std::uint64_t current;
        std::optional<std::uint64_t> pending;
        std::uint64_t pages;
        std::uint64_t start;
    };
    // A pending index is taken as it is; otherwise the start is one past the greatest selected
    // page, or one past the current page when nothing is selected. {1, 4, 2} gives 4 + 1 = 5. The
    // result is capped at the page count, so pending 10 in a 6-page document gives 6. Adding one
    // to the largest number would wrap to 0 and put the pages in front, hence the last case.
    const Case cases[] = {
        {"after the current page", {}, 3, std::nullopt, 10, 4},
        {"after the last selected page, not the first", {1, 4, 2}, 0, std::nullopt, 10, 5},
        {"pending index wins over the selection", {1, 4}, 0, 2, 10, 2},
        {"pending index 0 goes before the first page", {}, 5, 0, 10, 0},
        {"pending index past the end goes to the end", {}, 0, 10, 6, 6},
        {"after the last page", {}, 5, std::nullopt, 6, 6},
        {"document gone from the session", {}, 3, std::nullopt, 0, 0},
        {"largest page number does not wrap to 0", {kMax}, 0, std::nullopt, 6, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(insertion_start(c.selection, c.current, c.pending, c.pages), c.start) << c.what;
    }
}

TEST(InsertAsPages, AnUnreadableFileIsReportedAndTheOthersGoInOneAfterTheOther) {
    FakeSession session(6);
    settings::DocumentTab tab = tab_of(6, 1);
    std::vector<FileToInsert> files;
    files.push_back(pdf("a.pdf", 2));
    files.push_back({"b.pdf", std::filesystem::path("/nonexistent/folionix/b.pdf")});
    files.push_back(pdf("c.pdf", 3));

    insert_files_as_pages(session, &tab, std::nullopt, std::move(files));

    // Stops here on a wrong count, as the next lines index both entries.
    ASSERT_EQ(session.inserted.size(), 2u);
    EXPECT_EQ(session.inserted[0].name, "a.pdf");
    // The current page is 1, so a.pdf goes in at 2; its two pages move the next position to 4. The
    // unreadable file between them takes up no position.
    EXPECT_EQ(session.inserted[0].at, 2u);
    EXPECT_EQ(session.inserted[1].name, "c.pdf");
    EXPECT_EQ(session.inserted[1].at, 4u) << "right after the pages of a.pdf";
    ASSERT_EQ(session.messages.size(), 1u);
    EXPECT_EQ(session.messages.back(), "Couldn't read b.pdf: No such file or directory");
    // The selection becomes the whole inserted run: 2 + 3 pages from index 2 are 2 to 6. The
    // current page moves to the first of them.
    EXPECT_EQ(tab.selection, (std::set<std::uint64_t>{2, 3, 4, 5, 6}));
    EXPECT_EQ(tab.current_page, 2u);
}

TEST(InsertAsPages, FilesReadAheadKeepTheirOrderAndTheirReadFailures) {
    // The process id keeps test runs going on at the same time from sharing a file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("folionix-ahead-" + std::to_string(::getpid()) + ".pdf");
    std::ofstream(file, std::ios::binary) << "%PDF-1.7 pages=2";
    std::vector<FileToInsert> files;
    files.push_back({"gone.pdf", std::filesystem::path("/nonexistent/folionix/gone.pdf")});
    files.push_back({"ahead.pdf", file});
    // Replaces each path in place with the file's bytes or with a ReadFailure, so the list keeps
    // its length and order.
    read_sources(files);
    // With the file gone before the insertion, ahead.pdf can only succeed from the bytes already
    // in memory.
    std::filesystem::remove(file);
    ASSERT_TRUE(std::holds_alternative<ReadFailure>(files[0].source));
    ASSERT_TRUE(std::holds_alternative<cos::Bytes>(files[1].source)) << "read now, not later";

    FakeSession session(3);
    settings::DocumentTab tab = tab_of(3, 0);
    insert_files_as_pages(session, &tab, std::nullopt, std::move(files));
    // The failure kept from the early read is reported only now, in the same words as a read made
    // during the insertion.
    EXPECT_EQ(session.messages,
              std::vector<std::string>{"Couldn't read gone.pdf: No such file or directory"});
    ASSERT_EQ(session.inserted.size(), 1u);
    EXPECT_EQ(session.inserted[0].at, 1u);
    EXPECT_EQ(tab.selection, (std::set<std::uint64_t>{1, 2}));
}

TEST(InsertAsPages, PagesAddedAtTheEndAreSelectedAlthoughTheTabCountedFewer) {
    FakeSession session(6);
    settings::DocumentTab tab = tab_of(6, 0);
    std::vector<FileToInsert> files;
    files.push_back(pdf("end.pdf", 2));
    insert_files_as_pages(session, &tab, 10, std::move(files));

    ASSERT_EQ(session.inserted.size(), 1u);
    EXPECT_EQ(session.inserted[0].at, 6u);
    // The tab was built with 6 pages, so its own highest index is 5. Indexes 6 and 7 exist only
    // after the insertion, and checking them against the tab's old count would lose the selection.
    EXPECT_EQ(tab.selection, (std::set<std::uint64_t>{6, 7}));
    EXPECT_EQ(tab.current_page, 6u);
}

TEST(InsertAsPages, WhenEveryFileFailsNothingChangesAndTheLastFailureIsShown) {
    FakeSession session(4);
    session.refuse_edit = {"refused.pdf"};
    settings::DocumentTab tab = tab_of(4, 1, {1, 2});
    std::vector<FileToInsert> files;
    // Each file fails at a later step than the one before: the first lacks the "%PDF" start, the
    // second has it but no page count, and the third passes both and is refused as an edit.
    files.push_back({"notes.odt", cos::Bytes{'P', 'K', 3, 4}});
    files.push_back({"broken.pdf", cos::Bytes{'%', 'P', 'D', 'F'}});
    files.push_back(pdf("refused.pdf", 1));

    insert_files_as_pages(session, &tab, std::nullopt, std::move(files));

    EXPECT_TRUE(session.inserted.empty());
    EXPECT_EQ(
        session.messages,
        (std::vector<std::string>{
            "notes.odt: this file type can't be converted; use a PDF, an image or a .txt file",
            "couldn't use broken.pdf: no pages",
            "Insert pages from refused.pdf failed: refused",
        }));
    // With nothing inserted, the tab keeps its old selection and current page instead of getting
    // an empty selection.
    EXPECT_EQ(tab.selection, (std::set<std::uint64_t>{1, 2}));
    EXPECT_EQ(tab.current_page, 1u);
}

TEST(InsertAsPages, WithoutATabNothingHappensAndNothingIsShown) {
    FakeSession session(3);
    std::vector<FileToInsert> files;
    files.push_back(pdf("a.pdf", 1));
    // A null tab is a valid argument and ends the call before any file is applied or any message
    // is set.
    insert_files_as_pages(session, nullptr, std::nullopt, std::move(files));
    EXPECT_TRUE(session.inserted.empty());
    EXPECT_TRUE(session.messages.empty());
}

TEST(InsertAsPages, ReadingRefusesFoldersAndFilesOverTheLimitBeforeReadingThem) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("folionix-insert-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "eight.pdf";
    std::ofstream(file, std::ios::binary) << "12345678";

    EXPECT_EQ(read_file_to_insert(file, 8).value_or(cos::Bytes{}).size(), 8u)
        << "a file of exactly the limit is read";
    // The same 8 bytes are over a limit of 7, so the limit itself is the largest size allowed.
    EXPECT_EQ(read_file_to_insert(file, 7).error(), "the file is larger than 7 bytes");
    // A sparse file just over the default limit: refused from its size, without reading it.
    const std::filesystem::path huge = folder / "huge.pdf";
    std::ofstream(huge).close();
    // Growing the file this way sets its size without writing the content, so the test needs no
    // gigabyte of data.
    std::filesystem::resize_file(huge, kMaxInsertedFileBytes + 1);
    EXPECT_EQ(read_file_to_insert(huge).error(), "the file is larger than 1 GiB");
    // A folder gets the system's own error text, not the size message.
    EXPECT_EQ(read_file_to_insert(folder).error(), "Is a directory");
    EXPECT_EQ(read_file_to_insert(folder / "missing.pdf").error(), "No such file or directory");
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace folionix::ui::files
