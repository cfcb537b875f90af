#include "ui/window/commands/commit_before_save.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ui/canvas/overlays/paragraph_editing.hpp"
#include "ui/canvas/overlays/typed_boxes.hpp"
#include "ui/canvas/tools/text_box_tool.hpp"
#include "ui/menus/canvas_handles.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/pending_edits.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/editing/edit_worker.hpp"
#include "ui/window/editing/reopen_paragraph.hpp"
#include "ui/window/overlays/field_overlay.hpp"
#include "ui/window/overlays/paragraph_overlay.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui::commands {

Settled settle_edits(AppCore& app, std::size_t tab_index, std::function<void()> again) {
    if (tab_index >= app.tabs.size()) return Settled::Refused;
    const std::uint64_t id = app.tabs[tab_index].document_id;
    // An edit still being made on a worker goes in too: given `again`, the command goes on once
    // it is in.
    if (again && editing::after_running_edit(app, id, [again](AppCore&) { again(); }))
        return Settled::Later;
    if (canvas::find_tab_view(app, id) == nullptr) return Settled::Ready;
    canvas::TabView& view = canvas::tab_view_for(app, tab_index);
    // A copy: `again` is still wanted below when no question is asked.
    if (const engine::OpenDocument* doc = app.engine.find(id);
        doc != nullptr && canvas::ask_before_commit(view, *doc, again)) {
        // The question (or the measure it waits for) is the shown paragraph's: a tab behind
        // comes to the front, so that the user sees what is asked and answers.
        app.active_tab = tab_index;
        return Settled::Later;
    }
    std::optional<canvas::EditState> typed = std::exchange(view.text_edit, std::nullopt);
    // A gesture's edit was made first, so it goes first. The edit path shows its own failure
    // text; the command is refused on top of it.
    const bool queued = view.tab.pending_operation.has_value();
    if (!commit_queued_edit(app, tab_index)) return Settled::Refused;
    // It may have been the change of the paragraph's selected characters: not sent twice.
    if (queued && typed && typed->applying) canvas::commit_text_edit_baseline(*typed);
    // A form field still being typed into: its text goes in as leaving the field would put it;
    // refused, it stays in the field for the user to correct.
    if (const engine::OpenDocument* doc = app.engine.find(id)) {
        if (std::optional<engine::EditOp> filled = canvas::take_field_editor_change(view, *doc)) {
            const std::string field = std::get<engine::EditOp::FillField>(filled->data).name;
            const bool applied = editing::apply_edit_to(app, tab_index, std::move(*filled));
            if (!applied) canvas::give_back_field_value(view.field_editor, field);
            view.field_editor.queued.reset();
            if (!applied) return Settled::Refused;
        }
    }
    // Fill & Sign text still being typed becomes its item, as leaving the box would make it;
    // blank text is dropped.
    if (std::optional<canvas::FillTextEntry> entry = std::exchange(view.fill_text, std::nullopt)) {
        if (const engine::OpenDocument* doc = app.engine.find(id)) {
            std::vector<std::uint16_t> rotations;
            for (const engine::PageInfo& page : doc->pages) rotations.push_back(page.rotation);
            if (std::optional<engine::EditOp> item =
                    canvas::commit_text_entry(std::move(*entry), rotations, app.settings.author)) {
                if (!editing::apply_edit_to(app, tab_index, std::move(*item)))
                    return Settled::Refused;
            }
        }
    }
    if (typed) {
        view.tab.tools.paragraphs.open.reset();
        if (auto op = canvas::paragraph_commit(*typed)) {
            if (const engine::OpenDocument* doc = app.engine.find(id))
                canvas::land_paragraph(view, *typed, doc->revision());
            // Given `again`, the commit may go on on a worker and `again` runs once it is in
            // (at once when it was made here); a cancel on its card gives the paragraph back.
            if (again) {
                const editing::EditStart start = editing::apply_edit_off_frame_to(
                    app, tab_index, std::move(*op),
                    [again = std::move(again)](AppCore&) { again(); },
                    editing::reopen_when_cancelled(id, std::move(*typed)));
                return start == editing::EditStart::Failed ? Settled::Refused : Settled::Later;
            }
            if (!editing::apply_edit_to(app, tab_index, std::move(*op)))
                return Settled::Refused;
        }
    }
    return Settled::Ready;
}

namespace {

// An open text box whose text no face can draw can't be written, and saving without it would
// lose it: the save waits, and the box is brought into view with its warning for the user to
// change the text.
bool holds_undrawable_box(AppCore& app, std::size_t tab_index) {
    if (tab_index >= app.tabs.size()) return false;
    const auto found = app.tab_views.find(app.tabs[tab_index].document_id);
    if (found == app.tab_views.end() || !found->second) return false;
    canvas::TabView& view = *found->second;
    const std::optional<char32_t> c = canvas::open_box_undrawable(view.tab.tools.text_boxes);
    if (!c) return false;
    canvas::TextBoxEdit& box = *view.tab.tools.text_boxes.box;
    // Its warning shows beside it whenever it is drawn; the keys go back to it.
    box.focus = true;
    const std::uint64_t target = std::min(box.page, view.tab.last_page());
    if (target != view.tab.current_page) view.tab.jump_to(target);
    app.active_tab = tab_index;
    app.set_status(content::undrawable_char_message(*c));
    return true;
}

}  // namespace

bool commit_edits_before_save(AppCore& app, std::size_t tab, std::function<void()> again) {
    if (holds_undrawable_box(app, tab)) return false;
    return settle_edits(app, tab, std::move(again)) == Settled::Ready;
}

Settled settle_document(AppCore& app, std::uint64_t document,
                        std::function<void(AppCore&)> again) {
    const auto tab_of = [document](const AppCore& core) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < core.tabs.size(); ++i)
            if (core.tabs[i].document_id == document) return i;
        return std::nullopt;
    };
    const std::optional<std::size_t> tab = tab_of(app);
    if (!tab) return Settled::Ready;
    std::function<void()> later = [&app, tab_of, again = std::move(again)] {
        if (tab_of(app)) again(app);
    };
    // A tab behind keeps its open paragraph (each tab keeps its tool): it goes in as the active
    // tab's does.
    return settle_edits(app, *tab, std::move(later));
}

}  // namespace folionix::ui::commands
