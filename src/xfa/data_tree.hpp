#pragma once

// The data of an XFA form: the data element of its datasets packet as a small tree of names
// and texts, looked up along data paths. The document session keeps one such tree for its
// pending changes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "xfa/som.hpp"
#include "xfa/template_model.hpp"
#include "xml/tree.hpp"

namespace folionix::xfa {

// An element of a data tree. `text` is empty when the element has children.
struct DataElement {
    std::string name;  // local name
    std::string text;
    std::vector<DataElement> children;

    // Converts a parsed element; below 64 levels children are not kept and their leading
    // texts join the text.
    static DataElement from_node(const xml::Document& doc, std::size_t element, unsigned depth);

    // The element at `path`, appending missing occurrences on the way; none for an index above
    // 9999.
    static DataElement* ensure_path(DataElement& element, const std::vector<SomSegment>& path);

    bool operator==(const DataElement&) const = default;
};

// The data element of the first datasets element of an XDP text; none when the text nests
// past 1,024 levels, does not parse, or holds no datasets with a data element.
std::optional<DataElement> parse_xml(std::string_view text);

// The document's data element, read as parse_xml reads it from the form's packets; none when
// the form has no XFA or no data.
std::optional<DataElement> read_template_xml(const cos::Document& document);

// The data element at the path, each step the index-th child of that name; none when a step is
// missing.
const DataElement* data_element_at(const DataElement& root, const std::vector<SomSegment>& path);

// The value at the end of the path: the trimmed texts of "value" children joined by line
// feeds (at most 1,000), else the element's own text; none when a step is missing.
std::optional<std::string> data_value_at(const DataElement& element,
                                         const std::vector<SomSegment>& path);

// The data path of a SOM expression read against the template: areas have no data element of
// their own and are dropped, unnamed subforms and areas are looked through. The containers'
// bind rules apply: a subform bound to nothing is looked through too, a field bound to nothing
// gives an empty path, a data reference replaces the path so far, and a global field takes the
// first node of its name in the record when `data` lacks it where its parent's data is.
std::vector<SomSegment> template_ref_to_data_path(const Subform& root, std::string_view som,
                                                  const DataElement* data = nullptr);

// The template field a SOM expression names, walked as the data path is; none when the
// expression leads elsewhere.
const Field* find_template_field(const Subform& root, std::string_view som);

// The first item named `name` inside the unnamed subforms and areas of `items`.
const TemplateItem* find_in_unnamed(const std::vector<TemplateItem>& items, std::string_view name,
                                    unsigned depth);

// How many data elements called `name` are under the data node at `path` (0 when a step is
// missing).
std::uint64_t data_instance_count(const DataElement& data, const std::vector<SomSegment>& path,
                                  std::string_view name);

// The data element's own text at `path`, as the tree holds it: untrimmed, and empty for an
// element with element children; none when a step is missing.
// A library function the program does not call; its tests keep it in working order.
std::optional<std::string> data_text_at(const DataElement& data, const std::vector<SomSegment>& path);

// "name[index]" steps joined with ".".
std::string som_text(const std::vector<SomSegment>& path);

}  // namespace folionix::xfa
