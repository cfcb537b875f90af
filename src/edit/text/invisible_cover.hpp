#pragma once

#include <optional>
#include <vector>

#include "content/operation.hpp"
#include "edit/error.hpp"
#include "edit/text/text_run.hpp"
#include "geom/matrix.hpp"

namespace folionix::edit {

// For an invisible paragraph (a recognised-text layer), the operations that make its new text
// visible: an optional cover over the scan below its runs, then "0 Tr". Nothing for visible text.
Result<std::vector<content::Operation>> paragraph_cover_ops(const TextBlock& block,
                                                            const std::vector<TextRun>& runs,
                                                            const std::optional<Rgb>& cover,
                                                            const geom::Matrix& ctm);

}  // namespace folionix::edit
