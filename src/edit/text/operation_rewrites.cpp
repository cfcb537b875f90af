/*
 * Each rewrite states an edit as tables keyed by operation index, replacements and sometimes
 * insertions, and rewrite_operations turns them into new stream bytes. Indices refer to the
 * operations as parsed, so the entries of one rewrite don't shift each other. In a replacement an
 * empty list deletes the operation. Lists passed as `Operations&` are emptied, and tables passed
 * by reference lose the entries that were used, so a caller must not count on them afterwards.
 */
#include "edit/text/operation_rewrites.hpp"

#include "edit/text/content_rewrite.hpp"
#include "edit/text/page_content.hpp"

namespace folionix::edit {
namespace {

// The operation written again elsewhere: the parser's span does not travel with it.
content::Operation copy_of(const content::Operation& op) {
    content::Operation again = op;
    again.span = {};
    return again;
}

content::Operation cm_of(const geom::Matrix& m) {
    return content::Operation::make("cm", {m.a, m.b, m.c, m.d, m.e, m.f});
}

content::Operation bare(std::string_view name) {
    return content::Operation::make(name, {});
}

// Every index of `remove` but `keep` deleted, a show that starts a line leaving its moves.
void delete_others(const Operations& operations, const OperationSet& remove, std::size_t keep,
                   OperationReplacements& replacements) {
    // `keep` is passed over because the caller decides what happens to that operation. An index
    // past the end is skipped, since the operation itself is read to find the moves it must leave.
    for (std::size_t index : remove)
        if (index != keep && index < operations.size())
            replacements[index] = next_line_moves(operations[index]);
}

}  // namespace

std::vector<cos::Bytes> rewrite_insert_delete(const content::JoinedContent& joined,
                                              const Operations& operations, std::size_t insert_at,
                                              Operations& list, const OperationSet& remove) {
    OperationReplacements replacements;
    OperationInsertions insertions;
    // With `remove` {4, 5, 6} and `insert_at` 4, operations 5 and 6 are deleted here and 4 is
    // replaced by the list below. With `insert_at` 3, all three are deleted and the list goes in
    // front of 3, which stays.
    delete_others(operations, remove, insert_at, replacements);
    // std::exchange leaves the caller's list truly empty; a plain move would promise only a valid
    // state.
    if (remove.contains(insert_at))
        replacements[insert_at] = std::exchange(list, {});
    else
        insertions[insert_at] = std::exchange(list, {});
    return rewrite_operations(joined, operations, std::move(replacements), std::move(insertions));
}

std::vector<cos::Bytes> rewrite_by_index_map(const content::JoinedContent& joined,
                                             const Operations& operations,
                                             std::unordered_map<std::size_t, Operations>& map) {
    OperationReplacements replacements;
    // Ends early once the map is empty. Entries for indices past the last operation are not used
    // and stay in the map.
    for (std::size_t index = 0; index < operations.size() && !map.empty(); ++index)
        if (auto entry = map.find(index); entry != map.end()) {
            replacements[index] = std::move(entry->second);
            map.erase(entry);
        }
    return rewrite_operations(joined, operations, std::move(replacements));
}

std::vector<cos::Bytes> rewrite_replace_delete(const content::JoinedContent& joined,
                                               const Operations& operations, std::size_t index,
                                               Operations& list, const OperationSet& remove) {
    OperationReplacements replacements;
    delete_others(operations, remove, index, replacements);
    // delete_others left this index alone, so the list takes its place whether or not `remove`
    // names it. An empty list therefore deletes the operation.
    replacements[index] = std::exchange(list, {});
    return rewrite_operations(joined, operations, std::move(replacements));
}

std::vector<cos::Bytes> rewrite_crop(const content::JoinedContent& joined,
                                     const Operations& operations, std::size_t first,
                                     std::size_t last, std::size_t do_index, const Operations& clip,
                                     std::optional<std::pair<std::size_t, std::size_t>> old_clip) {
    OperationReplacements replacements;
    OperationInsertions insertions;
    // A lone Do has no q and Q around it, so it gets a pair of its own; without them the clip
    // would also cut whatever the page draws next.
    if (first == last) {
        if (do_index < operations.size()) {
            Operations wrapped{bare("q")};
            wrapped.insert(wrapped.end(), clip.begin(), clip.end());
            wrapped.push_back(copy_of(operations[do_index]));
            wrapped.push_back(bare("Q"));
            replacements[do_index] = std::move(wrapped);
        }
    } else if (old_clip) {
        // The new clip takes the place of the old one's first operation and the rest are deleted.
        // With `first` 10 and an old clip [11, 14), operation 11 becomes the new clip and 12 and
        // 13 go. Operation `first` + 1 is overwritten whatever the range says, so the old clip has
        // to begin there.
        for (std::size_t index = old_clip->first; index < old_clip->second; ++index)
            if (index != first + 1)
                replacements[index] = {};
        replacements[first + 1] = clip;
    } else {
        // Behind the unit's q, so that its Q ends the clip too.
        insertions[first + 1] = clip;
    }
    return rewrite_operations(joined, operations, std::move(replacements), std::move(insertions));
}

std::vector<cos::Bytes> rewrite_replace_one(const content::JoinedContent& joined,
                                            const Operations& operations, std::size_t index,
                                            const Operations& list) {
    return rewrite_operations(joined, operations, {{index, list}});
}

std::vector<cos::Bytes> rewrite_set_matrix(const content::JoinedContent& joined,
                                           const Operations& operations, std::size_t index,
                                           const geom::Matrix& matrix) {
    // The new cm stands in for the old one and is not multiplied with it, so `matrix` has to be
    // the complete matrix wanted there.
    return rewrite_operations(joined, operations, {{index, {cm_of(matrix)}}});
}

std::vector<cos::Bytes> rewrite_wrap_range(const content::JoinedContent& joined,
                                           const Operations& operations, std::size_t first,
                                           std::size_t last, const geom::Matrix& matrix) {
    // With no operation to close the wrap behind, nothing is written: a q and cm without their Q
    // would move the rest of the page.
    if (last >= operations.size())
        return rewrite_operations(joined, operations, {});
    // A single operation needs one entry that holds the whole wrap. For a longer unit, say 4..9, q
    // and cm go in front of 4, and 9 is written again with a Q behind it; the bytes of 5 to 8 stay
    // as they were.
    if (first == last)
        return rewrite_operations(
            joined, operations,
            {{first, {bare("q"), cm_of(matrix), copy_of(operations[first]), bare("Q")}}});
    // The unit's own q stays as written; its Q is closed once more.
    return rewrite_operations(joined, operations, {{last, {copy_of(operations[last]), bare("Q")}}},
                              {{first, {bare("q"), cm_of(matrix)}}});
}

std::vector<cos::Bytes> rewrite_move_images(const content::JoinedContent& joined,
                                            const Operations& operations,
                                            std::map<std::size_t, ClipMove>& clips,
                                            std::map<std::size_t, geom::Matrix>& matrices,
                                            std::map<std::size_t, WrapMove>& wraps) {
    OperationReplacements replacements;
    OperationInsertions insertions;
    for (std::size_t index = 0; index < operations.size(); ++index) {
        // When several tables hold the same index, only the entry of the deciding one is erased;
        // the others stay in their tables for the caller to find.
        if (auto clip = clips.find(index); clip != clips.end()) {
            // In front, the cm is added and the operation at `index` stays; otherwise the cm takes
            // its place. The matrix is read before the erase, which ends the iterator.
            auto& target = clip->second.in_front ? insertions : replacements;
            target[index] = {cm_of(clip->second.matrix)};
            clips.erase(clip);
        } else if (auto matrix = matrices.find(index); matrix != matrices.end()) {
            replacements[index] = {cm_of(matrix->second)};
            matrices.erase(matrix);
        } else if (auto wrap = wraps.find(index); wrap != wraps.end()) {
            // q and Q keep the matrix to this one drawing. Only `first` is used, and the erase
            // below drops `second` with it, so a caller that needs it must read it beforehand.
            replacements[index] = {bare("q"), cm_of(wrap->second.first), copy_of(operations[index]),
                                   bare("Q")};
            wraps.erase(wrap);
        }
    }
    return rewrite_operations(joined, operations, std::move(replacements), std::move(insertions));
}

}  // namespace folionix::edit
