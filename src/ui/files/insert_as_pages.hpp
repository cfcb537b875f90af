#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "engine/commands/edit_op.hpp"
#include "engine/error.hpp"
#include "settings/app_state.hpp"

// Files dropped on a document's pages become new pages of it: each file one undoable change,
// inserted one after the other, and the pages inserted selected at the end.
namespace folionix::ui::files {

// A file whose reading failed before it was to be inserted; `error` as read_file_to_insert
// gives it.
struct ReadFailure {
    std::string error;
};

// One file to insert. `name` is what the user knows it by (messages and the undo name); the
// content is still on disk, already in memory, or could not be read.
struct FileToInsert {
    std::string name;
    std::variant<std::filesystem::path, cos::Bytes, ReadFailure> source;
};

// The largest file read for insertion, the same as the parser's decoded-data limit: a bigger
// drop would only freeze the window while it is read and then fail to parse.
inline constexpr std::uint64_t kMaxInsertedFileBytes = std::uint64_t{1} << 30;

// Reads a whole file, refusing folders and anything over `limit` bytes before reading (and a
// file that grows past it while being read). The error is the text shown after "Couldn't read
// {name}: ".
std::expected<cos::Bytes, std::string> read_file_to_insert(
    const std::filesystem::path& path, std::uint64_t limit = kMaxInsertedFileBytes);

// Reads every file still on disk, so the insertion itself reads nothing (run off the interface
// thread when there are files to read).
void read_sources(std::vector<FileToInsert>& files);

// Where the first new page goes: `pending` when given, else after the last selected page, else
// after the current page; never past the end of the document.
std::uint64_t insertion_start(const std::set<std::uint64_t>& selection, std::uint64_t current_page,
                              std::optional<std::uint64_t> pending, std::uint64_t page_count);

// What the insertion needs of the document session and the status line. The window gives the
// real session; tests give a fake one.
class InsertionHost {
  public:
    virtual ~InsertionHost() = default;
    // The page count of the tab's document now; 0 when the session no longer has it.
    virtual std::uint64_t page_count() = 0;
    // The bytes as PDF: a PDF unchanged, other kinds converted, or the engine's refusal.
    virtual engine::Result<engine::SharedBytes> to_pdf(std::string_view name,
                                                       engine::SharedBytes bytes) = 0;
    // The page count of the parsed PDF bytes, or the engine's parse or page-tree error.
    virtual engine::Result<std::uint64_t> count_pages(std::string_view name,
                                                      const engine::SharedBytes& pdf) = 0;
    // Commits the operation as one undoable change on the tab's document; a failure is reported
    // by the host itself ("{label} failed: {e}") and answers false.
    virtual bool apply(const engine::EditOp& op) = 0;
    // Status-line messages: an English text translated and filled, or the engine's own words.
    virtual void set_status_with(
        std::string_view message,
        const std::vector<std::pair<std::string, std::string>>& placeholders) = 0;
    virtual void set_status_error(const engine::Error& error) = 0;
};

// Inserts the files, in order, into the tab's document; `tab` null does nothing at all. The
// tab's pending index (`pending`) is the caller's to take. A file that cannot be read,
// converted, parsed or inserted is reported and skipped; the rest go on at the running position.
// Ends by selecting every page inserted (when any was).
void insert_files_as_pages(InsertionHost& host, settings::DocumentTab* tab,
                           std::optional<std::uint64_t> pending, std::vector<FileToInsert> files);

}  // namespace folionix::ui::files
