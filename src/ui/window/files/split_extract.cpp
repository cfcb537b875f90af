/*
 * Turns the current tab's document into new ones: split parts, extracted pages or a comment
 * summary. The engine makes the bytes in memory first; they then go either to files in a folder
 * the user picks or into a new unsaved tab. Splitting and extracting first settle pending edits,
 * and when that can't finish at once they hand over a callback that starts the whole action again,
 * provided the same document is still shown. Failures end in the status line. Deleting extracted
 * pages from the source comes last, after their bytes exist.
 */
#include <type_traits>
#include <variant>

#include <fmt/format.h>

#include "engine/document/outline_entries.hpp"
#include "engine/output/split_extract.hpp"
#include "i18n/lookup.hpp"
#include "jobs/open_worker.hpp"
#include "i18n/placeholders.hpp"
#include "ui/files/file_names.hpp"
#include "ui/dialogs/comment_summary.hpp"
#include "ui/files/output_names.hpp"
#include "ui/dialogs/page_tool_dialogs.hpp"
#include "ui/window/app_core.hpp"
#include "ui/window/app.hpp"
#include "ui/window/native/file_pickers.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/files/save_support.hpp"
#include "ui/window/commands/commit_before_save.hpp"
#include "ui/window/commands/window_commands.hpp"

namespace folionix::ui::files {

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The view borrows the name held by the open document, so it has to be used before that document
// is renamed or closed. An unknown id gives none, which leaves the choice of a fallback to the
// caller.
std::optional<std::string_view> document_name(const AppCore& app, std::uint64_t id) {
    const engine::OpenDocument* doc = app.engine.find(id);
    return doc ? std::optional<std::string_view>(doc->name) : std::nullopt;
}

// Shared end of every split: a failed result is reported here, so the callers pass the engine's
// answer on unchecked. `bookmarks` is empty unless the split was made by bookmarks.
void offer_split_parts(AppCore& app, std::uint64_t id,
                       engine::Result<std::vector<engine::SplitPart>> parts,
                       const std::vector<PageBookmark>& bookmarks) {
    if (!parts) {
        app.set_status_with("Couldn't split: {e}", Pairs{{"e", parts.error().to_string()}});
        return;
    }
    const std::string stem = output_stem(document_name(app, id), "document");
    std::vector<SplitPart> ranges;
    ranges.reserve(parts->size());
    for (const engine::SplitPart& part : *parts) ranges.push_back({part.first_page, part.last_page});
    const std::vector<std::string> names = split_part_names(stem, ranges, bookmarks);
    std::vector<jobs::OutputFile> files;
    files.reserve(names.size());
    // Names and parts are paired by index, so split_part_names must keep the order of the ranges
    // and return no more names than there are parts.
    for (std::size_t i = 0; i < names.size(); ++i) files.push_back({names[i], (*parts)[i].bytes});
    save_bytes_as(app.whole(), std::move(files),
                  std::string(i18n::tr("Choose a folder for the split files")));
}

// The pages an action on the current tab works on: its selection, else the current page.
std::vector<std::uint64_t> chosen_pages(const settings::DocumentTab& tab) {
    // Page numbers count from 0, as sync_tab_pages shows by holding current_page below page_count.
    // A selection replaces the current page rather than adding to it: current page 2 with pages 5
    // and 6 selected gives 5 and 6.
    if (tab.selection.empty()) return {tab.current_page};
    return {tab.selection.begin(), tab.selection.end()};
}

}  // namespace

namespace {

void split_by_rule(AppCore& app, std::uint64_t id, const organize::SplitRule& rule) {
    offer_split_parts(app, id, engine::split_document(app.engine, id, rule), {});
}

void split_by_bookmarks(AppCore& app, std::uint64_t id) {
    const std::vector<engine::OutlineEntry> entries =
        engine::first_entry_per_page(engine::outline_entries(app.engine, id));
    std::vector<std::uint64_t> positions;
    std::vector<PageBookmark> bookmarks;
    // Each entry gives both a cut position and a title for naming, with the same page number in
    // both. Entries on pages 0 and 4 give the positions 0 and 4 and two bookmarks carrying those
    // pages.
    for (const engine::OutlineEntry& entry : entries) {
        positions.push_back(entry.page);
        bookmarks.push_back({entry.page, entry.title});
    }
    offer_split_parts(app, id,
                      engine::split_document(app.engine, id, organize::SplitRule::at(positions)),
                      bookmarks);
}

}  // namespace

void split_document(AppCore& app, const SplitMode& mode) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) return;
    // The parts hold what the user sees: typed text and queued gestures go in first.
    const std::uint64_t id = tab->document_id;
    // The callback holds copies of the id and the mode, so it doesn't depend on this call's
    // arguments still being there. It compares the shown document again because the user may have
    // changed tabs in the meantime, and then another document would be split.
    if (commands::settle_document(app, id, [id, mode](AppCore& core) {
            if (const settings::DocumentTab* shown = core.current_tab();
                shown != nullptr && shown->document_id == id)
                split_document(core, mode);
        }) != commands::Settled::Ready)
        return;
    std::visit(
        [&app, id](const auto& rule) {
            using Rule = std::decay_t<decltype(rule)>;
            if constexpr (std::is_same_v<Rule, SplitMode::PagesPerFile>) {
                split_by_rule(app, id, organize::SplitRule::every(rule.n));
            } else if constexpr (std::is_same_v<Rule, SplitMode::BeforePages>) {
                split_by_rule(app, id, organize::SplitRule::at(rule.pages));
            } else if constexpr (std::is_same_v<Rule, SplitMode::MaxBytes>) {
                // A size limit isn't a SplitRule, as the cuts depend on how large the parts turn
                // out; the engine's result goes straight to the shared end.
                offer_split_parts(app, id, engine::split_by_size(app.engine, id, rule.limit), {});
            } else {
                // This branch takes any alternative not named above, so a new kind of split needs
                // its own branch or it is split by bookmarks.
                split_by_bookmarks(app, id);
            }
        },
        mode.rule);
}

bool open_unsaved_result(AppCore& app, const std::string& name, cos::SharedBuffer bytes) {
    // The result is parsed as any opened file is: a failure thrown inside the parser becomes
    // a message here instead of ending the program.
    auto opened =
        jobs::open_worker::open_guarded(app.engine.open_options(), name, std::nullopt,
                                        std::move(bytes), std::nullopt);
    if (!opened) {
        app.set_status_with("Couldn't open the result: {e}", Pairs{{"e", opened.error().to_string()}});
        return false;
    }
    // A result has no file yet: it counts as unsaved, so closing asks and Save asks for a name.
    opened->modified = true;
    // The counter serves as the document's revision, so it moves along with the modified flag.
    // Both are set before the document is moved into the app.
    ++opened->change_counter;
    app.install_document(std::move(*opened));
    return true;
}

bool open_result(AppCore& app, const std::string& name, cos::SharedBuffer bytes,
                 std::string_view message) {
    // On failure the status line keeps the reason set by open_unsaved_result; `message` replaces
    // it only after the document was installed.
    if (!open_unsaved_result(app, name, std::move(bytes))) return false;
    app.set_status_with(message, {});
    return true;
}

// Works in one of two ways: a file for each page, written once a folder is picked, or a single new
// document opened in a tab. In both, the page list is fixed before any bytes are made, so later
// changes to the selection don't affect it.
void extract_pages(AppCore& app, const ExtractChoice& choice) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) return;
    const std::uint64_t id = tab->document_id;
    // The pages are taken as the user sees them: typed text and queued gestures go in first.
    if (commands::settle_document(app, id, [id, choice](AppCore& core) {
            if (const settings::DocumentTab* shown = core.current_tab();
                shown != nullptr && shown->document_id == id)
                extract_pages(core, choice);
        }) != commands::Settled::Ready)
        return;
    // Fetched again because settling edits may have changed the tabs, which would leave the
    // earlier pointer stale.
    tab = app.current_tab();
    if (tab == nullptr) return;
    // Opening the extract can make another tab active, so the source's index is remembered for the
    // deletion at the end.
    const std::size_t source_tab = *app.active_tab;
    std::vector<std::uint64_t> pages = choice.pages.empty() ? chosen_pages(*tab) : choice.pages;
    const std::string stem = output_stem(document_name(app, id), "");
    const ExtractBase base = extract_base(choice.name, stem);

    if (choice.separate_files) {
        jobs::ExtractRequest request;
        request.document = id;
        request.pages = pages;
        request.delete_after = choice.delete_after;
        // The revision the bytes are made from, kept so that it can be compared with the one
        // document_state reports after the folder was picked.
        if (const engine::OpenDocument* doc = app.engine.find(id))
            request.revision = doc->change_counter;
        // All pages are extracted before the folder is asked for: if the third of five fails, the
        // two finished ones are dropped and no dialog opens.
        for (const std::uint64_t page : pages) {
            auto bytes = engine::extract_pages(app.engine, id, {page});
            if (!bytes) {
                app.set_status_with("Couldn't extract pages: {e}",
                                    Pairs{{"e", bytes.error().to_string()}});
                return;
            }
            request.files.push_back(
                {extract_page_file_name(base, page, pages.size()), std::move(*bytes)});
        }
        // One unsuitable name refuses the whole request, again before the dialog, so no partial
        // set of files is written.
        for (const jobs::OutputFile& file : request.files) {
            if (!is_plain_file_name(file.name)) {
                app.set_status_with(
                    "Couldn't write {name}: {e}",
                    Pairs{{"name", file.name},
                          {"e", std::string(i18n::tr("the name is not a plain file name"))}});
                return;
            }
        }
        jobs::DialogRequest dialog;
        dialog.kind = jobs::DialogKind::Folder;
        dialog.title = std::string(i18n::tr("Choose a folder for the extracted pages"));
        auto set_status = [](AppCore& target, std::string message) {
            target.set_status(std::move(message));
        };
        // Reads the shown document and the revision at the time it is called, not now. Either is
        // none when no tab is shown or the document has been closed.
        auto document_state = [](AppCore& target, std::uint64_t document) {
            std::optional<std::uint64_t> shown;
            if (const settings::DocumentTab* current = target.current_tab())
                shown = current->document_id;
            std::optional<std::uint64_t> revision;
            if (const engine::OpenDocument* doc = target.engine.find(document))
                revision = doc->change_counter;
            return std::pair{shown, revision};
        };
        // The edit carries page numbers but no document, so the source has to be the shown
        // document when this runs.
        auto delete_pages = [id](AppCore& target, const std::vector<std::uint64_t>& gone,
                                 std::string_view) {
            if (apply_edit(target, engine::EditOp{engine::EditOp::DeletePages{gone}}))
                sync_tab_pages(target, id);
        };
        // The empty key leaves the picker's answer unbound to a revision; the request carries its
        // own. The call returns without waiting for the folder, so the request takes the finished
        // bytes with it.
        start_picker(app, std::move(dialog), jobs::DocumentKey{},
                     jobs::extract_folder_continuation<AppCore>(std::move(request), set_status,
                                                            document_state, delete_pages));
        return;
    }

    auto bytes = engine::extract_pages(app.engine, id, pages);
    if (!bytes) {
        app.set_status_with("Couldn't extract pages: {e}", Pairs{{"e", bytes.error().to_string()}});
        return;
    }
    const std::string message =
        pages.size() == 1
            ? std::string(i18n::tr("Extracted 1 page"))
            : i18n::fill_placeholders(i18n::tr("Extracted {n} pages"),
                                      {{"n", fmt::to_string(pages.size())}});
    // The source loses its pages only once the extract exists as a document.
    if (!open_result(app, extract_document_name(base, stem), std::move(*bytes), message)) return;
    if (!choice.delete_after) return;
    // The index alone could now point at another document, so the id is checked too. If they don't
    // match, the extract stays open and the source keeps its pages.
    if (source_tab < app.tabs.size() && app.tabs[source_tab].document_id == id) {
        app.active_tab = source_tab;
        // The tabs are synced only after a successful edit. Deleting pages 8 and 9 of 10 while
        // page 9 is current sets the count to 8, moves the current page to 7 and drops both from
        // the selection.
        if (apply_edit(app, engine::EditOp{engine::EditOp::DeletePages{pages}}))
            sync_tab_pages(app, id);
    }
}

void summarize_comments(AppCore& app, const dialogs::PageToolDialogs& page_tools) {
    const settings::DocumentTab* tab = app.current_tab();
    if (tab == nullptr) return;
    // A document that isn't found affects only the name here; whether there is a summary to open
    // is decided by the engine's result below.
    const engine::OpenDocument* doc = app.engine.find(tab->document_id);
    const std::string stem = path_stem(doc ? std::optional<std::string_view>(doc->name) : std::nullopt);
    auto bytes = app.engine.summarize_comments(tab->document_id,
                                               dialogs::summary_order(page_tools.summary_sort));
    if (!bytes) {
        app.set_status_with("Couldn't summarize comments: {e}", Pairs{{"e", bytes.error().to_string()}});
        return;
    }
    open_result(app, summary_document_name(stem), std::move(*bytes),
                "Created a comment summary");
}

}  // namespace folionix::ui::files
