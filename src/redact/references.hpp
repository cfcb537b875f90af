#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "cos/object_id_set.hpp"
#include "redact/area.hpp"
#include "redact/marks.hpp"

namespace folionix::redact {

// The dictionary under `key`, a reference loaded and a stream's dictionary taken; empty when the
// key is absent or holds anything else. Always a copy: the document is not changed.
cos::Dictionary entry_dictionary(const cos::Document& document, const cos::Dictionary& dict,
                                 std::string_view key);

// The resource dictionaries the objects hold, in order: for each object that is a dictionary or
// stream whose Resources resolves to a dictionary (or a stream's), a copy of its entries. Other
// objects are passed over. Only the objects' own entries count: nothing inherited is looked up.
std::vector<cos::Dictionary> resources_of(const cos::Document& document,
                                          std::span<const cos::ObjectId> holders);

// The keys of the entries whose value refers to an object of `ids`, in entry order.
std::vector<std::string> names_referencing(const cos::Dictionary& dict, const cos::ObjectIdSet& ids);

// For each element referring to an annotation that is no widget and whose IRT is a reference:
// (the annotation, the annotation it replies to). Widgets are never replies, whatever they hold.
std::vector<std::pair<cos::ObjectId, cos::ObjectId>> annotation_replies(
    const cos::Document& document, std::span<const cos::Object> annotations);

// Every area of the marks, mark by mark.
std::vector<Area> collect_mark_areas(std::span<const RedactionMark* const> marks);

}  // namespace folionix::redact
