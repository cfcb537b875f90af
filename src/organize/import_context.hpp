#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "organize/error.hpp"
#include "organize/object_store.hpp"

namespace folionix::organize::import {

// Deeper nesting of arrays, dictionaries, streams and references than this is refused, which
// bounds the stack on hostile files.
inline constexpr std::size_t MAX_COPY_DEPTH = 256;

// The state of one object-graph copy from a source document into a target document: which
// source object became which target object, and what of interest the copy met on its way.
struct ImportContext {
    std::vector<cos::ObjectId> annotations;  // target ids of annotations copied as objects
    std::vector<cos::ObjectId> root_fields;  // target ids of copied fields without /Parent
    std::vector<std::pair<cos::ObjectId, cos::ObjectId>> optional_content_groups;  // source, target
    std::shared_ptr<const cos::Document> source;
    ObjectIdMap object_map;  // source id -> target id (generation 0); pages are not in it
    ObjectIdMap page_map;    // source page id -> target page id
    std::size_t depth = 0;

    explicit ImportContext(std::shared_ptr<const cos::Document> source_document)
        : source(std::move(source_document)) {}
    // A fresh state over the source that already knows the pages placed in the target.
    ImportContext(std::shared_ptr<const cos::Document> source_document, ObjectIdMap known_pages)
        : source(std::move(source_document)), page_map(std::move(known_pages)) {}
};

// A fresh context over the source that already knows the pages placed in the target (its page
// map a copy of `page_map`, nothing copied or met yet). A page imported more than once is
// copied with one of these for each repeat, so each occurrence gets annotations of its own.
inline ImportContext context_with_page_map(std::shared_ptr<const cos::Document> source,
                                         const ObjectIdMap& page_map) {
    return ImportContext(std::move(source), page_map);
}

// The deep copy of one value into the target. `self` is the id the value will be stored under
// when it is a whole dictionary object; it records annotations and root form fields.
Result<cos::Object> remap_object(ImportContext& context, cos::Document& target,
                                 const cos::Object& value,
                                 std::optional<cos::ObjectId> self = std::nullopt);
// The target id of a source object, copying it (with all it reaches) the first time.
Result<cos::ObjectId> map_reference(ImportContext& context, cos::Document& target,
                                    std::uint32_t number, std::uint16_t generation);
// The dictionary branch of remap_object.
Result<cos::Dictionary> copy_dictionary(ImportContext& context, cos::Document& target,
                                       const cos::Dictionary& source,
                                       std::optional<cos::ObjectId> self);

// Whether a dictionary is an annotation: /Type /Annot, or no /Type but /Subtype and /Rect.
bool is_annotation(const cos::Dictionary& dict);

}  // namespace folionix::organize::import
