/*
 * Carries out view commands by changing the state of the active tab's view, which later frames
 * read. A command is first matched against a fixed list, then against the open tabs, and only then
 * acted on. Changes of layout or fit also queue a scroll to the current page.
 */
#include "ui/window/page_view/view_commands.hpp"

#include "ui/window/app_core.hpp"
#include "ui/window/page_view/copy_text.hpp"
#include "ui/window/page_view/document_view.hpp"

namespace folionix::ui {

namespace {

// Shows the current page from its top once the next frame has laid the pages out again.
void re_anchor(DocumentTab& tab) {
    tab.pending_scroll = PendingScroll{tab.current_page, 0};
}

// Keep this list in step with the branches of run_view_command: an id added here alone would end
// in its last branch and step through the history.
bool is_view_command(std::string_view id) {
    return id == "view.layout.single" || id == "view.layout.two_up" || id == "view.continuous" ||
           id == "view.layout.cover" || id == "view.fit_width_scrolling" ||
           id == "view.fit_one_page" || id == "view.previous_view" || id == "view.next_view" ||
           id == "edit.find" || id == "edit.copy";
}

}  // namespace

bool run_view_command(AppCore& app, std::string_view id) {
    if (!is_view_command(id)) return false;
    // Still true without a tab, since the id was recognised and the result reports that, not
    // whether anything changed.
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) return true;
    DocumentTab& tab = canvas::tab_view_for(app, *app.active_tab).tab;
    if (id == "view.layout.single" || id == "view.layout.two_up") {
        const bool two = id == "view.layout.two_up";
        // Choosing the layout already in use keeps the reader's scroll position.
        if (tab.two_page != two) {
            tab.two_page = two;
            re_anchor(tab);
        }
    } else if (id == "view.continuous") {
        tab.continuous = !tab.continuous;
        re_anchor(tab);
    } else if (id == "view.layout.cover") {
        tab.cover_page = !tab.cover_page;
        re_anchor(tab);
    } else if (id == "view.fit_width_scrolling" || id == "view.fit_one_page") {
        const bool width = id == "view.fit_width_scrolling";
        tab.set_two_page(false, width);
        tab.fit_mode = width ? FitMode::FitWidth : FitMode::FitPage;
        re_anchor(tab);
    } else if (id == "edit.copy") {
        copy_selected_text(app, *app.active_tab);
    } else if (id == "edit.find") {
        // Opening again only brings the keyboard back to the field.
        if (!tab.find) tab.find.emplace();
        tab.find->focus_request = true;
    } else {
        // Just the two history commands are left here, so anything but "view.next_view" means a
        // step back.
        tab.history_step(id == "view.next_view");
    }
    return true;
}

}  // namespace folionix::ui
