// Which paragraph of the document's structure each marked-content sequence of a page belongs
// to. Browsers tag every piece of text they draw (each line, each link) as a sequence of its
// own, all under one content tag; the structure tree says which pieces make one paragraph.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

#include "cos/document.hpp"

namespace folionix::edit {

// Marks standing for a structure element, kept apart from the operator indexes that stand for
// a marked-content sequence on its own.
inline constexpr std::size_t kStructureMarkBase = std::size_t{1} << 40;

// For each marked-content id of the page (its /StructParents entry of the parent tree), the
// mark of the nearest block-level element (P, H, H1-H6, LI, LBody, TD, TH, Caption,
// BlockQuote) at or above the element holding it; none for an id whose elements reach no such
// element within a few levels (a browser's NonStruct and Div), whose content tag then says
// nothing of paragraphs. Empty for an untagged page.
using StructureBlocks = std::map<std::int64_t, std::optional<std::size_t>>;
StructureBlocks structure_blocks(const cos::Document& document, const cos::Dictionary& page);

}  // namespace folionix::edit
