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

// The clip that keeps drawing inside `box` (page space) out of every area overlapping it: per
// such area a path around the box grown by 10 and one around the area the other way round, then
// W* n, all mapped back through the inverse of `ctm`. None when `ctm` cannot be inverted; empty
// when no area overlaps the box.
std::optional<std::vector<content::Operation>> clip_out_areas(std::span<const Area> areas,
                                                              const geom::Matrix& ctm,
                                                              const Area& box);

}  // namespace folionix::redact::interp
