#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "cos/object_id_set.hpp"
#include "forms/field.hpp"

namespace folionix::forms {

// The field tree is read to this depth (roots are 0); a widget climbs this many Parent ids.
inline constexpr std::size_t kMaxFieldDepth = 64;
inline constexpr std::size_t kMaxParentClimb = 64;

// Where an annotation id was first met: (page number, position in that page's Annots).
using PageIndex = std::unordered_map<cos::ObjectId, std::pair<std::uint64_t, std::uint64_t>>;

// An entry of a node's dictionary, held with the node's object: handing a value down the tree
// costs no copy of it, however long it is.
struct HeldEntry {
    cos::SharedObject owner;
    const cos::Object* entry = nullptr;
};

// What a node of the field tree hands to its kids.
struct InheritedAttributes {
    std::optional<std::int64_t> quadding;
    std::optional<std::uint64_t> max_len;
    std::string name;
    std::optional<std::string> field_type;
    std::optional<std::string> da;
    HeldEntry value;
    HeldEntry default_value;
    std::optional<std::uint32_t> flags;
};

// Every terminal field of a known type with its widgets: first those the AcroForm's Fields
// array reaches, then those only page widgets reveal. Never fails; damage is skipped. A text
// field's value longer than `value_bound` stored bytes is read as its start only (`value_cut`).
FieldList fields(const cos::Document& document, std::size_t value_bound = SIZE_MAX);

// The whole value texts of one field (its own V or the nearest ancestor's), for a list that
// holds only the start of it.
std::vector<std::string> field_value_texts(const cos::Document& document, cos::ObjectId field);

// Reads one node and everything below it into `out`; a node past kMaxFieldDepth is left out
// and marks the list too deep.
void walk_field_tree(const cos::Document& document, cos::ObjectId node,
                     const InheritedAttributes& inherited, const PageIndex& page_index,
                     cos::ObjectIdSet& visited, FieldList& out, std::size_t depth);

// The topmost field ancestor of a widget that the tree walk has not read yet. A Parent chain
// longer than kMaxParentClimb gives none and sets `too_deep` when given.
std::optional<cos::ObjectId> field_root(const cos::Document& document, cos::ObjectId widget,
                                        const cos::ObjectIdSet& visited,
                                        bool* too_deep = nullptr);

// The object `value` stands for: a referenced one, kept in `holder`, or `value` itself (a direct
// value is not copied, however long it is).
const cos::Object& resolved_in_place(const cos::Document& document, const cos::Object& value,
                                     cos::SharedObject& holder);

// The texts of a V or DV value ("Off" and the empty text count as no value).
std::vector<std::string> value_texts(const cos::Document& document, const cos::Object* value);

// The options of an Opt array: [export display] pairs and plain texts.
std::vector<ChoiceOption> field_options(const cos::Document& document,
                                        const std::vector<cos::Object>& elements);

// Whether a fully qualified field name falls under a list of names: it equals an entry or lies
// below one (the entry a.b takes a.b.c, not a.bc).
bool name_in_field_list(std::string_view name, std::span<const std::string> list);

}  // namespace folionix::forms
