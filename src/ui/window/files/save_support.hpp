#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "cos/byte_buffer.hpp"
#include "ui/window/files/file_state.hpp"

// The steps of saving that the prompts and the file watch share with the Save commands.
namespace folionix::ui {
struct App;
struct AppCore;
}

namespace folionix::ui::files {

// The name the save dialog suggests: the document's name, with ".pdf" added unless it already
// ends so in any letter case.
std::string suggested_pdf_name(std::string_view name);

// Whether the file at `path` differs from the stamp recorded for the document at its last open,
// save or reload; false when nothing was recorded or the file is gone.
bool changed_on_disk(const App& app, std::uint64_t document, const std::filesystem::path& path);

// Opens the save dialog for the document; the chosen path is saved with `save_to_path`, which
// runs `then` after a successful save. A cancelled dialog runs nothing.
bool pick_save_path(App& app, std::uint64_t document, bool rewrite_allowed, AfterSave then = {});

// Saves to `target` and runs `then` once that succeeded, or holds the request with `then` in
// `pending_overwrite` (false) when the target is the document's own file and another program
// changed it since.
bool save_to_path(App& app, std::uint64_t document, const std::filesystem::path& target,
                  bool rewrite_allowed, AfterSave then = {});

// How storing a document's bytes in a file ended; `error` says why for the failures, `bytes`
// are what was written.
struct StoredFile {
    enum class End : std::uint8_t { Written, Cancelled, NotMade, NotWritten };
    End end = End::NotMade;
    std::string error;
    cos::SharedBuffer bytes;
};

// The answers of the changed-on-disk question.
enum class OverwriteAnswer : std::uint8_t { SaveAnyway, SaveAs, Cancel };
void answer_overwrite(App& app, OverwriteAnswer answer);

// Sets or clears the document's changed-on-disk mark, which the page view shows as a bar
// offering to reload.
void mark_changed_on_disk(AppCore& app, std::uint64_t document, bool changed);

// The tabs of a document take its page count after the document changed underneath them.
void sync_tab_pages(AppCore& app, std::uint64_t document);

}  // namespace folionix::ui::files
