#pragma once

#include <variant>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "annot/links/link_info.hpp"
#include "ui/canvas/linked_pdf.hpp"
#include "ui/window/files/file_state.hpp"
#include "cos/byte_buffer.hpp"
#include "engine/session/open_document.hpp"
#include "jobs/file_dialog.hpp"
#include "jobs/folder_output.hpp"
#include "organize/split_points.hpp"
#include "ui/dialogs/page_dialogs.hpp"
#include "ui/window/open/pending_open.hpp"

// The file actions the command layer runs: opening, tabs, saving, writing into a folder, split
// and extract, pages from other files, and the file watch. Each reports in the status line;
// those that ask for a file or folder finish in a later frame, when the picker answers.
namespace folionix::ui {
struct App;
struct AppCore;
}

namespace folionix::ui::dialogs {
struct PageToolDialogs;
}  // namespace folionix::ui::dialogs

namespace folionix::ui::files {

// --- Opening and tabs ---

// Opens a file: a tab already showing the same file becomes current, a path already waiting to
// open is not queued twice, anything else goes to the open worker. `then_command` runs once the
// document is shown (on the existing tab at once).
void open_file(AppCore& app, const std::filesystem::path& path,
               std::optional<std::string> then_command = std::nullopt);
// Opens a file of the last session again: its tab goes to the saved page when it arrives.
void reopen_session_file(AppCore& app, const std::filesystem::path& path, SessionPlace place);
// Opens the stored last session's files (when the setting asks for it) beside the files named
// on the command line and those a recovery snapshot offers; the stored session is emptied.
void reopen_last_session(AppCore& app, std::span<const std::string> launch_files);

// File > Open: picks several files and opens each as above.
void pick_and_open(AppCore& app);

// Reopens the most recently closed file, if any.
void reopen_closed_tab(AppCore& app);

// Moves a tab; the current tab stays current. Out-of-range or equal indices do nothing.
void move_tab(AppCore& app, std::size_t from, std::size_t to);

// --- Saving ---

// File > Save (`save_as` false) and Save As (true) for a tab. A document without a file, or a
// file that can't be updated in place, asks for a path. True when saved at once.
bool save_tab(App& app, std::size_t tab, bool save_as);

// Writes the document to `path` and makes it the document's file, then runs `then`. With a
// window the writing runs on a worker (see save_job.hpp) and this answers whether it started;
// without one, whether it was written and re-read. The status line says "Saved {name}" or why
// not.
bool save_document(App& app, std::uint64_t document, const std::filesystem::path& path,
                   bool rewrite_allowed, AfterSave then = {});

// --- Split and extract ---

// How the Split document dialog cuts the document into files.
struct SplitMode {
    struct PagesPerFile {
        std::uint64_t n = 1;  // 0 cuts as 1 does
    };
    struct BeforePages {
        std::vector<std::uint64_t> pages;  // 0-based; each starts a new file
    };
    struct MaxBytes {
        std::uint64_t limit = 0;  // a part always has one page, however large
    };
    // Before every page a top-level bookmark leads to; those parts are named after it.
    struct TopLevelBookmarks {};
    std::variant<PagesPerFile, BeforePages, MaxBytes, TopLevelBookmarks> rule;
};

// Splits the current document once its pending edits are in, and asks for a folder for the
// parts.
void split_document(AppCore& app, const SplitMode& mode);

struct ExtractChoice {
    std::vector<std::uint64_t> pages;  // 0-based, in output order; empty: the selection
    bool separate_files = false;       // one file per page into a folder, else one new tab
    bool delete_after = false;         // delete the pages from the source once extracted
    std::string name;                  // stem typed by the user; empty: the document's name
};
// Extracts pages of the current document. The pages leave the source only after the extract
// succeeded (opened as a tab, or every file written).
void extract_pages(AppCore& app, const ExtractChoice& choice);

// The comment summary of the current document, in the order chosen in Summarize Options, opened
// as a new unsaved tab.
void summarize_comments(AppCore& app, const dialogs::PageToolDialogs& page_tools);

// Opens bytes an action produced as a new, unsaved document in a new current tab and shows
// `message` (translated). False when the bytes don't open ("Couldn't open the result: {e}").
bool open_result(AppCore& app, const std::string& name, cos::SharedBuffer bytes,
                 std::string_view message);
// The same without a message of success: the status line stays as it was.
bool open_unsaved_result(AppCore& app, const std::string& name, cos::SharedBuffer bytes);

// --- Pages from other files ---

// Asks for files whose pages go before page `before` (0-based; none: after the selection or at
// the end) of the current document.
void pick_pages_to_insert(AppCore& app, std::optional<std::uint64_t> before);

// Rotates the pages the Rotate Pages choices name (all, the selection or the current page, or a
// range; then kept by parity and orientation) of the current document, as one undoable step.
void rotate_pages(AppCore& app, const dialogs::RotateOptions& choices);

// --- Watching open files ---

// Once per frame: hands the watcher the files of the open documents and applies the changes it
// found. An unchanged document is reloaded from the new bytes; one with unsaved changes is only
// marked changed on disk, so nothing typed is lost.
void sync_file_watch(AppCore& app);

// Reads a tab's document again from new bytes, keeping the tab.
bool reload_document(AppCore& app, std::size_t tab, cos::SharedBuffer bytes);

}  // namespace folionix::ui::files

// --- Documents arriving ---

namespace folionix::ui::files {

// Makes a parsed document part of the session and shows it: its tab (current when `activate`),
// the view the document asks for (layout, zoom, first page) and, for a document with a file, a
// place at the top of the recent files. Answers the new document's id.
std::uint64_t add_opened_document(AppCore& app, const std::string& name,
                                  const std::optional<std::string>& path, std::uint64_t size,
                                  engine::OpenDocument document, bool activate);

// Puts a file at the front of the recent files: an entry with the same path bytes goes, and the
// list keeps its newest `kMaxRecentFiles`.
inline constexpr std::size_t kMaxRecentFiles = 12;
void remember_recent_file(AppCore& app, const std::string& name, const std::string& path,
                          std::uint64_t pages, std::uint64_t size);

// Turns the bytes of a picture (PNG or JPEG) into a new, unsaved PDF named after the file;
// other pictures and text files are refused with the reason. Errors as text for
// "Couldn't open {name}: {e}".
std::expected<void, std::string> open_converted(AppCore& app, const std::string& name,
                                                cos::SharedBuffer bytes);

// --- Passwords ---

// The open-password prompt's answer: the typed password, or none when it was cancelled.
void answer_open_password(AppCore& app, std::optional<std::string> password);

// Asks for the permissions password of the active tab's document; `then` runs once the
// restrictions are lifted. Nothing happens without an active document.
void ask_permissions_password(AppCore& app, std::optional<std::string> then);

// The permissions-password prompt's answer: the typed password, or none when it was cancelled.
// A wrong password asks again; the follow-up runs only while its document is still the active
// tab's.
void answer_permissions_password(AppCore& app, std::optional<std::string> password);

}  // namespace folionix::ui::files

namespace folionix::ui::files {

// Applies the open worker's answer to one request: the new tab with its stamp, destination,
// recovery entry and follow-up command, a converted picture, a password prompt or the failure.
void apply_open_reply(AppCore& app, PendingOpen& open, OpenReply& reply);

// --- Linked PDFs ---

// A link asked to open another PDF. The link's file specification is resolved against the
// linking document's folder; a file outside that folder is only opened once the user agreed.
void follow_file_link(AppCore& app, std::uint64_t document, std::string_view spec,
                      LinkDestination destination);
// The link into another PDF file the page view was asked to follow, if any: followed as
// follow_file_link does, and dropped whatever comes of it.
void follow_requested_link(AppCore& app, std::optional<canvas::LinkedPdfRequest>& request);
// The destination a go-to-remote link names, as the opened file's tab applies it.
LinkDestination remote_destination(const annot::RemoteFile& file);
// Queues the linked file on the open worker; it opens in a new current tab.
void open_linked_pdf(AppCore& app, const std::filesystem::path& path, LinkDestination destination);
// The linked-PDF prompt's answer; the prompt is cleared either way.
void answer_linked_pdf_prompt(AppCore& app, bool accepted);
// Shows the destination in the newest tab, which a linked document has just opened in.
void apply_linked_destination(AppCore& app, const LinkDestination& destination);

}  // namespace folionix::ui::files

namespace folionix::ui::files {

// --- Attachments ---

// Reads attachment `index` of a document's inspection report and either opens it as a new,
// unsaved document in a tab or asks where to save it. A missing document or index does nothing.
void open_attachment(AppCore& app, std::uint64_t document, std::size_t index, bool open_in_tab);
// The same for the file-attachment comment at (page, annotation index) of the shown document.
void open_comment_attachment(AppCore& app, std::size_t page, std::size_t annotation,
                             bool open_in_tab);
// The same on a given document, which need not be the shown one (the other half of a
// side-by-side comparison).
void open_comment_attachment_of(AppCore& app, std::uint64_t document, std::size_t page,
                                std::size_t annotation, bool open_in_tab);

// Asks for a file and attaches it to the shown document as a file-attachment comment at `at`
// (page points) on `page`, as one undoable change. Files above kMaxAttachedFileBytes are refused.
inline constexpr std::uint64_t kMaxAttachedFileBytes = 256ull << 20;
void pick_file_to_attach(AppCore& app, std::uint64_t page, double x, double y);
// Attaches the file at `path` as above; false when it was not attached (the status says why).
bool attach_file(AppCore& app, std::uint64_t page, double x, double y,
                 const std::filesystem::path& path);

}  // namespace folionix::ui::files

namespace folionix::ui::files {
// The file name of the file embedded in the shown document's file-attachment comment at
// (page, annotation index); none when that comment carries no embedded file.
std::optional<std::string> comment_attachment_name(const AppCore& app, std::size_t page,
                                                   std::size_t annotation);
}  // namespace folionix::ui::files

namespace folionix::ui::files {

// --- Folders pinned to Home ---

// Pins a folder (the status line says whether it was pinned); true when it is pinned afterwards.
bool pin_folder(AppCore& app, std::string_view folder);
// Unpins a folder: it leaves the pinned list, its listing and Home's expanded folders.
void unpin_folder(AppCore& app, std::string_view folder);
// "Pin folder to Home…": asks for a folder and pins it.
void pick_pinned_folder(AppCore& app);
// Called on every frame Home draws, with the frame time in seconds: takes a finished listing
// and starts a new one after a pin or when the last one is 5 seconds old.
inline constexpr double kPinnedRelistSeconds = 5;
void refresh_pinned_folders(AppCore& app, double now);

}  // namespace folionix::ui::files

namespace folionix::ui::files {

// --- Picked files by purpose ---

// What files picked in a generic file dialog are for; the numbers are stored in requests.
enum class PickPurpose : std::uint8_t {
    Font = 0,
    Combine = 1,
    InsertPages = 2,
    ReplacePages = 3,
    RecognizeText = 4,
    CreatePdf = 5,
    ConvertToPdfs = 6,
    WordList = 7,
};

// Whether the answer is bound to the document shown when the dialog opened.
bool purpose_binds_document(PickPurpose purpose);

// A picked file read whole: its name (the path's last part, or "file.pdf" without one) and bytes.
struct ReadFile {
    std::string name;
    cos::Bytes bytes;
};

// Applies files already read for a purpose that takes them whole: the replacement pages, the
// files of one new PDF, a word list. The other purposes read their files in their own way and
// are not handed here.
void apply_read_files(App& app, PickPurpose purpose, std::uint64_t data, std::vector<ReadFile> files);

// Applies picked paths for a purpose; `data` is the purpose's own value (the page being edited
// for Font). Reports in the status line; an empty list does nothing.
void apply_picked_files(App& app, PickPurpose purpose, std::uint64_t data,
                        const std::vector<std::filesystem::path>& paths);

// File > Open: several files, PDF first, then images and text; every chosen file is opened.
void pick_files_to_open(AppCore& app);

// The generic file picker: one or several files handed to pickers::apply_picked.
void pick_files_for(App& app, PickPurpose purpose, std::uint64_t data, jobs::DialogRequest request,
                    bool several);

// The picker of documents for a purpose, untitled, with that purpose's filters.
void pick_documents(App& app, PickPurpose purpose, bool several);

// Word lists are refused above this size, before they are read.
inline constexpr std::uint64_t kMaxWordListBytes = 1'048'576;
// Fonts are read up to this many bytes; a longer file reaches the font edit cut.
inline constexpr std::uint64_t kFontReadBytes = (16ull << 20) + 1;

}  // namespace folionix::ui::files

namespace folionix::ui::pickers {

// What a finished file picker does with its paths: without a purpose (File > Open) each path
// is opened, in the dialog's order; with one they go to files::apply_picked_files.
void apply_picked(App& app, std::optional<files::PickPurpose> purpose, std::uint64_t data,
                  const std::vector<std::filesystem::path>& paths);

}  // namespace folionix::ui::pickers
