/*
 * Builds callbacks that put a closed paragraph edit back into its tab. The overload taking an edit
 * only checks that edit and paragraph match, then hands over to the other, whose callback looks up
 * view and tab by document id when it runs.
 */
#include "ui/window/editing/reopen_paragraph.hpp"

#include <memory>
#include <utility>
#include <variant>

#include "ui/canvas/tab_view.hpp"
#include "ui/window/app_core.hpp"

namespace folionix::ui::editing {

std::function<void(AppCore&)> reopen_when_cancelled(std::uint64_t document,
                                                    canvas::EditState typed) {
    // Shared, so copying the callback does not copy the typed state.
    auto kept = std::make_shared<const canvas::EditState>(std::move(typed));
    return [document, kept](AppCore& app) {
        const auto view = app.tab_views.find(document);
        if (view == app.tab_views.end() || !view->second || view->second->text_edit) return;
        for (std::size_t index = 0; index < app.tabs.size(); ++index) {
            if (app.tabs[index].document_id != document) continue;
            canvas::EditState back = *kept;
            // Opened afresh: the keyboard goes to the text, caret after it, nothing waits on it.
            back.focus = true;
            back.focus_asked = back.refocus = back.closing = back.asking_discard = false;
            back.opening_click.reset();
            back.caret_at.reset();
            back.after_answer = {};
            view->second->text_edit = std::move(back);
            // Read from `kept`, as `back` has been moved from.
            view->second->tab.tools.paragraphs.open =
                std::pair<std::uint64_t, std::uint64_t>{kept->page, kept->block};
            // Any other tool would commit the paragraph again at once.
            const settings::QuickTool edit_text{settings::QuickTool::Kind::EditText, 0, 0};
            // A tab in the background gets the tool parked, leaving the shown tab's tool alone.
            if (app.active_tab == index) app.quick_tool = edit_text;
            else app.tabs[index].parked_tool = edit_text;
            return;
        }
    };
}

std::function<void(AppCore&)> reopen_when_cancelled(std::uint64_t document,
                                                    std::optional<canvas::EditState> left,
                                                    const engine::EditOp& op) {
    const auto* edit = std::get_if<engine::EditOp::EditParagraph>(&op.data);
    // Page 3, block 2 against a left block 5 gives an empty function; calling that throws, so test
    // it first.
    if (!left || edit == nullptr || edit->page != left->page || edit->block != left->block)
        return {};
    return reopen_when_cancelled(document, std::move(*left));
}

}  // namespace folionix::ui::editing
