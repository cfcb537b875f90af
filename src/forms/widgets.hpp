#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "forms/field.hpp"
#include "forms/field_list.hpp"

namespace folionix::forms {

// The widget records of a field, one per id that names a dictionary, in the order of the ids.
std::vector<Widget> read_widgets(const cos::Document& document,
                                 const std::vector<cos::ObjectId>& ids, const PageIndex& page_index,
                                 FieldKind kind, std::optional<std::string_view> field_da,
                                 const cos::Dictionary* field);
std::optional<Widget> read_widget(const cos::Document& document, cos::ObjectId id,
                                  const PageIndex& page_index, FieldKind kind,
                                  std::optional<std::string_view> field_da,
                                  const cos::Dictionary* field);

// Numbers every widget on a page in tab order: page by page, each page by its Tabs (R rows,
// C columns, else the order of its Annots).
void assign_tab_order(const cos::Document& document, const std::vector<cos::ObjectId>& pages,
                      const PageIndex& page_index, std::vector<Field>& fields);

}  // namespace folionix::forms
