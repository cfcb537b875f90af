// What the canvas needs to show a placed signature or initials stamp while it is dragged: the
// stamp's picture as a finished signature picture, its turn and its opacity.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "engine/session/open_document.hpp"
#include "signature_image/picture.hpp"

namespace folionix::engine {

// Pictures beyond these are not decoded for a preview: a preview is a convenience and must not
// hold a frame up. Any picture a signature is stored with (4 Mi pixels at most) stays within.
inline constexpr std::uint64_t kMaxPreviewPicturePixels = 4'194'304;
inline constexpr std::uint32_t kMaxPreviewPictureSide = 4096;

// The page under the stamp is drawn by the canvas's own renderer with the stamp left out, so
// no copy of the document is saved here: that would write the whole file on the interface
// thread each time a stamp is selected.
struct SignatureDragPreview {
    signature_image::Picture image;
    std::uint32_t rotation = 0;  // the picture's recorded turn: 0, 90, 180 or 270
    float opacity = 1;           // the comment's /CA, 0..1
};

// The preview of the stamp at (page, position of /Annots). Nothing when that comment is not a
// signature or initials picture stamp; a message when the document has no parsed copy, the
// comment is missing, or its picture is damaged or too large (a picture that states no size
// counts as too large).
std::expected<std::optional<SignatureDragPreview>, std::string> signature_drag_preview(
    const OpenDocument& document, std::uint64_t page, std::uint64_t position);

}  // namespace folionix::engine
