#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "cos/document.hpp"
#include "organize/import_context.hpp"

namespace folionix::organize::import {

// A source destination of any form (name, string, reference, dictionary with /D, explicit array)
// as an explicit destination on a copied page; nothing when it leads to no copied page or takes
// more than five steps.
std::optional<cos::Object> resolve_destination(const ImportContext& context,
                                               const cos::Object& destination,
                                               std::uint8_t level = 0);
// The value the catalog's /Dests or its /Names /Dests tree stores for a name.
std::optional<cos::Object> named_destination(const cos::Document& document, std::string_view name);
std::optional<cos::Object> lookup_name_tree(const cos::Document& document, const cos::Object& node,
                                            std::string_view key, std::uint8_t level = 0);

// Points every copied annotation at its page and maps its /Dest and /A onto the copied pages,
// dropping those that lead to pages left behind.
Result<void> fix_copied_annotations(ImportContext& context, cos::Document& target,
                                    const ObjectIdMap& annotation_pages);

}  // namespace folionix::organize::import
