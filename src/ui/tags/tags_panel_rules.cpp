/*
 * Works out which tags the panel lists, which one is selected and what a click asks of the
 * document, over a flat list of nodes. TagsPanelState carries the choices between frames:
 * show_document resets it for another document, keep_selection repairs the selection and loads the
 * edit buffer, and holds_unsaved_edits compares that buffer with its tag. Tags are remembered by
 * object id, while rows and siblings are indices that hold only for the list they were computed
 * from. tag_edit returns an edit for the caller to apply; no node is changed here.
 */
#include "ui/tags/tags_panel_rules.hpp"

#include <unordered_map>

#include <fmt/format.h>

#include "base/white_space.hpp"
#include "i18n/interface_labels.hpp"

namespace folionix::ui::tags {

namespace {

engine::TagId tag_id(cos::ObjectId id) {
    return {id.number, id.generation};
}

// The search must arrive already lower-cased; only `text` is lowered here, so a listing lowers its
// search once.
bool holds(std::string_view text, std::string_view lowered_search) {
    return i18n::unicode_lower(text).find(lowered_search) != std::string::npos;
}

}  // namespace

void show_document(a11y_ui::TagsPanelState& state, std::uint64_t document) {
    if (state.document == document)
        return;
    // Replacing the whole state also resets fields added later; the document must be set after it,
    // or the next call would reset again.
    state = a11y_ui::TagsPanelState{};
    state.document = document;
}

std::optional<std::size_t> find_node(std::span<const folionix::a11y::tags::TagNode> nodes,
                                     cos::ObjectId id) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].id == id)
            return i;
    }
    return std::nullopt;
}

void keep_selection(a11y_ui::TagsPanelState& state, std::span<const folionix::a11y::tags::TagNode> nodes) {
    if (nodes.empty()) {
        state.selected.reset();
        return;
    }
    if (!state.selected || !find_node(nodes, *state.selected))
        state.selected = nodes.front().id;
    // Loading only when the tag changes keeps what the user has typed; loading on each call would
    // overwrite it.
    if (state.edit_of != state.selected) {
        // The lookup can't come back empty: the selection was either found above or set to the
        // first node.
        state.edit = edit_texts(nodes[*find_node(nodes, *state.selected)]);
        state.edit_of = state.selected;
    }
}

bool holds_unsaved_edits(const a11y_ui::TagsPanelState& state,
                         std::span<const folionix::a11y::tags::TagNode> nodes) {
    if (!state.edit_of) return false;
    const std::optional<std::size_t> at = find_node(nodes, *state.edit_of);
    // A tag no longer in the tree has nothing to compare with, so its edits count as none.
    return at && property_changes(stored_properties(nodes[*at]), state.edit).has_value();
}

std::vector<std::size_t> listed_rows(std::span<const folionix::a11y::tags::TagNode> nodes,
                                     std::string_view search,
                                     const std::set<cos::ObjectId>& collapsed) {
    std::vector<std::size_t> rows;
    if (search.empty()) {
        std::optional<std::uint64_t> folded_at;  // the depth of the folded tag being skipped
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            // Relies on a tag's descendants following it directly in the list. With depths 0, 1,
            // 2, 1 and the second node folded, the third is skipped as deeper than 1, and the
            // fourth ends the fold: rows 0, 1 and 3.
            if (folded_at && nodes[i].depth > *folded_at)
                continue;
            folded_at.reset();
            rows.push_back(i);
            // Folded tags inside a folded one never get this far, so the outer depth stays in
            // force.
            if (collapsed.contains(nodes[i].id))
                folded_at = nodes[i].depth;
        }
        return rows;
    }
    const std::string lowered = i18n::unicode_lower(search);
    // Makes each step of the climb a lookup instead of a scan. emplace keeps the first of equal
    // ids, as find_node does.
    std::unordered_map<cos::ObjectId, std::size_t> place;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        place.emplace(nodes[i].id, i);
    std::vector<bool> shown(nodes.size(), false);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const folionix::a11y::tags::TagNode& node = nodes[i];
        if (!holds(node.tag_type, lowered) && !(node.title && holds(*node.title, lowered)))
            continue;
        shown[i] = true;
        // Each parent once: the climb ends at a parent already shown, so it is bounded by the
        // number of nodes even when the parents run in a circle.
        std::optional<cos::ObjectId> parent = node.parent;
        for (std::size_t steps = 0; parent && steps < nodes.size(); ++steps) {
            const auto found = place.find(*parent);
            // A parent already shown has had its own ancestors handled, so climbing further would
            // add nothing. A parent missing from the list also ends the climb.
            if (found == place.end() || shown[found->second])
                break;
            shown[found->second] = true;
            parent = nodes[found->second].parent;
        }
    }
    // A pass of its own restores list order, since ancestors are marked after the nodes that
    // match.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (shown[i])
            rows.push_back(i);
    }
    return rows;
}

std::set<cos::ObjectId> tags_with_children(std::span<const folionix::a11y::tags::TagNode> nodes) {
    std::set<cos::ObjectId> parents;
    for (const folionix::a11y::tags::TagNode& node : nodes) {
        if (node.parent)
            parents.insert(*node.parent);
    }
    return parents;
}

// `selected` must be a valid index into `nodes`; it is not checked.
Siblings siblings_of(std::span<const folionix::a11y::tags::TagNode> nodes, std::size_t selected) {
    Siblings siblings;
    const std::optional<cos::ObjectId>& parent = nodes[selected].parent;
    if (!parent)
        return siblings;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (i == selected || nodes[i].parent != parent)
            continue;
        // `previous` is overwritten until the nearest one remains, while `next` keeps the first
        // found: with siblings at 1, 4, 6 and 9 and 6 selected, they end as 4 and 9.
        if (i < selected)
            siblings.previous = i;
        else if (!siblings.next)
            siblings.next = i;
    }
    return siblings;
}

TagProperties stored_properties(const folionix::a11y::tags::TagNode& node) {
    return {tag_id(node.id), node.tag_type, node.title, node.actual_text, node.alt, node.lang};
}

// A missing property becomes empty text for its edit box. The difference between missing and empty
// is lost here but stays in stored_properties.
EditedTagTexts edit_texts(const folionix::a11y::tags::TagNode& node) {
    return {node.tag_type, node.title.value_or(""), node.actual_text.value_or(""),
            node.alt.value_or(""), node.lang.value_or("")};
}

TagButtons tag_buttons(bool may_edit, const EditedTagTexts& edit, bool changes, bool unsaved,
                       const Siblings& siblings) {
    // Moving a tag or marking its content waits until the edits are saved or reverted.
    const bool structure = may_edit && !unsaved;
    // The values follow the member order of TagButtons: save, revert, earlier, later, artifact.
    // Save depends on the edits as they are now, revert on those at the frame's start.
    return {may_edit && !edit.type.empty() && changes, unsaved,
            structure && siblings.previous.has_value(), structure && siblings.next.has_value(),
            structure};
}

std::optional<engine::EditOp> tag_edit(const TagClicks& clicks,
                                       std::span<const folionix::a11y::tags::TagNode> nodes,
                                       std::size_t selected, const EditedTagTexts& edit) {
    const folionix::a11y::tags::TagNode& node = nodes[selected];
    // Returns even when nothing differs, so a save click hides the frame's other clicks.
    if (clicks.save)
        return property_changes(stored_properties(node), edit);
    const Siblings siblings = siblings_of(nodes, selected);
    // Without a sibling on that side the click is passed over, and the checks below still run.
    if (clicks.earlier && siblings.previous)
        return engine::EditOp{
            engine::EditOp::MoveTag{tag_id(node.id), tag_id(nodes[*siblings.previous].id), false}};
    if (clicks.later && siblings.next)
        return engine::EditOp{
            engine::EditOp::MoveTag{tag_id(node.id), tag_id(nodes[*siblings.next].id), true}};
    if (clicks.artifact)
        return engine::EditOp{engine::EditOp::MarkContentAsArtifact{tag_id(node.id)}};
    return std::nullopt;
}

std::string object_reference(cos::ObjectId id) {
    return fmt::format("{} {} R", id.number, id.generation);
}

std::string content_label(const folionix::a11y::tags::TagContent& piece,
                          std::string_view page_text) {
    std::string label = fmt::format("MCID {}", piece.mcid);
    // The page part needs both a page and its text; without them the label reads "MCID 7 · Total".
    if (piece.page && !page_text.empty())
        label += fmt::format(" \u00b7 {}", page_text);
    const std::string_view text = base::trim_white_space(piece.text);
    if (!text.empty())
        label += fmt::format(" \u00b7 {}", text);
    return label;
}

}  // namespace folionix::ui::tags
