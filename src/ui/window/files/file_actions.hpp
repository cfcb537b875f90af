#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "jobs/folder_output.hpp"
#include "organize/split_points.hpp"

// The file actions the command layer runs: opening, tabs, saving, writing into a folder, split
// and extract, pages from other files, and the file watch. Each reports in the status line;
// those that ask for a file or folder finish in a later frame, when the picker answers.
namespace folionix::ui {
struct App;
}

namespace folionix::ui::files {

// --- Opening and tabs ---

// Opens a file: a tab already showing the same file becomes current, a path already waiting to
// open is not queued twice, anything else goes to the open worker. `then_command` runs once the
// document is shown (on the existing tab at once).
void open_file(App& app, const std::filesystem::path& path,
               std::optional<std::string> then_command = std::nullopt);

// File > Open: picks several files and opens each as above.
void pick_and_open(App& app);

// Closes a tab that has nothing unsaved and answers true; a tab with unsaved changes stays and
// the answer is false, so the caller asks the user first.
bool request_close_tab(App& app, std::size_t tab);

// Reopens the most recently closed file, if any.
void reopen_closed_tab(App& app);

// Moves a tab; the current tab stays current. Out-of-range or equal indices do nothing.
void move_tab(App& app, std::size_t from, std::size_t to);

// --- Saving ---

// File > Save (`save_as` false) and Save As (true) for a tab. A document without a file, or a
// file that can't be updated in place, asks for a path. True when saved at once.
bool save_tab(App& app, std::size_t tab, bool save_as);

// Writes the document to `path` and makes it the document's file. True when written and
// re-read; the status line says "Saved {name}" or why not.
bool save_document(App& app, std::uint64_t document, const std::filesystem::path& path,
                   bool rewrite_allowed);

// Asks for a folder and writes the files there. A name already in the folder is never
// replaced: the new file gets "name (2).ext", "name (3).ext", ...
void save_files_into_folder(App& app, std::vector<jobs::OutputFile> files, std::string title);

// --- Split and extract ---

// Splits the current document by a page rule and asks for a folder for the parts.
void split_document(App& app, const organize::SplitRule& rule);
// Splits so that each part holds at most `limit` bytes (a part always has one page).
void split_by_size(App& app, std::uint64_t limit);
// Splits before every page a top-level bookmark leads to; parts are named after the bookmarks.
void split_by_bookmarks(App& app);

struct ExtractChoice {
    std::vector<std::uint64_t> pages;  // 0-based, in output order; empty: the selection
    bool separate_files = false;       // one file per page into a folder, else one new tab
    bool delete_after = false;         // delete the pages from the source once extracted
    std::string name;                  // stem typed by the user; empty: the document's name
};
// Extracts pages of the current document. The pages leave the source only after the extract
// succeeded (opened as a tab, or every file written).
void extract_pages(App& app, const ExtractChoice& choice);

// Opens bytes an action produced as a new, unsaved document in a new current tab and shows
// `message` (translated). False when the bytes don't open ("Couldn't open the result: {e}").
bool open_result(App& app, const std::string& name, cos::SharedBuffer bytes,
                 std::string_view message);

// --- Pages from other files ---

// Asks for files whose pages go before page `before` (0-based; none: after the selection or at
// the end) of the current document.
void pick_pages_to_insert(App& app, std::optional<std::uint64_t> before);

// Rotates the given pages (the selection when empty) of the current document by a multiple
// of 90 degrees, as one undoable step.
void rotate_pages(App& app, std::vector<std::uint64_t> pages, int degrees);

// --- Watching open files ---

// Once per frame: hands the watcher the files of the open documents and applies the changes it
// found. An unchanged document is reloaded from the new bytes; one with unsaved changes is only
// marked changed on disk, so nothing typed is lost.
void sync_file_watch(App& app);

// Reads a tab's document again from new bytes, keeping the tab.
bool reload_document(App& app, std::size_t tab, cos::SharedBuffer bytes);

}  // namespace folionix::ui::files
