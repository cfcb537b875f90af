#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "cos/byte_buffer.hpp"
#include "jobs/continuation.hpp"
#include "jobs/file_dialog.hpp"

// What happens with the answer of the file dialogs that only need the file system: saving an
// attachment's bytes, and picking the source file of page marks. Each is decided when the dialog
// opens and runs on the interface thread once a path comes back.
namespace folionix::jobs {

// Writes an attachment's bytes whole to the picked path and gives the status-line text: "Saved
// {name}" with the whole path, or "Couldn't save: {e}" with the write error.
std::string save_attachment(std::span<const std::uint8_t> bytes, const std::filesystem::path& path);

template <typename App, typename SetStatus>
Continuation<App> save_attachment_continuation(cos::SharedBuffer bytes, SetStatus set_status) {
    return [bytes = std::move(bytes), set_status = std::move(set_status)](
               App& app, PickedPaths paths) mutable {
        const std::filesystem::path* path = first_path(paths);
        if (path == nullptr)
            return;
        set_status(
            app, save_attachment(bytes ? bytes->bytes() : std::span<const std::uint8_t>{}, *path));
    };
}

// The file a page-marks dialog (header and footer, watermark, background) draws from.
struct PickedSourceFile {
    std::string name;  // the file name as text; empty when the path has none
    cos::SharedBuffer bytes;
};

// The picked file read whole, or none when it cannot be read.
std::optional<PickedSourceFile> read_source_file(const std::filesystem::path& path);

// The open dialog for a page-marks source file.
DialogRequest marks_source_dialog(std::string title);

// Bound to the page-marks dialog that asked: `current_generation(app)` brings the dialog
// generation up to date and returns it; when it is no longer `generation` the dialog was closed or
// replaced meanwhile and the answer is ignored. Otherwise `source_slot(app)` (the dialog's
// std::optional<PickedSourceFile>) takes the file, replacing an earlier one; a file that cannot be
// read empties the slot without a message, so the dialog never keeps showing a file it no
// longer has.
template <typename App, typename CurrentGeneration, typename SourceSlot>
Continuation<App> marks_source_continuation(std::uint64_t generation,
                                            CurrentGeneration current_generation,
                                            SourceSlot source_slot) {
    return [generation, current_generation = std::move(current_generation),
            source_slot = std::move(source_slot)](App& app, PickedPaths paths) mutable {
        const std::filesystem::path* path = first_path(paths);
        if (path == nullptr)
            return;
        if (current_generation(app) != generation)
            return;
        source_slot(app) = read_source_file(*path);
    };
}

}  // namespace folionix::jobs
