#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "cos/object.hpp"
#include "cos/object_id_set.hpp"

namespace folionix::a11y {

// One structure element of the tree, as listed in document order.
struct StructureElement {
    cos::Dictionary dict;  // a copy (the stream dictionary for an element stored as a stream)
    cos::ObjectId id;
    std::uint64_t depth = 0;  // listed elements above it; 0 directly under the root
    std::optional<cos::ObjectId> page;    // its own Pg, else the one in force for its parent
    std::optional<cos::ObjectId> parent;  // nearest enclosing listed element
};

inline constexpr std::array<std::string_view, 57> kStandardTypes{
    "Document", "DocumentFragment", "Part", "Art", "Sect", "Div", "BlockQuote", "Caption",
    "TOC", "TOCI", "Index", "NonStruct", "Private", "Aside", "Title", "FENote", "P", "H",
    "H1", "H2", "H3", "H4", "H5", "H6", "L", "LI", "Lbl", "LBody", "Table", "TR", "TH", "TD",
    "THead", "TBody", "TFoot", "Span", "Quote", "Note", "Reference", "BibEntry", "Code", "Link",
    "Annot", "Ruby", "RB", "RT", "RP", "Warichu", "WT", "WP", "Figure", "Formula", "Form", "Sub",
    "Em", "Strong", "Artifact"};

bool is_standard_type(std::string_view name);

// The listing stops once it holds more than this many elements.
inline constexpr std::size_t kMaxListedElements = 1'000'000;
// Role-map chains are followed at most this far, which also ends cyclic maps.
inline constexpr int kMaxRoleMapSteps = 12;

// The dictionary of an object, or of its stream; none for other kinds.
const cos::Dictionary* dict_of(const cos::Object& object);

// A copy of the structure tree root dictionary, or none.
std::optional<cos::Dictionary> struct_tree_root(const cos::Document& document);
// The entries of the root's RoleMap (empty when missing or not a dictionary).
cos::Dictionary role_map_of(const cos::Document& document, const cos::Dictionary& root);

// Every structure element stored as an object of its own that the one structure walk reaches
// from the root's K, in pre-order.
std::vector<StructureElement> structure_elements(const cos::Document& document);

// The standard type a type name maps to through the role map, or the name where the chain stops.
std::string standard_type(const cos::Document& document, const cos::Dictionary& role_map,
                          std::string_view type);

// The entries of the dictionary (or stream dictionary) stored under `key`, a reference followed;
// empty for a missing key or another kind.
cos::Dictionary child_dictionary(const cos::Document& document, const cos::Dictionary& dict,
                                 std::string_view key);
cos::Dictionary shared_dict_entries(const cos::SharedObject& object);
cos::Bytes bytes_or_empty(std::expected<cos::Bytes, cos::Error> decoded);

}  // namespace folionix::a11y
