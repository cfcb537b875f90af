#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "codec/rgba.hpp"
#include "create/image_export.hpp"
#include "engine/session/open_document.hpp"

namespace folionix::ui {
struct AppCore;
}

// A placed picture as its own file: "Copy Image in Original Format" writes it into a private
// folder and puts that file on the clipboard, so pasting into a file manager or a mail gives the
// file; "Save Image As…" offers it for saving.
namespace folionix::ui::clipboard {

// The folder for copied pictures: "Clipboard" in the portable data folder, else in the
// program's folder of the user's state folder; none without either.
std::optional<std::filesystem::path> copied_file_folder();

// Stores the copy as `name` in the folder, after removing the earlier copies this action left
// there (files of other names, folders and links are left alone). The error is the text the user
// sees after "Couldn't copy the image: ".
std::expected<std::filesystem::path, std::string> store_copied_file(
    const std::optional<std::filesystem::path>& folder, const std::string& name,
    std::span<const std::uint8_t> bytes);

// A picture of the page as its own file: JPEG data as stored, any other picture as PNG.
using ExportedImage = create::ExportedImage;
std::expected<ExportedImage, std::string> export_image(const engine::OpenDocument& doc,
                                                       std::uint64_t page, std::uint64_t image);

// The picture's own pixels, straight alpha from its soft mask; grouped artwork gives the largest
// picture inside it. A picture stored in a way read only by drawing it comes as drawn at about
// its own pixel size.
std::expected<codec::Rgba, std::string> image_pixels(const engine::OpenDocument& doc,
                                                     std::uint64_t page, std::uint64_t image);

// "Copy Image": the current document's picture as a bitmap on the clipboard; true when it is
// there. The status line says how it went.
bool copy_image(AppCore& app, std::uint64_t page, std::uint64_t image);

// "Cut Image": copied, then deleted as one undoable edit; a failed copy keeps the picture.
bool cut_image(AppCore& app, std::uint64_t page, std::uint64_t image);

// The image of the current document's page written as a file and copied; the status line says
// how it went.
void copy_image_as_file(AppCore& app, std::uint64_t page, std::uint64_t image);

// "Save Image As…": the picture's own file offered for saving as "Image page {p} #{i}.{ext}".
void save_image_as(AppCore& app, std::uint64_t page, std::uint64_t image);

}  // namespace folionix::ui::clipboard
