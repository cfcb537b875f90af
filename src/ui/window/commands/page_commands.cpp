/*
 * Turns the id of a page or bookmark command into the action behind it: an edit built here and
 * handed to the edit path, a clipboard or bookmark call, a dialog to open, or a change of tool or
 * view. The caller supplies the target pages, and the rotate, delete, duplicate, reverse and
 * insert-blank branches work on them. The clipboard calls and the dialogs receive only the
 * application state.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/commands/edit_op.hpp"
#include "i18n/lookup.hpp"
#include "ui/panels/organize_rules.hpp"
#include "ui/dialogs/page_dialogs.hpp"
#include "ui/widgets/side_panel_state.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/commands/bookmark_requests.hpp"
#include "ui/window/commands/executor.hpp"
#include "ui/window/commands/page_clipboard.hpp"
#include "ui/window/editing/edit_path.hpp"

namespace folionix::ui::commands {

namespace {

using engine::EditOp;

// With two or more target pages only those are reversed, else the whole document.
void reverse_pages(AppCore& app, const std::vector<std::uint64_t>& targets) {
    std::vector<std::uint64_t> pages = targets;
    // A single page has no order to reverse, so one target counts like none: in a five-page
    // document both {4} and {} become 0, 1, 2, 3, 4. With no document open the list stays empty.
    if (pages.size() < 2) {
        pages.clear();
        if (const engine::OpenDocument* doc = app.current_document()) {
            for (std::uint64_t p = 0; p < doc->page_count(); ++p) pages.push_back(p);
        }
    }
    editing::apply_edit(app, EditOp{EditOp::ReversePages{pages}});
}

// A blank page after the last target page, as large as that page.
void insert_blank(AppCore& app, const std::vector<std::uint64_t>& targets) {
    const engine::OpenDocument* doc = app.current_document();
    // The empty test must come before `back()`, which is undefined on an empty vector. The final
    // element is taken as the last page, so the targets have to be in ascending order: {2, 5} puts
    // the blank page after index 5, {5, 2} after index 2.
    if (doc == nullptr || targets.empty() || targets.back() >= doc->page_count()) return;
    editing::apply_edit(app, EditOp{panels::blank_page_after(doc->pages, targets.back())});
}

void toggle_organize(AppCore& app) {
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) return;
    settings::DocumentTab& tab = app.tabs[*app.active_tab];
    if (tab.organize) {
        tab.organize = false;
    } else {
        tab.enter_organize_view();
    }
}

void open_extract(AppCore& app, dialogs::PageDialogState& page_dialogs) {
    if (const engine::OpenDocument* doc = app.current_document()) {
        std::string stem = doc->name;
        // "report.pdf" has 10 characters and is cut to 6, "report". Without a document this block
        // is skipped and the dialog opens with the name it already held.
        if (stem.ends_with(".pdf") || stem.ends_with(".PDF")) stem.resize(stem.size() - 4);
        page_dialogs.extract.name = stem;
    }
    app.dialog.open(Dialog::Extract);
}

}  // namespace

// True means that the id is handled here, not that the command succeeded, since the results of the
// edits are not passed on. False means nothing was touched.
bool run_page_command(AppCore& app, dialogs::PageDialogState& page_dialogs,
                      widgets::SidePanelsState& side_panels, std::string_view id,
                      const std::vector<std::uint64_t>& targets) {
    if (id == "page.copy" || id == "page.cut") {
        pages::cut_or_copy(app, id == "page.cut");
    } else if (id == "page.paste") {
        pages::paste(app);
    } else if (id == "page.rotate" || id == "page.rotate_ccw") {
        editing::apply_edit(app, EditOp{EditOp::RotatePages{targets, id == "page.rotate" ? 90 : -90}});
    } else if (id == "page.delete") {
        editing::apply_edit(app, EditOp{EditOp::DeletePages{targets}});
    } else if (id == "page.duplicate") {
        editing::apply_edit(app, EditOp{EditOp::DuplicatePages{std::nullopt, targets}});
    } else if (id == "page.reverse") {
        reverse_pages(app, targets);
    } else if (id == "page.insert_blank") {
        insert_blank(app, targets);
    } else if (id == "page.extract") {
        open_extract(app, page_dialogs);
    } else if (id == "page.split") {
        app.dialog.open(Dialog::Split);
    } else if (id == "page.boxes") {
        app.dialog.open(Dialog::PageBoxes);
    } else if (id == "page.rotate_dialog") {
        app.dialog.open(Dialog::RotatePages);
    } else if (id == "page.number") {
        app.dialog.open(Dialog::NumberPages);
    } else if (id == "page.crop") {
        // The document does not change yet: this only selects the crop tool, and the status text
        // tells the user which gesture comes next.
        app.quick_tool = settings::QuickTool{settings::QuickTool::Kind::Crop, 0, 0};
        app.set_status_tr(
            "Drag a rectangle on a page to crop it; double-click a page for Set Page Boxes");
    } else if (id == "page.organize") {
        toggle_organize(app);
    } else if (id == "bookmark.add") {
        editing::apply_bookmark_request(app, side_panels, panels::bookmark_request::Add{});
    } else if (id == "bookmark.from_structure") {
        editing::apply_bookmark_request(app, side_panels,
                                        panels::bookmark_request::FromStructure{});
    } else {
        return false;
    }
    return true;
}

}  // namespace folionix::ui::commands
