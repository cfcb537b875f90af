#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "a11y/structure.hpp"
#include "a11y/tags/tag_edit.hpp"
#include "cos/document.hpp"

// The structure tree as the Tags panel lists it: every element in document order with its
// properties, and the marked content one tag holds directly. Both only read.
namespace folionix::a11y::tags {

struct TagNode {
    std::optional<std::uint64_t> page;  // 0-based; none when its page is not in the page list
    std::string tag_type;               // the S name as written, not through the role map
    std::optional<std::string> title;
    std::optional<std::string> actual_text;
    std::optional<std::string> alt;
    std::optional<std::string> lang;
    cos::ObjectId id;
    std::uint64_t depth = 0;              // 0 directly under the root
    std::optional<cos::ObjectId> parent;  // the nearest enclosing element stored as an object
};

// One marked-content sequence a tag owns directly.
struct TagContent {
    std::optional<std::uint64_t> page;
    std::string text;  // what the sequence shows; empty when nothing or the page is unknown
    std::int64_t mcid = 0;
};

// The row of one listed structure element: none when its S is no name. `pages` maps each page
// object of the document to its index.
std::optional<TagNode> read_tag_node(const cos::Document& document, const StructureElement& element,
                                     const std::unordered_map<cos::ObjectId, std::uint64_t>& pages);

// One row per element `structure_elements` lists: elements written in place are not listed
// (their kids are, under the enclosing element), and an element whose S is no name gives no
// node while its kids keep it as their parent.
std::vector<TagNode> read_tag_tree(const cos::Document& document);

// The marked content of the element stored as `id`, in the order of its K; kid elements are
// not entered. NotReachable when no reference from the root's K reaches that element.
std::expected<std::vector<TagContent>, TagChangeError> tag_contents(const cos::Document& document,
                                                                    cos::ObjectId id);

}  // namespace folionix::a11y::tags
