#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "signature_image/picture.hpp"
#include "ui/canvas/signature_scan.hpp"

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

// The signature editor's road from its picture button to its picture: the file picker, the
// picked file read and decoded, and the two handlers that take a picture or a photo.
namespace folionix::ui::fill_sign {

// A picked signature file's bytes, at most the picture size limit and one byte more, so that an
// oversized file is refused by its size without being read to its end; the system's words for
// a failure.
std::expected<std::vector<std::uint8_t>, std::string> read_signature_file(
    const std::filesystem::path& path);

// Opens the file picker for the editor's source (a photo or a picture file). The answer is
// used only while the same editor is still open for the same mark and source.
void pick_signature_file(App& app);

// Files dropped on the window go to the editor while it shows its Image or Scan tab.
bool signature_editor_takes_drops(const App& app);
// The first dropped file, read (up to the size limit and a byte more) and decoded as a picked
// one would be.
void take_dropped_signature_file(App& app, const std::optional<std::string>& path,
                                 std::optional<std::vector<std::uint8_t>> bytes);

// A decoded picture (paper already cleared), or the error text of its loading.
void signature_image_loaded(App& app,
                            std::expected<signature_image::Picture, std::string> outcome);
// A decoded photo, or the error text of its loading: the scan starts on the ink found in it.
void signature_photo_loaded(App& app,
                            std::expected<std::shared_ptr<const canvas::ScanPhoto>, std::string> outcome);

}  // namespace folionix::ui::fill_sign
