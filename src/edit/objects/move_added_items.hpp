// Moving the text boxes and pictures the editor added, in place: each keeps its own stream and
// description, only the cm that places it and its Rect change.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "content/joined_content.hpp"
#include "content/operation.hpp"
#include "cos/document.hpp"
#include "edit/error.hpp"

namespace folionix::edit {

// Moves the page's added items at `items` (positions in find_added_placements' list, in
// selection order) by (dx, dy) in page space. The first move of an item records its cm as
// MoveOrigin, so its Rect stays in the space of its first placement.
Result<void> move_added_items(cos::Document& document, std::uint64_t page_index,
                              const std::vector<std::uint64_t>& items, double dx, double dy);

// The byte replacements of the new cm operations (keyed by their position in `operations`),
// one at a time in ascending position: each covers the old operation's span exactly.
class PlacementReplacements {
  public:
    PlacementReplacements(const std::map<std::size_t, content::Operation>& cm_edits,
                          const std::vector<content::Operation>& operations)
        : at_(cm_edits.begin()), end_(cm_edits.end()), operations_(operations) {}

    // The next replacement, none after the last; refused for a position past the operations.
    Result<std::optional<content::Replacement>> next();

  private:
    std::map<std::size_t, content::Operation>::const_iterator at_;
    std::map<std::size_t, content::Operation>::const_iterator end_;
    const std::vector<content::Operation>& operations_;
};

// Every replacement of PlacementReplacements, in ascending position, or its first refusal.
Result<std::vector<content::Replacement>> placement_replacements(
    const std::map<std::size_t, content::Operation>& cm_edits,
    const std::vector<content::Operation>& operations);

// Stores `params` as the FXAdded description of the stream object `id`.
Result<void> set_added_params(cos::Document& document, cos::ObjectId id, cos::Dictionary params);

}  // namespace folionix::edit
