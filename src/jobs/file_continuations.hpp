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
// attachment's bytes. It is decided when the dialog opens and runs on the interface thread once
// a path comes back.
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

}  // namespace folionix::jobs
