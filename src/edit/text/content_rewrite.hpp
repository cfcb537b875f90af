#pragma once

#include <cstddef>
#include <vector>

#include "content/joined_content.hpp"
#include "content/operation.hpp"
#include "cos/byte_buffer.hpp"
#include "edit/text/duplicate_runs.hpp"

namespace folionix::edit {

// What a show that starts a line by itself (' and ") does before it draws: the spacing it sets
// and the move to the next line, which whatever takes its place must keep.
std::vector<content::Operation> next_line_moves(const content::Operation& show);

// The page's streams with new operations written in front of the operation at `insert_at`
// (in its place when it is to be removed) and the operations of `remove` deleted; a removed show
// that starts a line leaves its moves, for the text after it.
std::vector<cos::Bytes> insert_and_remove_operations(
    const content::JoinedContent& joined, const std::vector<content::Operation>& operations,
    std::size_t insert_at, std::vector<content::Operation> new_operations,
    const OperationSet& remove);

}  // namespace folionix::edit
