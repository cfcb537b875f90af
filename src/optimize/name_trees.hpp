#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "cos/document.hpp"

namespace folionix::optimize {

// Name trees below this depth are not read.
inline constexpr std::size_t MAX_NAME_TREE_DEPTH = 64;

// Destination names compare as raw bytes: a Name's bytes and a String's are the same key.
using NameSet = std::unordered_set<std::string>;

struct NameTreeEntry {
    std::string key;
    cos::Object value;  // as the tree stores it
};

struct NameTreeWalk {
    std::vector<NameTreeEntry> entries;  // in walk order: each level before the next
    // Something was passed over: a node too deep or not a dictionary, or a key not a string.
    bool skipped = false;
};

// The catalog's dictionary when the trailer's /Root is a reference to one.
std::optional<cos::Dictionary> catalog_dict(const cos::Document& document);
std::optional<cos::ObjectId> catalog_id(const cos::Document& document);

// The unresolved value of /Dests in the catalog's /Names dictionary.
std::optional<cos::Object> dests_tree_root(const cos::Document& document,
                                           const cos::Dictionary& catalog);

// Every entry of a name tree, breadth first, each node read once.
NameTreeWalk name_tree_entries(const cos::Document& document, const cos::Object& root);

// The bytes of a String or a Name.
std::optional<std::string> destination_name(const cos::Object& value);

}  // namespace folionix::optimize
