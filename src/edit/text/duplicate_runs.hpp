#pragma once

#include <cstddef>
#include <unordered_set>
#include <vector>

#include "edit/error.hpp"
#include "edit/text/text_run.hpp"

namespace folionix::edit {

// Operation indices an edit removes.
using OperationSet = std::unordered_set<std::size_t>;

// The operations of every page run that draws the same words over one of the targets (or an
// invisible copy of them), so that an edit leaves no stale copy behind. The targets' own
// operations are included when their boxes have an area.
OperationSet duplicate_run_operations(const std::vector<TextRun>& runs,
                                      const std::vector<const TextRun*>& targets);

// Refuses removing operations that draw text used as a clipping path.
Result<void> check_clip_text(const std::vector<TextRun>& runs, const OperationSet& removed);

}  // namespace folionix::edit
