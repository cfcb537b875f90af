#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "organize/error.hpp"

namespace folionix::organize::import {

// Name trees of sources are read this deep (the root is level 0).
inline constexpr std::uint8_t MAX_NAME_TREE_DEPTH = 32;

struct NameTreeEntry {
    std::string key;  // the bytes of the string key as stored
    cos::Object value;
};

// Appends the (key, value) pairs of the tree under `node`, which stands at level `depth`: each
// node's own pairs before its kids', nothing below MAX_NAME_TREE_DEPTH. Values are taken as they
// stand (references kept); keys that are no string are left out.
void read_name_tree(const cos::Document& source, const cos::Object& node, std::uint8_t depth,
                    std::vector<NameTreeEntry>& out);

// Appends the source's attachments, their values already copied into the target.
Result<void> collect_embedded_files(cos::Document& target,
                                    std::shared_ptr<const cos::Document> source,
                                    std::vector<NameTreeEntry>& accumulator);

// Writes the entries as the target's attachment tree: keys made unique ("a (2)"), sorted by
// bytes, in one leaf. Nothing is written for no entries.
Result<void> write_embedded_files(cos::Document& target, std::vector<NameTreeEntry> entries);

}  // namespace folionix::organize::import
