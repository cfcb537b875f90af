#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "a11y/tags/tag_tree.hpp"
#include "cos/object_id.hpp"
#include "engine/commands/edit_op.hpp"
#include "ui/commands/field_tools.hpp"

// What the Tags page of the side panel shows and asks for, apart from drawing: which tags are
// listed under a search or folding, the selected tag's siblings, its edit buffer and the one
// edit a frame's clicks make.
namespace folionix::ui::tags {

using TagNodes = std::vector<folionix::a11y::tags::TagNode>;

}  // namespace folionix::ui::tags

namespace folionix::ui::a11y_ui {

// What the Tags page keeps between frames, for one document at a time.
struct TagsPanelState {
    std::optional<std::uint64_t> document;
    std::string search;
    std::optional<cos::ObjectId> selected;
    std::optional<cos::ObjectId> edit_of;  // the tag whose properties `edit` was loaded from
    tags::EditedTagTexts edit;
    std::set<cos::ObjectId> collapsed;
    std::optional<cos::ObjectId> revealed;  // the selected tag the tree last scrolled to
};

}  // namespace folionix::ui::a11y_ui

namespace folionix::ui::tags {

// What the host last read of the document for the Tags page: its tree at a revision, shared with
// whoever asked for it, and the selected tag's marked content.
struct TagTreeCache {
    // The document and its revision the tree was read at.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> tree_of;
    std::shared_ptr<const TagNodes> tree;
    // The document, its revision and the tag the contents were read for.
    std::optional<std::tuple<std::uint64_t, std::uint64_t, cos::ObjectId>> contents_of;
    std::vector<folionix::a11y::tags::TagContent> contents;
};

// Another document starts afresh: no search, selection, edits or folding.
void show_document(a11y_ui::TagsPanelState& state, std::uint64_t document);

// The selection stays on a tag that still exists, else moves to the first; the edit buffer is
// loaded whenever the selected tag is not the one it holds. Nothing is selected without tags.
void keep_selection(a11y_ui::TagsPanelState& state, std::span<const folionix::a11y::tags::TagNode> nodes);

// Whether the edits differ from the stored properties of the tag they were loaded from. While
// they do, no other tag is selected: that would drop them without a word.
bool holds_unsaved_edits(const a11y_ui::TagsPanelState& state,
                         std::span<const folionix::a11y::tags::TagNode> nodes);

// What a row or a finding says when unsaved edits keep it from selecting another tag.
inline constexpr std::string_view kUnsavedTagEditsMessage =
    "Save or revert changes before selecting another tag.";

// The node of the id, by its place in the list.
std::optional<std::size_t> find_node(std::span<const folionix::a11y::tags::TagNode> nodes, cos::ObjectId id);

// The rows to list, as indices into `nodes` in their order. With a search text: every node
// whose type or title holds it (ignoring case) with all its ancestors, folding ignored;
// without: every node but those below a folded one.
std::vector<std::size_t> listed_rows(std::span<const folionix::a11y::tags::TagNode> nodes,
                                     std::string_view search,
                                     const std::set<cos::ObjectId>& collapsed);

// The tags that are the parent of another: they fold.
std::set<cos::ObjectId> tags_with_children(std::span<const folionix::a11y::tags::TagNode> nodes);

// The nodes beside the selected one among its parent's children; a top tag has none.
struct Siblings {
    std::optional<std::size_t> previous;
    std::optional<std::size_t> next;
};
Siblings siblings_of(std::span<const folionix::a11y::tags::TagNode> nodes, std::size_t selected);

TagProperties stored_properties(const folionix::a11y::tags::TagNode& node);
EditedTagTexts edit_texts(const folionix::a11y::tags::TagNode& node);

// What the buttons under the properties allow.
struct TagButtons {
    bool save = false;
    bool revert = false;
    bool earlier = false;
    bool later = false;
    bool artifact = false;
};
// `unsaved`: the edits differed from the stored properties when the frame began; `changes`:
// they differ now.
TagButtons tag_buttons(bool may_edit, const EditedTagTexts& edit, bool changes, bool unsaved,
                       const Siblings& siblings);

struct TagClicks {
    bool save = false;
    bool earlier = false;
    bool later = false;
    bool artifact = false;
};
// The one edit of a frame, first match winning: the property changes, a move past the previous
// or next sibling, or marking the tag's content as artifact.
std::optional<engine::EditOp> tag_edit(const TagClicks& clicks,
                                       std::span<const folionix::a11y::tags::TagNode> nodes,
                                       std::size_t selected, const EditedTagTexts& edit);

// "12 0 R".
std::string object_reference(cos::ObjectId id);

// "MCID 7 · {page} · Total": `page_text` is the translated "Go to page {p}" of a placed piece
// (empty when it has none), the text trimmed and left out when empty.
std::string content_label(const folionix::a11y::tags::TagContent& piece, std::string_view page_text);

}  // namespace folionix::ui::tags
