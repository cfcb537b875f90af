#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "cos/document.hpp"

namespace folionix::a11y::tags {

// One widget to tag: the page whose Annots lists it, and the annotation as that list names it.
struct FormWidget {
    cos::ObjectId page;
    cos::ObjectId widget;
};

// Gives every untagged widget annotation (one without a StructParent key) of a document with an
// interactive form a Form element of its own under the tree's Document element, entered in the
// parent tree under the widget's new StructParent key; a document without a structure tree gains
// a minimal one. Returns how many widgets were tagged, or a plain refusal text. Refusals found
// before the first change leave the document as it was; the two that can come later ("too many
// form widgets" and a widget that is not a dictionary) leave it part-changed, which is why the
// session runs this on a working copy it drops on a refusal.
std::expected<std::uint64_t, std::string> tag_form_fields(cos::Document& document);

}  // namespace folionix::a11y::tags
