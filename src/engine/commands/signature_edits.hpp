#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/commands/edit_op.hpp"
#include "engine/document/page_info.hpp"
#include "signature_image/picture.hpp"

// Where a saved Fill & Sign signature or initials lands on a page, and the edits that put it
// there: the left edge on the clicked point, centred on it vertically, upright for the reader
// of the turned page.
namespace folionix::engine {

// The rectangle the picture takes at the point: fitted into 150 × 32 points (24 for initials)
// and turned with the page's rotation; none when a number is not finite or the picture has no
// width or height.
std::optional<Rect> signature_placement_rect(const signature_image::Picture& picture,
                                             const PageInfo& page, Point at, bool initials);

// The filled outlines of the text in the signature typeface, `height` points high, with their
// rectangle; none when the text has no outlines, no advance or a number is not finite.
std::optional<comment_tool::SignatureBox> typed_signature_shape(Point anchor,
                                                                std::string_view text,
                                                                double height,
                                                                std::uint16_t rotation);

// The picture as a stamp named "Signature" (or "Initials") in a batch named "Add signature" (or
// "Add initials"); none without a picture or when a size is not finite.
std::optional<EditOp> signature_placement_op(const signature_image::Picture& picture,
                                             std::uint64_t page, const PageInfo& record,
                                             Point anchor, bool initials,
                                             const std::string& author);

}  // namespace folionix::engine
