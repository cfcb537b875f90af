#pragma once

#include <cstdint>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"

namespace folionix::edit {

// 0 added item, 1 text block, 2 image or Form XObject drawing.
enum class ObjectKind : std::uint8_t { AddedItem = 0, TextBlock = 1, Drawing = 2 };

// One selected object: its kind and its number among the page's objects of that kind.
struct ObjectRef {
    std::uint64_t index = 0;
    ObjectKind kind = ObjectKind::AddedItem;
};

// The indices of the objects of one kind, in selection order.
std::vector<std::uint64_t> ids_of_kind(const std::vector<ObjectRef>& objects, ObjectKind kind);

// Moves 1 to 1000 objects of one page by the same page-space offset. All or nothing: the
// document changes only when every object moved.
Result<void> move_objects(cos::Document& document, std::uint64_t page_index,
                          const std::vector<ObjectRef>& objects, double dx, double dy);

}  // namespace folionix::edit
