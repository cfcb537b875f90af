// Everything a user can pick on a page as a whole object: added text boxes and pictures, text
// blocks, and image and Form drawings, each with its rectangle in page space.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "edit/error.hpp"
#include "edit/objects/move_objects.hpp"

namespace folionix::edit {

inline constexpr std::size_t kMaxSelectableObjects = 10000;

struct PageObject {
    std::optional<std::string> text;  // text boxes and text blocks
    std::uint64_t index = 0;          // among the page's objects of its kind
    ObjectKind kind = ObjectKind::AddedItem;
    std::string_view label;        // "text", "image" or "form"
    std::array<double, 4> rect{};  // x0, y0, x1, y1 in page space
};

// Added items first, then text blocks, then image and Form drawings, each in its own numbering
// (left-out objects still count). Only reads the document.
Result<std::vector<PageObject>> list_page_objects(const cos::Document& document,
                                                  std::uint64_t page_index);

}  // namespace folionix::edit
