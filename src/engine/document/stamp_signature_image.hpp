// The picture a placed signature stamp shows, decoded for the canvas's drag preview so that the
// stamp can be drawn at its dragged place without redrawing the page.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"

namespace folionix::engine {

// Pictures beyond these are not decoded for a preview: a preview is a convenience and must not
// hold a frame up. Any picture a signature is stored with (4 Mi pixels at most) stays within.
inline constexpr std::uint64_t kMaxPreviewPicturePixels = 4'194'304;
inline constexpr std::uint32_t kMaxPreviewPictureSide = 4096;

struct StampSignatureImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha, rows from the top
    std::array<double, 4> rect{};    // the stamp's /Rect in page space
    std::uint32_t rotation = 0;      // the picture's recorded turn: 0, 90, 180 or 270
    float opacity = 1;               // /CA, 0..1
};

// The picture of the signature or initials stamp at (page, position of /Annots). Nothing when the
// comment is not such a stamp; a message when its picture is damaged or too large (a picture
// that states no size counts as too large).
std::expected<std::optional<StampSignatureImage>, std::string> stamp_signature_image(
    const cos::Document& document, std::uint64_t page, std::uint64_t position);

}  // namespace folionix::engine
