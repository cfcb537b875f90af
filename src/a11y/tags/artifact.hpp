#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "a11y/tags/tag_edit.hpp"
#include "cos/document.hpp"
#include "cos/error.hpp"

namespace folionix::a11y {

// Why a tag's content could not be made artifact content.
class TagEditError {
  public:
    enum class Kind : std::uint8_t {
        NoTags,
        NotReachable,
        HasChildren,
        NoDirectMarkedContent,
        NoPage,
        ContentNotFound,
        NoRemovableParent,
        ParentMustListOnce,
        ParentTree,
        Cos,
    };

    static TagEditError of(Kind kind) { return TagEditError(kind); }
    static TagEditError not_reachable(std::uint32_t number);
    static TagEditError cos(cos::Error error);
    static TagEditError from_alt_error(AltError error);

    Kind kind() const { return kind_; }
    std::string to_string() const;

  private:
    explicit TagEditError(Kind kind) : kind_(kind) {}

    Kind kind_;
    std::uint32_t number_ = 0;
    std::string text_;
    std::optional<cos::Error> cos_;
};

// Whether a K value is, or holds, a structure element (a reference counts by what it names).
bool contains_structure_element(const cos::Document& document, const cos::Object& k);

}  // namespace folionix::a11y

namespace folionix::a11y::tags {

// Takes a leaf tag out of the reading order: the sequences of its page's content that carry its
// MCIDs in inline property lists become Artifact sequences (the page gets one new content
// stream), its parent-tree slots become null and its parent stops listing it.
std::expected<void, TagEditError> mark_content_as_artifact(cos::Document& document,
                                                           cos::ObjectId tag);

}  // namespace folionix::a11y::tags

namespace folionix::a11y::alt {

// Turns a figure into decoration: its marked content becomes Artifact content (each changed
// stream rewritten under its own id), its parent-tree slots become null and its parent stops
// listing it. The figure's own dictionary stays as it was.
std::expected<void, AltError> mark_figure_decorative(cos::Document& document, cos::ObjectId figure);

}  // namespace folionix::a11y::alt
