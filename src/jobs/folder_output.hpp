#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/byte_buffer.hpp"
#include "jobs/continuation.hpp"
#include "platform/error.hpp"

// Finished files written into a folder the user picked (saving an image, a certificate or a
// report, splitting, extracting pages). The user chose only the folder and never saw the names,
// so an existing file is never replaced: the new one gets the first free name "name (2).ext",
// "name (3).ext", ...
namespace folionix::jobs {

struct OutputFile {
    std::string name;  // a plain file name, checked by the action that made it
    cos::SharedBuffer bytes;
};

// Extracting pages, with the wish to delete them from the document afterwards.
struct ExtractRequest {
    std::optional<std::uint64_t> revision;  // the document's revision when extraction started
    std::vector<std::uint64_t> pages;       // 0-based
    std::uint64_t document = 0;
    bool delete_after = false;
    std::vector<OutputFile> files;
};

// Writes one file whole or not at all (the atomic writer; tests put a failing one in its place).
using FolderFileWriter = std::function<platform::Result<void>(const std::filesystem::path&,
                                                              std::span<const std::uint8_t>)>;

// How far the numbering goes before the folder counts as full of that name: the name itself,
// then " (2)" up to " (10000)".
inline constexpr unsigned kMaxNameNumber = 10000;

// "report.pdf", 2 -> "report (2).pdf"; a name without extension (or a dot file) gets the number
// at its end.
std::string numbered_name(std::string_view name, unsigned number);

struct FolderWriteResult {
    bool all_written = false;
    std::string message;                        // translated, placeholders filled
    std::vector<std::filesystem::path> written;  // where each written file went, in order
};

// Writes the files in order, each under its own name or the first free numbered one. The first
// failure stops: files written stay, later ones are not tried, and the message is "Couldn't write
// {name}: {e}". Otherwise "Wrote 1 file to {dir}" or "Wrote {n} files to {dir}".
FolderWriteResult write_files_to_folder(std::span<const OutputFile> files,
                                        const std::filesystem::path& folder,
                                        const FolderFileWriter& writer = {});

inline constexpr std::string_view kPagesKeptMessage =
    "The pages were extracted but not deleted, because the document changed while you were "
    "choosing a folder.";

// kPagesKeptMessage in the interface language.
std::string_view pages_kept_message();

// Whether the extracted pages may now be deleted: the user asked for it, and the document is
// still open at the revision it had when the extraction started and is the one in the current
// tab. `document_revision` is that document's current revision (none when it was closed).
bool may_delete_extracted_pages(const ExtractRequest& request,
                                std::optional<std::uint64_t> current_tab_document,
                                std::optional<std::uint64_t> document_revision);

// The undo name of the deletion.
std::string_view delete_pages_label(std::size_t page_count);

// The folder picker's continuation for finished files: writes them into the first picked folder
// and hands the message to `set_status`. A cancelled picker never runs it, so the files are
// dropped without a word.
template <typename App, typename SetStatus>
Continuation<App> files_folder_continuation(std::vector<OutputFile> files, SetStatus set_status) {
    return [files = std::move(files), set_status = std::move(set_status)](
               App& app, PickedPaths paths) mutable {
        const std::filesystem::path* folder = first_path(paths);
        if (folder == nullptr) return;
        set_status(app, write_files_to_folder(files, *folder).message);
    };
}

// The folder picker's continuation for extracted pages. After writing (and only when every file
// was written) it deletes the pages if the user asked and `may_delete_extracted_pages` allows it;
// otherwise the status shows kPagesKeptMessage (translated) in place of the "Wrote" message.
// `document_state(app)` gives the current tab's document and the revision of the request's
// document (none when closed); `delete_pages(app, pages, label)` runs the undoable deletion on the
// current tab and reports through the editing layer.
template <typename App, typename SetStatus, typename DocumentStateOf, typename DeletePages>
Continuation<App> extract_folder_continuation(ExtractRequest request, SetStatus set_status,
                                              DocumentStateOf document_state,
                                              DeletePages delete_pages) {
    return [request = std::move(request), set_status = std::move(set_status),
            document_state = std::move(document_state),
            delete_pages = std::move(delete_pages)](App& app, PickedPaths paths) mutable {
        const std::filesystem::path* folder = first_path(paths);
        if (folder == nullptr) return;
        FolderWriteResult written = write_files_to_folder(request.files, *folder);
        set_status(app, written.message);
        if (!written.all_written || !request.delete_after) return;
        const auto [tab_document, revision] = document_state(app, request.document);
        if (may_delete_extracted_pages(request, tab_document, revision)) {
            delete_pages(app, request.pages, delete_pages_label(request.pages.size()));
        } else {
            set_status(app, std::string(pages_kept_message()));
        }
    };
}

}  // namespace folionix::jobs
