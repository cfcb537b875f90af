#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "forms/error.hpp"

namespace folionix::forms {

// A page's Tabs mode: rows, columns, structure, or none (the Annots order).
enum class TabOrder : std::uint8_t { Row = 0, Column = 1, Structure = 2, Unspecified = 3 };

// Sets Tabs on each page (0-based) in turn; an index past the end stops with an error, the
// pages before it keep their change.
Result<void> set_tab_order(cos::Document& document, const std::vector<std::uint64_t>& pages,
                           TabOrder order);

// Moves the field one place earlier or later among the fields of its first page by reordering
// the widget references of that page's Annots, and drops Tabs so the Annots order holds.
Result<void> move_in_tab_order(cos::Document& document, std::string_view full_name, bool earlier);

Result<void> set_page_annots(cos::Document& document, cos::ObjectId page, cos::Array annots);
Result<void> remove_page_tabs(cos::Document& document, cos::ObjectId page);

}  // namespace folionix::forms
