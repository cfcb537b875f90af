#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cos/document.hpp"
#include "geom/matrix.hpp"
#include "redact/area.hpp"

namespace folionix::redact {

// What became of an image partly under marks.
struct ImageUntouched {};  // no pixel lies under a mark
struct ImageRefused {};    // the image cannot be rewritten: the invocation goes
using ImageRewrite = std::variant<ImageUntouched, ImageRefused, cos::Stream>;

// A copy of the image drawn through `matrix` whose pixels under a mark are blanked (cleared to
// zero, or left unpainted for an image mask), Flate-compressed. Soft masks, lossy and bitonal
// codecs, colour spaces outside the plain ones, huge or short data refuse.
ImageRewrite redact_image(const cos::Document& document, const cos::Stream& image,
                          const geom::Matrix& matrix, std::span<const Area> marks);

// The colour components of the image's colour space; none outside the plain families.
std::optional<std::uint64_t> image_components(const cos::Document& document,
                                              const cos::Dictionary& image);

// Filters whose decoding is lossless and whose output can be written back through Flate.
bool is_supported_image_filter(std::string_view name);

// A resource name for a redacted copy, "FXRedacted{n}", that neither `xobjects` holds nor this
// page's pass has handed out before; it joins `issued`, so copies on one page never share a name.
std::string fresh_xobject_name(std::vector<std::string>& issued, const cos::Dictionary& xobjects);

}  // namespace folionix::redact
