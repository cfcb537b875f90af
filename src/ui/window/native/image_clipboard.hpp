#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>

// Pictures and file lists on the system clipboard. The toolkit's clipboard carries text only, so
// these are handed to the X11 clipboard program (xclip), which keeps serving them after the call
// returns.
namespace folionix::ui {

// Copies RGBA pixels (row by row) as a PNG picture; the error text says why not.
std::expected<void, std::string> copy_picture_to_clipboard(std::uint32_t width,
                                                           std::uint32_t height,
                                                           std::span<const std::uint32_t> pixels);
std::expected<void, std::string> copy_picture_to_clipboard(std::uint32_t width,
                                                           std::uint32_t height,
                                                           std::span<const std::uint8_t> rgba);

// Files on the clipboard as a file list (text/uri-list), as a file manager copies them.
std::expected<void, std::string> copy_files_to_clipboard(
    std::span<const std::filesystem::path> paths);

// The list as offered: one percent-encoded file:// address per line, each ended by CR LF.
std::string file_uri_list(std::span<const std::filesystem::path> paths);

}  // namespace folionix::ui
