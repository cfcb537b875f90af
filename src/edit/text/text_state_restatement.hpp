#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_set>
#include <vector>

#include "content/operation.hpp"
#include "cos/object.hpp"
#include "edit/text/duplicate_runs.hpp"
#include "edit/text/text_run.hpp"

namespace folionix::edit {

using RunSet = std::unordered_set<std::size_t>;

// A number of the state as the page gave it, not rounded: text shown after it is measured in
// it, and a size of 9.96264 written as 9.9626 moves that text's later glyphs.
cos::Object state_number(double value);

// The operations that put a text state back: Tf (when it has a font), Tc, Tw, Tz, TL, Ts and
// the fill colour; the render mode is not restated.
std::vector<content::Operation> text_state_ops(const TextRunState& state);

// Adds the leading indices, every operation of the runs, then the trailing indices.
void extend_operation_set(OperationSet& set, const std::vector<std::size_t>& leading,
                          const std::vector<const TextRun*>& runs,
                          const std::vector<std::size_t>& trailing);

// The runs of the marked lines of a block: every run of line i when marks[i] is 1 (marks past
// the last line are ignored).
RunSet marked_line_runs(const TextBlock& block, const std::vector<std::uint8_t>& marks);

// Scans operations from `cursor` for a text-showing one outside `set` (any, when the set is
// empty); `first_index` is the operation index of operations[0]. Every operation passed counts in
// `passed`. True when one is found, the cursor then standing just after it.
bool next_text_op_outside(std::span<const content::Operation> operations, std::size_t& cursor,
                          const OperationSet& set, std::size_t first_index, std::size_t& passed);

// Places new text beside the paragraph's reference run: appends the operations that restate the
// run's text state to `ops` and, when other text shares the run's text object before it, wraps
// `ops` in ET … BT Tm so that text keeps its own state. Returns the operation index to insert at.
std::size_t place_beside_run(std::vector<content::Operation>& ops, const TextRun& reference,
                             std::span<const content::Operation> page_operations,
                             const OperationSet& removal);

}  // namespace folionix::edit
