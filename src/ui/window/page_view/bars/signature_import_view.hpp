#pragma once

#include <expected>
#include <string>

#include "signature_image/picture.hpp"
#include "ui/canvas/signature_scan.hpp"

namespace folionix::ui {
struct App;
}  // namespace folionix::ui

// The signature editor's road from its picture button to its picture: the file picker, the
// picked file read and decoded, and the two handlers that take a picture or a photo.
namespace folionix::ui::fill_sign {

// Opens the file picker for the editor's source (a photo or a picture file). The answer is
// used only while the same editor is still open for the same mark and source.
void pick_signature_file(App& app);

// A decoded picture (paper already cleared), or the error text of its loading.
void signature_image_loaded(App& app,
                            std::expected<signature_image::Picture, std::string> outcome);
// A decoded photo, or the error text of its loading: the scan starts on the ink found in it.
void signature_photo_loaded(App& app, std::expected<canvas::ScanPhoto, std::string> outcome);

}  // namespace folionix::ui::fill_sign
