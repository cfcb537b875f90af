/*
 * Draws a structure-tag tree with a search field, property fields and buttons in immediate mode,
 * and turns a frame's clicks into at most one page turn and one edit. The host step fetches the
 * tree and the selected tag's content through a cache keyed by document id and revision, then
 * passes both to the drawing step. Drawing reads the tree as const and works on the panel state;
 * the page and the edit it wants travel back in an outcome that the host moves into its context.
 * Row drawing can change the selection halfway through a frame, so the details below the rows wait
 * for a frame in which the selection held still.
 */
#include "ui/window/docking/tags_panel.hpp"

#include <imgui.h>

#include <algorithm>
#include <span>
#include <string>

#include "i18n/language.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "ui/panels/panel_rows.hpp"
#include "ui/theme/theme.hpp"
#include "ui/widgets/tooltip.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/panels/panel_permissions.hpp"
#include "ui/window/docking/panel_context.hpp"
#include "ui/window/docking/side_panel_contents.hpp"
#include "ui/window/widgets/dialog_heading.hpp"
#include "ui/window/widgets/icon_button.hpp"
#include "ui/window/widgets/panel_fields.hpp"

namespace folionix::ui::panels {

namespace {

constexpr float kTreeHeight = 100;  // the least the tree gets
// With 600 pixels left the tree may grow to 240; with 200 left the share is 80, so the least
// height of 100 wins.
constexpr float kTreeShare = 0.4f;
constexpr float kRowHeight = 26;
constexpr float kIndentStep = 12;
constexpr std::uint64_t kDeepestIndent = 8;  // deeper levels line up with this one

// Pages count from 0 in the code and from 1 on screen, so page 0 reads as page 1.
std::string go_to_page_text(std::uint64_t page) {
    return i18n::fill_placeholders(i18n::tr("Go to page {p}"), {{"p", std::to_string(page + 1)}});
}

void coloured_label(const theme::Color& colour, std::string_view text) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(theme::packed(colour)));
    widgets::label(text);
    ImGui::PopStyleColor();
}

// Starts the next button on this line when it fits beside the last one.
void beside_if_room(const char* next_label) {
    // The button needs its shown text plus the frame padding on both sides: 80 pixels of text with
    // a padding of 4 needs 88.
    const float width = ImGui::CalcTextSize(widgets::shown_label(next_label).data(),
                                            widgets::shown_label(next_label).data() +
                                                widgets::shown_label(next_label).size())
                            .x +
                        2 * ImGui::GetStyle().FramePadding.x;
    // The cursor has to move beside the last button first, because the room left is measured from
    // the cursor. NewLine then undoes the move when the button is too wide.
    ImGui::SameLine();
    if (ImGui::GetContentRegionAvail().x < width)
        ImGui::NewLine();
}

}  // namespace

// The first button of a row skips the room test; otherwise it would join the line of whatever was
// drawn before the row. ImGui hides the part of a label from ## on but still counts it in the id.
bool row_button(std::string_view shown, bool enabled, bool first) {
    const std::string label = std::string(shown) + "##tags";
    if (!first)
        beside_if_room(label.c_str());
    return widgets::button(label.c_str(), enabled);
}

namespace {

// The expander's cell before a tag's label.
constexpr float kTagChevron = 18;

// One tag's row: its indent, the arrow that folds a tag with children (none under a search),
// and its label, which selects the tag and shows its page. While the selected tag has unsaved
// edits only its own row stays enabled.
void tag_row(const std::string& name, const folionix::a11y::tags::TagNode& node,
             const std::set<cos::ObjectId>& parents, a11y_ui::TagsPanelState& state, bool unsaved,
             std::optional<std::uint64_t>& go_to_page) {
    // Levels past the deepest indent line up with it.
    const float indent = kIndentStep * static_cast<float>(std::min(node.depth, kDeepestIndent));
    // Rows may share a label, and the arrow's id is the same text in each row, so the object
    // number and generation keep their ids apart. Both are popped at the end of the row.
    ImGui::PushID(static_cast<int>(node.id.number));
    ImGui::PushID(static_cast<int>(node.id.generation));
    // The row's top left corner is kept because the arrow is placed from it after the row has
    // moved the cursor on.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool selected = state.selected == node.id;
    const bool locked = unsaved && !selected;
    ImGui::BeginDisabled(locked);
    // The overlap flag lets the arrow, drawn later on top of this row, take its own clicks instead
    // of losing them to the row.
    if (widgets::selectable((name + "##tag-row").c_str(), selected,
                            ImGuiSelectableFlags_AllowItemOverlap, ImVec2(0, kRowHeight),
                            indent + kTagChevron + 6)) {
        // The properties shown below are the clicked tag's from this frame on.
        state.selected = node.id;
        state.edit = tags::edit_texts(node);
        // Names the tag whose texts are in the buffer, so it has to change together with the
        // buffer.
        state.edit_of = node.id;
        if (node.page)
            go_to_page = node.page;
    }
    // The disabled block ends before the arrow, so tags can still be folded while edits are
    // unsaved.
    ImGui::EndDisabled();
    const ImVec2 after = ImGui::GetCursorScreenPos();
    if (parents.contains(node.id) && state.search.empty()) {
        const bool open = !state.collapsed.contains(node.id);
        // The arrow is centred in the row: (26 - 18) / 2 puts it 4 pixels below the top. A tag at
        // depth 3 has it 36 pixels in.
        ImGui::SetCursorScreenPos(ImVec2(at.x + indent, at.y + (kRowHeight - kTagChevron) / 2));
        if (icons::icon_button("##chevron", open ? "chevron-down" : "chevron-right", kTagChevron,
                               i18n::tr(open ? "Collapse tag" : "Expand tag"))) {
            // The listed rows were worked out before drawing began, so a fold shows in the next
            // frame.
            if (open)
                state.collapsed.insert(node.id);
            else
                state.collapsed.erase(node.id);
        }
        // Puts the cursor back below the row; without this the next row would start at the arrow.
        ImGui::SetCursorScreenPos(after);
    }
    ImGui::PopID();
    ImGui::PopID();
}

// The rows in view of the listed tags, drawn by tag_row.
void tag_rows(std::span<const folionix::a11y::tags::TagNode> nodes,
              const std::vector<std::size_t>& rows,
              const std::set<cos::ObjectId>& parents, a11y_ui::TagsPanelState& state, bool unsaved,
              std::optional<std::uint64_t>& go_to_page) {
    // The distance from one row's top to the next. The clipper and the scroll position below both
    // count on each row taking exactly this much.
    const float pitch = ImGui::GetStyle().ItemSpacing.y + kRowHeight;
    // A share of what the page has left; the tag properties below keep the rest.
    const float room = std::max(kTreeHeight, ImGui::GetContentRegionAvail().y * kTreeShare);
    const float height = std::min(room, pitch * static_cast<float>(rows.size()));
    // No rows give a height of 0, which an ImGui child window takes as all the room left, hence
    // the floor of one pixel.
    widgets::begin_child("##tag-tree", ImVec2(0, std::max(height, 1.0f)), false);
    // A tag selected from elsewhere (a finding, a search) is brought into the short tree's view.
    if (state.revealed != state.selected) {
        const auto place = std::find_if(rows.begin(), rows.end(), [&](std::size_t row) {
            return nodes[row].id == state.selected;
        });
        // A selected tag that is folded away or filtered out has no place here. It stays
        // unrevealed, and the search is repeated each frame until it is listed.
        if (place != rows.end()) {
            const float top = pitch * static_cast<float>(place - rows.begin());
            // Centres the row: with a pitch of 30 and a tree 150 high, row 10 starts at 300 and
            // the scroll becomes 300 - 60 = 240. Rows near the top would give a negative value, so
            // 0 is the least.
            ImGui::SetScrollY(std::max(0.0f, top - (height - pitch) / 2));
            // Marks the reveal as done, so later frames leave the user's own scrolling alone.
            state.revealed = state.selected;
        }
    }
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(rows.size()), pitch);
    while (clipper.Step()) {
        for (int r = clipper.DisplayStart; r < clipper.DisplayEnd; ++r) {
            // Two lookups: r counts listed rows, and rows turns that into an index into nodes,
            // since search and folding leave nodes out.
            const folionix::a11y::tags::TagNode& node = nodes[rows[static_cast<std::size_t>(r)]];
            tag_row(tag_row_label(node.tag_type, node.title, node.id.number), node, parents, state,
                    unsaved, go_to_page);
        }
    }
    widgets::end_child();
}

}  // namespace

// The shared pointer lets a caller keep its tree after the cache has moved on to a newer one.
std::shared_ptr<const tags::TagNodes> cached_tag_tree(tags::TagTreeCache& cache,
                                                  const engine::OpenDocument& doc) {
    const std::pair read_at(doc.id, doc.revision());
    if (!cache.tree || cache.tree_of != read_at) {
        // A document without parsed content stores an empty tree rather than null, so the next
        // call with the same key is still a hit.
        cache.tree = std::make_shared<const tags::TagNodes>(
            doc.document ? folionix::a11y::tags::read_tag_tree(*doc.document) : tags::TagNodes{});
        cache.tree_of = read_at;
    }
    return cache.tree;
}

namespace {

// The selected tag's marked content, read once per revision of the document and tag.
std::span<const folionix::a11y::tags::TagContent> selected_tag_contents(
    tags::TagTreeCache& cache, const engine::OpenDocument& doc,
    const std::optional<cos::ObjectId>& selected) {
    if (!selected)
        return {};
    const std::tuple read_for(doc.id, doc.revision(), *selected);
    if (cache.contents_of != read_for) {
        cache.contents.clear();
        if (doc.document) {
            if (auto read = folionix::a11y::tags::tag_contents(*doc.document, *selected))
                cache.contents = std::move(*read);
        }
        // The key is stored even when the read failed, so a failure gives an empty list and is not
        // tried again until the document, revision or tag changes.
        cache.contents_of = read_for;
    }
    // The span points into the cache and holds until the next read for another key.
    return cache.contents;
}

}  // namespace

void tags_tab(PanelContext& context, const engine::OpenDocument& doc) {
    // Held for the frame: an edit applied after drawing replaces the cache's tree.
    const std::shared_ptr<const tags::TagNodes> held = cached_tag_tree(context.tag_tree, doc);
    // The page's own first steps, taken here too so the content read is the tag it will show.
    tags::show_document(context.tag_panel, doc.id);
    tags::keep_selection(context.tag_panel, *held);
    const std::span<const folionix::a11y::tags::TagContent> references =
        selected_tag_contents(context.tag_tree, doc, context.tag_panel.selected);
    a11y_ui::TagsPanelOutcome outcome =
        a11y_ui::tags_panel(context.palette.text_secondary, context.palette.text_muted, doc.id,
                            *held, references, context.tag_panel, panel_may_modify(doc));
    // A frame without a click leaves alone any request already in the context.
    if (outcome.edit) context.edit_op = std::move(outcome.edit);
    if (outcome.go_to_page) context.navigation = navigation::Page{*outcome.go_to_page};
}

}  // namespace folionix::ui::panels

namespace folionix::ui::a11y_ui {

namespace {

void property_field(std::string_view english, std::string& text, bool multi_line) {
    sign_ui::labelled_text_field(i18n::tr(english), text, multi_line);
}

}  // namespace

void tag_property_fields(bool enabled, tags::EditedTagTexts& edit) {
    ImGui::BeginDisabled(!enabled);
    property_field("Tag type", edit.type, false);
    property_field("Title", edit.title, false);
    property_field("Actual text", edit.actual_text, true);
    property_field("Alternate text", edit.alternate_text, true);
    property_field("Language", edit.language, false);
    ImGui::EndDisabled();
}

TagsPanelOutcome tags_panel(const theme::Color& text_secondary, const theme::Color& text_muted,
                            std::uint64_t document,
                            std::span<const folionix::a11y::tags::TagNode> nodes,
                            std::span<const folionix::a11y::tags::TagContent> references,
                            TagsPanelState& state, bool may_edit) {
    TagsPanelOutcome outcome;
    tags::show_document(state, document);
    if (nodes.empty()) {
        panels::empty_state("tag", i18n::tr("This document has no editable structure tags."));
        return outcome;
    }
    // Must come before the lookups below, which dereference the selection and rely on this call to
    // leave a tag selected when there are nodes.
    tags::keep_selection(state, nodes);

    panels::hinted_field("##tag-search", "Find a tag", state.search, -1);
    ImGui::Dummy(ImVec2(0, 4));
    const std::vector<std::size_t> rows = tags::listed_rows(nodes, state.search, state.collapsed);
    // Taken before the rows are drawn, to tell afterwards whether a click moved the selection.
    const std::optional<std::size_t> at = tags::find_node(nodes, *state.selected);
    const bool unsaved = tags::holds_unsaved_edits(state, nodes);
    // Counts the listed rows, so the number follows the search and the folding.
    panels::coloured_label(text_secondary,
                   i18n::tr_plural(i18n::current_language(), rows.size(), "{n} tag", "{n} tags"));
    panels::tag_rows(nodes, rows, tags::tags_with_children(nodes), state, unsaved,
                     outcome.go_to_page);
    ImGui::Separator();

    // The row list may have selected another tag, whose details come with the next frame.
    const std::optional<std::size_t> shown = tags::find_node(nodes, *state.selected);
    // After a change of selection, references and unsaved still describe the earlier tag and must
    // not be shown with the new one.
    if (!shown || shown != at)
        return outcome;
    const folionix::a11y::tags::TagNode& node = nodes[*shown];
    panels::coloured_label(text_muted, tags::object_reference(node.id));
    if (node.page) {
        const std::string label = panels::go_to_page_text(*node.page) + "##tag-page";
        if (widgets::button(label.c_str()))
            outcome.go_to_page = node.page;
    }
    tag_property_fields(may_edit, state.edit);
    ImGui::Dummy(ImVec2(0, 4));

    // Changes are judged after this frame's typing; the moves wait for a frame without edits.
    const bool changes =
        tags::property_changes(tags::stored_properties(node), state.edit).has_value();
    // On the frame of the first typed letter changes is already true while unsaved, judged before
    // the fields, is still false; the button rules get both.
    const tags::TagButtons enabled =
        tags::tag_buttons(may_edit, state.edit, changes, unsaved, tags::siblings_of(nodes, *shown));
    tags::TagClicks clicks;
    tags::save_row(enabled, node, state.edit, clicks);
    tags::structure_row(enabled, clicks);
    ImGui::Separator();

    for (std::size_t i = 0; i < references.size(); ++i) {
        const folionix::a11y::tags::TagContent& piece = references[i];
        // The index keeps the ids apart when two pieces have the same label.
        const std::string label =
            tags::content_label(piece, piece.page ? panels::go_to_page_text(*piece.page) : "") +
            "##tag-content-" + std::to_string(i);
        // A piece without a page still gets its button, but a click on it asks for nothing.
        if (widgets::button(label.c_str()) && piece.page)
            outcome.go_to_page = piece.page;
    }
    // Comes last, so it sees the clicks of both rows and the buffer as typing or a revert left it.
    outcome.edit = tags::tag_edit(clicks, nodes, *shown, state.edit);
    return outcome;
}

}  // namespace folionix::ui::a11y_ui

namespace folionix::ui::tags {

void save_row(const TagButtons& enabled, const folionix::a11y::tags::TagNode& node,
              EditedTagTexts& edit, TagClicks& clicks) {
    clicks.save = panels::row_button(i18n::tr("Save tag properties"), enabled.save, true);
    // The buffer is refilled by the same call that fills it when a row is clicked, so a revert
    // gives the state right after selecting.
    if (panels::row_button(i18n::tr("Revert changes"), enabled.revert))
        edit = edit_texts(node);
}

void structure_row(const TagButtons& enabled, TagClicks& clicks) {
    clicks.earlier = panels::row_button(i18n::tr("Move tag earlier"), enabled.earlier, true);
    clicks.later = panels::row_button(i18n::tr("Move tag later"), enabled.later);
    clicks.artifact = panels::row_button(i18n::tr("Mark as artifact"), enabled.artifact);
    // Asks about the last item drawn, so it must directly follow the artifact button. The flag
    // shows the explanation on a greyed button too.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        widgets::tooltip(std::string(i18n::tr("Remove this leaf tag from reading order and "
                                              "mark its direct content as an artifact"))
                             .c_str());
}

}  // namespace folionix::ui::tags
