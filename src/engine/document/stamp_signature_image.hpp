// The picture a placed signature stamp shows, ready for the canvas's drag preview so that the
// stamp can be drawn at its dragged place without redrawing the page.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "engine/document/signature_drag_preview.hpp"
#include "engine/session/open_document.hpp"

namespace folionix::engine {

struct StampSignatureImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // straight alpha, rows from the top
    std::array<double, 4> rect{};    // the stamp's /Rect in page space
    std::uint32_t rotation = 0;      // the picture's recorded turn: 0, 90, 180 or 270
    float opacity = 1;               // /CA, 0..1
};

// The drag preview of the signature or initials stamp at (page, position of /Annots) with the
// stamp's rectangle, its picture's pixels unpacked for a texture. Nothing and the messages as
// signature_drag_preview gives them.
std::expected<std::optional<StampSignatureImage>, std::string> stamp_signature_image(
    const OpenDocument& document, std::uint64_t page, std::uint64_t position);

}  // namespace folionix::engine
