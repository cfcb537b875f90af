#pragma once

#include <optional>
#include <span>
#include <vector>

#include "content/operation.hpp"
#include "geom/matrix.hpp"
#include "redact/area.hpp"

namespace folionix::redact::interp {

// A number redaction writes into content: an Integer when it is whole and below 10^15 in
// magnitude, else a Real rounded to four decimals.
cos::Object content_number(double value);

}  // namespace folionix::redact::interp

namespace folionix::redact {

// The clip that keeps drawing inside `box` (page space) out of every mark overlapping it: per
// such mark a path around the box grown by 10 and one around the mark the other way round, then
// W* n, all mapped back through the inverse of `ctm`. None when `ctm` cannot be inverted; empty
// when no mark overlaps the box.
std::optional<std::vector<content::Operation>> exclusion_clip(std::span<const Area> marks,
                                                              const geom::Matrix& ctm,
                                                              const Area& box);

}  // namespace folionix::redact
