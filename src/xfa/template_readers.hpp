#pragma once

// The readers that build the template tree: fields, containers and page sets. Each carries the
// depth below the root subform and the notes list of the whole reading.

#include <optional>
#include <string>
#include <vector>

#include "xfa/template_model.hpp"
#include "xfa/xml_element.hpp"

namespace folionix::xfa {

using Notes = std::vector<std::string>;

// Display texts, choice lists cut at this many entries.
inline constexpr std::size_t kMaxItems = 1000;

Field read_field(const Element& field, Notes& notes);
// A child container, or none for other elements and past kMaxContainerDepth.
std::optional<TemplateItem> read_item(const Element& element, Notes& notes, unsigned depth);
// A subform or subformSet element.
Subform read_subform(const Element& element, Notes& notes, unsigned depth);
// The page areas of a page set, nested page sets flattened after its own.
std::vector<PageArea> read_page_set(const Element& element, Notes& notes, unsigned depth);

// The texts of an items element's child elements, at most kMaxItems; `overflow` is set when
// there were more.
std::vector<std::string> item_texts(const Element& items, bool& overflow);
// A child element `name` (breakBefore, breakAfter) whose targetType is absent, contentArea or
// pageArea.
bool has_break_target(const Element& element, std::string_view name);
// The rectangles of the child elements `name` (contentArea) in document order, each w and h
// clamped to 1 .. the page size.
std::vector<ContentArea> content_areas(const Element& page_area, std::string_view name,
                                       double width, double height);

}  // namespace folionix::xfa
