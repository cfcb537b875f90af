#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "annot/annot_error.hpp"
#include "cos/document.hpp"

namespace folionix::annot {

// The ids of the document's pages in document order: the same walk as the page view's, so a
// page index means the same page everywhere. Fails with NoPageTree when the trailer's /Root or
// the catalog's /Pages is missing or not a reference.
Result<std::vector<cos::ObjectId>> page_refs(const cos::Document& document);

struct CommentIds {
    cos::ObjectId page;
    cos::ObjectId annotation;

    bool operator==(const CommentIds&) const = default;
};

// The page and annotation ids of the element at `position` of the page's /Annots (every element
// counts). An annotation written inline in /Annots is first given an object of its own, so
// later operations find it by id.
Result<CommentIds> comment_id(cos::Document& document, std::uint64_t page_index,
                              std::uint64_t position);

}  // namespace folionix::annot
