#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "content/joined_content.hpp"
#include "content/operation.hpp"
#include "cos/byte_buffer.hpp"
#include "edit/text/duplicate_runs.hpp"
#include "geom/matrix.hpp"

// The edits that change operations already on a page, each one rule over rewrite_operations:
// only the operations a rewrite names are written anew, every other byte stays as it was.
// Every rewrite returns one byte vector per content stream of the joined content.
namespace folionix::edit {

using Operations = std::vector<content::Operation>;

// An edited paragraph written back: `list` (taken, left empty) goes in front of the operation at
// `insert_at`, or in its place when that index is in `remove`; every other index in `remove` is
// deleted. A deleted ' or " leaves the spacing and the line move it made (next_line_moves), so
// the text after it stays on its own line.
std::vector<cos::Bytes> rewrite_insert_delete(const content::JoinedContent& joined,
                                              const Operations& operations, std::size_t insert_at,
                                              Operations& list, const OperationSet& remove);

// Each operation whose index is in `map` is replaced by its list (an empty one deletes it); the
// entries used are taken out of the map.
std::vector<cos::Bytes> rewrite_by_index_map(const content::JoinedContent& joined,
                                             const Operations& operations,
                                             std::unordered_map<std::size_t, Operations>& map);

// As rewrite_insert_delete, except that the operation at `index` is always replaced by `list`.
std::vector<cos::Bytes> rewrite_replace_delete(const content::JoinedContent& joined,
                                               const Operations& operations, std::size_t index,
                                               Operations& list, const OperationSet& remove);

// A crop of the drawing unit first..last around the Do at `do_index` (all three equal when the
// Do stands alone): a lone Do becomes q, the clip, the Do, Q; otherwise the clip goes in front of
// the operation after the unit's q, or replaces the old clip [begin, end) when there is one.
std::vector<cos::Bytes> rewrite_crop(const content::JoinedContent& joined,
                                     const Operations& operations, std::size_t first,
                                     std::size_t last, std::size_t do_index, const Operations& clip,
                                     std::optional<std::pair<std::size_t, std::size_t>> old_clip);

// The operation at `index` replaced by a copy of `list` (deleted when it is empty).
std::vector<cos::Bytes> rewrite_replace_one(const content::JoinedContent& joined,
                                            const Operations& operations, std::size_t index,
                                            const Operations& list);

// The cm at `index` replaced by one cm of the six numbers.
std::vector<cos::Bytes> rewrite_set_matrix(const content::JoinedContent& joined,
                                           const Operations& operations, std::size_t index,
                                           const geom::Matrix& matrix);

// The unit first..last wrapped in q, a cm of the six numbers, ..., Q.
std::vector<cos::Bytes> rewrite_wrap_range(const content::JoinedContent& joined,
                                           const Operations& operations, std::size_t first,
                                           std::size_t last, const geom::Matrix& matrix);

struct ClipMove {
    geom::Matrix matrix;
    bool in_front = false;  // in front of the operation, or in its place
};

// A wrapped drawing: `first` is the matrix put in front of it; `second` is the caller's own.
using WrapMove = std::pair<geom::Matrix, geom::Matrix>;

// Moved images: for each operation the first table holding its index decides (clip, matrix,
// wrap), and its entry is taken out of that table.
std::vector<cos::Bytes> rewrite_move_images(const content::JoinedContent& joined,
                                            const Operations& operations,
                                            std::map<std::size_t, ClipMove>& clips,
                                            std::map<std::size_t, geom::Matrix>& matrices,
                                            std::map<std::size_t, WrapMove>& wraps);

}  // namespace folionix::edit
