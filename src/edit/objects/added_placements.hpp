#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "content/joined_content.hpp"
#include "cos/document.hpp"
#include "edit/error.hpp"
#include "geom/matrix.hpp"
#include "geom/rect.hpp"

namespace folionix::edit {

// Where the page's content draws one added item: its stream begins with q and the cm that
// places it, and its description's Rect (in the item's own space) gives its page-space bounds.
struct AddedPlacement {
    cos::Dictionary params;  // the FXAdded description
    geom::Rect bounds;       // page space
    geom::Rect rect;         // as the description gives it
    geom::Matrix origin;     // MoveOrigin when present, else the cm
    geom::Matrix base_ctm;   // in force when the item's stream begins
    geom::Matrix cm;
    std::size_t stream_index = 0;
    std::size_t cm_position = 0;  // in the page's joined operation list
};

struct AddedPlacements {
    content::JoinedContent content;
    std::vector<AddedPlacement> placements;  // by stream index
};

// The placements of every added item of the page; refused when an item is not drawn in that
// one form, so that nothing moves an item whose drawing it does not understand.
Result<AddedPlacements> find_added_placements(const cos::Document& document,
                                              std::uint64_t page_index);

// The same for callers that already scanned the page's added items: their streams.
Result<AddedPlacements> find_added_placements(const cos::Document& document,
                                              std::uint64_t page_index,
                                              const std::set<cos::ObjectId>& item_streams);

}  // namespace folionix::edit
