#include "ui/window/editing/edit_path.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "cos/utf8.hpp"
#include "engine/document/undrawn_field.hpp"
#include "engine/session/content_watch.hpp"
#include "i18n/interface_labels.hpp"
#include "i18n/lookup.hpp"
#include "settings/matching_rules.hpp"
#include "ui/commands/command_rules.hpp"
#include "ui/canvas/comment_composer.hpp"
#include "ui/canvas/tab_view.hpp"
#include "ui/wait/wait_work.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/editing/certified_edit.hpp"
#include "ui/window/editing/page_refresh_after_edit.hpp"

namespace folionix::ui::editing {

std::string undo_status_label(const engine::ActionName& name) {
    // A batch's name is a whole English text of its own, translated as one.
    if (name.value && name.template_text == "{batch}") return std::string(i18n::tr(*name.value));
    return name.render(i18n::tr(name.template_text));
}

void show_failure(AppCore& app, const engine::EditOp& op, const engine::ActionName& name,
                  const engine::Error& error) {
    std::string e = error.to_string();
    if (commands::is_object_move(op)) {
        e = std::string(i18n::tr(commands::move_failure_sentence(e)));
    }
    app.set_status_with("{label} failed: {e}", {{"label", undo_status_label(name)}, {"e", e}});
}

namespace {

std::string code_point_text(char32_t c) {
    return fmt::format("U+{:04X}", static_cast<std::uint32_t>(c));
}

// The comment whose text the edit wrote in the standard fonts: none for other edits.
struct WrittenComment {
    std::uint64_t page = 0;
    std::optional<std::uint64_t> position;  // none: the comment the edit added
};

std::optional<WrittenComment> comment_text_written(const engine::EditOp& op) {
    if (const auto* add = std::get_if<engine::EditOp::AddComment>(&op.data))
        return WrittenComment{add->comment.page, std::nullopt};
    if (const auto* edit = std::get_if<engine::EditOp::EditCommentText>(&op.data))
        return WrittenComment{edit->comment.page, edit->comment.index};
    return std::nullopt;
}

// A character the fonts could not draw is kept in the value or the text, and "?" stands in its
// place where it is drawn: the user is told, after the change, which stands.
void warn_of_undrawn_text(AppCore& app, const engine::EditOp& op,
                          const engine::OpenDocument& doc) {
    if (!doc.document) return;
    if (const auto* fill = std::get_if<engine::EditOp::FillField>(&op.data)) {
        const std::optional<char32_t> c = engine::undrawn_field_character(*doc.document, fill->name);
        if (!c) return;
        std::string shown;
        cos::utf8::append(shown, *c);
        app.set_status_with("This field's font can't draw “{c}” ({code}), so Quib Pro shows ? in "
                            "its place. The value is saved, and other PDF viewers redraw the "
                            "field from it.",
                            {{"c", shown}, {"code", code_point_text(*c)}});
        return;
    }
    const std::optional<WrittenComment> written = comment_text_written(op);
    if (!written) return;
    const std::optional<char32_t> c =
        engine::undrawn_comment_character(*doc.document, written->page, written->position);
    if (!c) return;
    std::string shown;
    cos::utf8::append(shown, *c);
    app.set_status_with("The fonts Quib Pro writes with can't draw “{c}” ({code}), so it shows as "
                        "? in every PDF viewer. The text is saved.",
                        {{"c", shown}, {"code", code_point_text(*c)}});
}

// What the edit did besides its own change, or could not do (flattened fields whose XFA was kept
// or taken out with what went with it), is said once on the status line; the notes bar words
// only what the document is.
void tell_side_notes(AppCore& app, const engine::OpenDocument& doc, const BeforeEdit& before) {
    const std::vector<std::string>& notes = doc.conversion_notes;
    if (notes.size() <= before.conversion_notes) return;
    std::string text;
    for (std::size_t i = before.conversion_notes; i < notes.size(); ++i) {
        if (!text.empty()) text += "; ";
        text += notes[i];
    }
    // Notes, not failures, whatever their words.
    app.set_status(std::move(text), widgets::StatusKind::Information);
}

void apply_selection(settings::DocumentTab& tab, const commands::SelectionAfterEdit& after) {
    using Pages = commands::SelectionAfterEdit::Pages;
    if (after.pages == Pages::Clear) {
        tab.selection.clear();
    } else if (after.pages == Pages::Select) {
        tab.selection = {after.selected.begin(), after.selected.end()};
        if (!after.selected.empty()) tab.current_page = after.selected.front();
    }
    if (after.clear_comment) tab.selected_comment.reset();
}

// The page an edit put a new top-level comment on, or none for an edit that added no comment.
std::optional<std::uint64_t> page_of_added_comment(const engine::EditOp& op) {
    using engine::EditOp;
    if (const auto* add = std::get_if<EditOp::AddComment>(&op.data)) return add->comment.page;
    if (const auto* stamp = std::get_if<EditOp::AddStamp>(&op.data)) return stamp->page;
    if (const auto* measure = std::get_if<EditOp::AddMeasurement>(&op.data)) return measure->page;
    if (const auto* replace = std::get_if<EditOp::ReplaceTextComment>(&op.data)) return replace->page;
    return std::nullopt;
}

// A drawing made while the ink tool stays in hand is not selected: the next stroke follows.
bool drawn_with_ink_tool(const AppCore& app, const engine::EditOp& op) {
    const auto* add = std::get_if<engine::EditOp::AddComment>(&op.data);
    return add != nullptr &&
           std::holds_alternative<engine::comment_tool::Drawing>(add->comment.geometry) &&
           app.quick_tool.kind == settings::QuickTool::Kind::Comment &&
           app.quick_tool.sub == static_cast<std::uint8_t>(settings::CommentToolKind::Ink);
}

// A highlight made without a note asks for one at once: its note opens for typing, unless a
// note is being typed already.
bool opens_its_note(const engine::EditOp& op) {
    const auto* add = std::get_if<engine::EditOp::AddComment>(&op.data);
    if (add == nullptr || !add->comment.contents.empty()) return false;
    const auto* markup = std::get_if<engine::comment_tool::TextMarkup>(&add->comment.geometry);
    return markup != nullptr && markup->style == 0;
}

// The new comment becomes the tab's selected one and the comments list is asked to scroll to it
// once; the comment added last on its page has the highest index there.
void select_added_comment(AppCore& app, std::size_t index, const engine::OpenDocument& doc,
                          const engine::EditOp& op, std::uint64_t page) {
    settings::DocumentTab& tab = app.tabs[index];
    if (drawn_with_ink_tool(app, op)) {
        tab.selected_comment.reset();
        return;
    }
    std::vector<settings::CommentRef> refs;
    std::vector<annot::Comment> comments;
    if (doc.document) comments = doc.content_watch()->comments(*doc.document, doc.page_ids());
    for (const annot::Comment& c : comments) refs.push_back({c.page, c.index, c.in_reply_to.has_value()});
    const std::optional<std::uint64_t> newest = settings::newest_top_level_comment(refs, page);
    tab.selected_comment.reset();
    if (newest) tab.selected_comment = std::pair{page, *newest};
    tab.scroll_to_comment = true;
    const auto view = app.tab_views.find(tab.document_id);
    if (!newest || !opens_its_note(op) || view == app.tab_views.end() || !view->second) return;
    ui::DocumentTab& shown = view->second->tab;
    if (shown.tools.comments.composer && canvas::composer_typed(*shown.tools.comments.composer))
        return;
    for (const annot::Comment& c : comments) {
        if (c.page == page && c.index == *newest) {
            canvas::open_edit_composer(shown, page, *newest, "", {c.rect[0], c.rect[3]});
            return;
        }
    }
}

// The comment a move or resize acted on; none for other edits.
std::optional<engine::CommentRef> moved_comment(const engine::EditOp& op) {
    if (const auto* move = std::get_if<engine::EditOp::MoveComment>(&op.data)) return move->comment;
    if (const auto* resize = std::get_if<engine::EditOp::ResizeComment>(&op.data))
        return resize->comment;
    return std::nullopt;
}

// Moving or resizing the signature stamp being previewed changes neither its picture nor the
// page without it: the preview is kept for the new revision instead of being made again (a copy
// of the whole document and the picture decoded once more).
void keep_stamp_preview(canvas::CanvasTools& tools, const engine::EditOp& op,
                        std::uint64_t revision) {
    const std::optional<engine::CommentRef> moved = moved_comment(op);
    canvas::SignatureDragPreview& preview = tools.signature_preview;
    if (!moved || !preview.key || !preview.image) return;
    if (preview.key->page != moved->page || preview.key->comment != moved->index) return;
    preview.key->revision = revision;
    if (tools.signature_preview_made_for && tools.signature_preview_made_for->page == moved->page &&
        tools.signature_preview_made_for->comment == moved->index) {
        tools.signature_preview_made_for->revision = revision;
    }
}

// What the page view keeps of the document besides its images follows the edit: the boxed
// object is of the document before it; shapes just drawn stay painted, until the page's new
// image shows them, once their comment is in and while no other edit came after.
void follow_view_state(AppCore& app, const engine::OpenDocument& doc, const engine::EditOp& op) {
    const auto view = app.tab_views.find(doc.id);
    if (view == app.tab_views.end() || !view->second) return;
    ui::DocumentTab& tab = view->second->tab;
    tab.tools.inspected.reset();
    // After any other edit what was painted may no longer be where its comment is (moved,
    // deleted, its page turned or gone): the page's new image shows the comments as they are.
    if (std::holds_alternative<engine::EditOp::AddComment>(op.data)) {
        tab.recent_shapes.commit_all();
    } else {
        tab.recent_shapes.entries.clear();
        tab.recent_markups.entries.clear();
    }
    keep_stamp_preview(tab.tools, op, doc.revision());
    // The edited area's snapshot now waits for its page's image drawn with the edit.
    if (tab.edit_snapshot) {
        tab.edit_snapshot->awaits_image = true;
        tab.edit_snapshot->edited_state = doc.revision();
    }
    // A stamp's or an added item's move is in: an image of its page made before it still shows
    // the object where it was, so its drag preview waits for one made after.
    const std::optional<engine::CommentRef> moved = moved_comment(op);
    const std::optional<canvas::DroppedItem>& dropped = tab.tools.text_boxes.dropped;
    const std::optional<std::uint64_t> page = moved ? std::optional(moved->page)
                                              : dropped ? std::optional(dropped->page)
                                                        : std::nullopt;
    std::optional<canvas::DraggedObject>& dragged = tab.dragged_object;
    if (page && dragged && dragged->in_use && dragged->page == *page) {
        dragged->awaits_image = true;
        dragged->moved_state = doc.revision();
    }
}

// A drawing whose comment was refused is not on the page: it is no longer painted there.
void forget_refused_drawing(AppCore& app, std::uint64_t id) {
    const auto view = app.tab_views.find(id);
    if (view == app.tab_views.end() || !view->second) return;
    view->second->tab.recent_shapes.drop_uncommitted();
}

}  // namespace

void clamp_tab_to_document(AppCore& app, std::size_t index) {
    if (index >= app.tabs.size()) return;
    settings::DocumentTab& tab = app.tabs[index];
    const engine::OpenDocument* doc = app.engine.find(tab.document_id);
    if (doc == nullptr) return;
    const std::uint64_t count = doc->page_count();
    tab.page_count = count;
    const std::uint64_t last = count == 0 ? 0 : count - 1;
    tab.current_page = std::min(tab.current_page, last);
    std::erase_if(tab.selection, [count](std::uint64_t page) { return page >= count; });
    tab.invalidate_renders();
}

namespace {

bool apply_edit_waiting(AppCore& app, std::size_t index, engine::EditOp op,
                        const WaitCard* card) {
    if (index >= app.tabs.size()) return false;
    const std::uint64_t id = app.tabs[index].document_id;
    // Named before the commit, while the operation is whole.
    const engine::ActionName name = op.action_name();
    if (hold_for_certification(app, id, op)) return false;
    const BeforeEdit before = view_before_edit(app, id, op);
    engine::Result<void> applied;
    if (card) {
        app.wait_for_work(*card, [&](WaitProgress&) { applied = app.engine.apply_change(id, op); });
    } else {
        applied = app.engine.apply_change(id, op);
    }
    if (!applied) {
        forget_refused_drawing(app, id);
        show_failure(app, op, name, applied.error());
        return false;
    }
    follow_edit(app, index, op, before);
    return true;
}

}  // namespace

void follow_edit(AppCore& app, std::size_t index, const engine::EditOp& op,
                 const BeforeEdit& before) {
    if (index >= app.tabs.size()) return;
    const std::uint64_t id = app.tabs[index].document_id;
    const engine::OpenDocument* doc = app.engine.find(id);
    // A nested action closed the document: the commit stands, there is no view to refresh.
    if (doc == nullptr) return;
    clamp_tab_to_document(app, index);
    refresh_pages_after_edit(app, id, op, before);
    tell_side_notes(app, *doc, before);
    warn_of_undrawn_text(app, op, *doc);
    follow_view_state(app, *doc, op);
    apply_selection(app.tabs[index], commands::selection_after_edit(op, doc->page_count()));
    if (const auto page = page_of_added_comment(op)) select_added_comment(app, index, *doc, op, *page);
    // A tool is one-shot unless the user asked to keep it.
    if (std::exchange(app.command_state.tool_used, false) &&
        !app.command_state.keep_tool_selected) {
        app.quick_tool = settings::QuickTool{};
    }
    if (page_of_added_comment(op)) {
        const auto view = app.tab_views.find(id);
        if (view != app.tab_views.end() && view->second &&
            std::exchange(view->second->tab.revert_tool_after_comment, false) &&
            !app.command_state.keep_tool_selected) {
            app.quick_tool = settings::QuickTool{};
        }
    }
    // What the document's scripts said and asked for during the change, after the change's own
    // words: an alert ends as the status message.
    if (app.take_edit_effects) app.take_edit_effects(app.whole(), id);
}

bool apply_edit(AppCore& app, engine::EditOp op) {
    if (app.current_tab() == nullptr) return false;
    return apply_edit_waiting(app, *app.active_tab, std::move(op), nullptr);
}

bool apply_edit_to(AppCore& app, std::size_t index, engine::EditOp op) {
    return apply_edit_waiting(app, index, std::move(op), nullptr);
}

bool apply_long_edit(AppCore& app, engine::EditOp op, const WaitCard& card) {
    if (app.current_tab() == nullptr) return false;
    return apply_edit_waiting(app, *app.active_tab, std::move(op), &card);
}

void undo_redo(AppCore& app, bool undo) {
    settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) return;
    auto stepped = undo ? app.engine.undo(tab->document_id) : app.engine.redo(tab->document_id);
    if (!stepped) {
        app.set_status_error(stepped.error());
        return;
    }
    clamp_tab_to_document(app, *app.active_tab);
    app.tabs[*app.active_tab].selected_comment.reset();
    // The step stepped over now heads the other list; its name is translated from its template
    // and values, not from the English text they made.
    const engine::OpenDocument* doc = app.engine.find(app.tabs[*app.active_tab].document_id);
    const std::deque<engine::UndoEntry>* other =
        doc == nullptr ? nullptr : undo ? &doc->redo : &doc->undo;
    const std::string label = other != nullptr && !other->empty()
                                  ? undo_status_label(other->back().action)
                                  : i18n::undo_action_label(*stepped);
    app.set_status_with(undo ? "Undid {label}" : "Redid {label}", {{"label", label}});
}

void revert_to_saved(AppCore& app) {
    settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) return;
    if (auto reverted = app.engine.revert_to_saved(tab->document_id); !reverted) {
        app.set_status_error(reverted.error());
        return;
    }
    clamp_tab_to_document(app, *app.active_tab);
    // What was typed or queued belongs to the version left behind: applied now, it would land on
    // the saved one.
    if (const auto view = app.tab_views.find(tab->document_id); view != app.tab_views.end()) {
        view->second->tab.changed_field_widgets.clear();
        view->second->tab.pending_operation.reset();
        view->second->field_editor.editor.reset();
    }
    app.set_status_tr("Reverted to the last saved version");
}

}  // namespace folionix::ui::editing

namespace folionix::ui::commands {

void undo(AppCore& app) {
    // A polygon, polyline or cloud half placed takes its last vertex back first, as Backspace
    // does: the click just made is what the user means to take back, not the last change.
    if (const settings::DocumentTab* tab = app.current_tab()) {
        const auto view = app.tab_views.find(tab->document_id);
        if (view != app.tab_views.end() && view->second->tab.remove_last_vertex()) return;
    }
    editing::undo_redo(app, true);
}

void redo(AppCore& app) { editing::undo_redo(app, false); }

}  // namespace folionix::ui::commands
