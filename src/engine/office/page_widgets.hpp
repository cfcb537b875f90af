#pragma once

#include <array>
#include <vector>

#include "engine/document/page_info.hpp"
#include "forms/field.hpp"

// Where a form's widgets sit, so that the exports write a field as its value and never as part
// of a picture.
namespace folionix::engine::office {

// The boxes (min x, min y, max x, max y) of the shown widgets of every page, on the displayed
// page, by page index (one list per entry of `pages`).
std::vector<std::vector<std::array<double, 4>>> widget_boxes_by_page(
    const forms::FieldList& fields, const std::vector<PageInfo>& pages);

}  // namespace folionix::engine::office
