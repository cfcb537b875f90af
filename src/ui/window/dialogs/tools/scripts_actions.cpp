/*
 * Turns what the script, redaction and clean-up dialogs confirmed into edits of the shown
 * document, each sent through editing::apply_edit. For a pattern search, a page's characters are
 * flattened into one string, the byte ranges that match are mapped back to character ranges, and
 * those become quads and then marks. A search that made marks files its terms under the document's
 * id. Applying the redactions takes that record out, looks for the terms elsewhere in the file and
 * leaves the places found pending for the Remove Hidden dialog, which picks them up when it is
 * readied.
 */
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "engine/document/document_facts.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "redact/patterns.hpp"
#include "redact/sanitize/scan.hpp"
#include "redact/word_list.hpp"
#include "render/mupdf/mupdf_engine.hpp"
#include "render/page_text.hpp"
#include "ui/window/app.hpp"
#include "ui/window/editing/edit_path.hpp"
#include "ui/window/dialogs/tools/leftover_terms.hpp"
#include "ui/window/dialogs/tools/scripts_dialogs.hpp"
#include "ui/window/native/file_pickers.hpp"
#include "ui/window/files/file_actions.hpp"
#include "ui/window/files/hidden_review.hpp"

// What the pump does after a frame in which a script, redaction or clean-up dialog was
// confirmed, and how those dialogs' records are readied when they open.
namespace folionix::ui::dialogs {

namespace {

// The pointer leads into app.tabs, so it holds only while that vector is unchanged. An active
// index past the end counts as no tab.
const settings::DocumentTab* scripts_shown_tab(const App& app) {
    if (!app.active_tab || *app.active_tab >= app.tabs.size())
        return nullptr;
    return &app.tabs[*app.active_tab];
}

// A character's index for every byte of a flattened line, so matches map back to characters.
struct RedactFlatLine {
    // Both members grow together: char_of_byte has exactly one entry for each byte of text, which
    // lets a match's byte offsets index it directly.
    std::string text;
    std::vector<std::size_t> char_of_byte;  // npos for the spaces added between pieces
};

// Characters "1", "2" on one line and "3", "4" on the next give the text "12 34" and the map 0, 1,
// npos, 2, 3, so a number broken across lines can match as one.
RedactFlatLine redact_flatten_page_text(const render::PageText& page) {
    RedactFlatLine flat;
    constexpr std::size_t added = std::numeric_limits<std::size_t>::max();
    for (std::size_t i = 0; i < page.chars.size(); ++i) {
        // The line and space tables are bounds-checked because they may be shorter than the
        // character table; a missing entry means no break there.
        const bool new_line = i > 0 && i < page.lines.size() && page.lines[i] != page.lines[i - 1];
        const bool spaced = i < page.space_before.size() && page.space_before[i] != 0;
        // A space is added only after text that doesn't already end in one, and never at the
        // start. The page's own white space is kept as it comes, so runs of it survive.
        if ((new_line || spaced) && !flat.text.empty() && flat.text.back() != ' ') {
            flat.text.push_back(' ');
            flat.char_of_byte.push_back(added);
        }
        // Every White_Space character (no-break and typographic spaces too) is the matchers'
        // plain space, so a number set with no-break spaces is still found.
        const std::string_view text = page.chars[i].text;
        for (std::size_t pos = 0; pos < text.size();) {
            const base::Utf8Step step = base::next_utf8(text, pos);
            // At least one byte is consumed even for a malformed sequence, or the loop would never
            // end.
            const std::size_t length = std::max<std::size_t>(step.length, 1);
            if (step.valid && base::is_white_space(step.code_point)) {
                // A no-break space is two bytes in UTF-8 but becomes one here, so it gets a single
                // map entry.
                flat.text.push_back(' ');
                flat.char_of_byte.push_back(i);
            } else {
                flat.text.append(text.substr(pos, length));
                flat.char_of_byte.insert(flat.char_of_byte.end(), length, i);
            }
            pos += length;
        }
    }
    return flat;
}

// Character ranges of the pattern's matches on one page.
std::vector<render::CharRange> redact_pattern_ranges(const render::PageText& page, std::uint8_t pattern) {
    const RedactFlatLine flat = redact_flatten_page_text(page);
    std::vector<render::CharRange> ranges;
    constexpr std::size_t added = std::numeric_limits<std::size_t>::max();
    // Matches are half-open byte ranges. In "12 34" from the example above, bytes 0 to 5 give
    // first 0 and last 3, hence the character range 0 to 4, end excluded.
    for (const auto& [start, end] : redact::patterns::find_matches_utf8(
             static_cast<redact::patterns::PatternKind>(pattern), flat.text)) {
        std::optional<std::size_t> first;
        std::size_t last = 0;
        for (std::size_t b = start; b < end; ++b) {
            // An added space has no character behind it; its npos entry must not become an end of
            // the range.
            if (flat.char_of_byte[b] == added)
                continue;
            if (!first)
                first = flat.char_of_byte[b];
            last = flat.char_of_byte[b];
        }
        // A match made up of added spaces alone has nothing on the page to mark.
        if (first)
            ranges.push_back({*first, last + 1});
    }
    return ranges;
}

// Gives one quad for each rectangle the range covers. The page's box, size and rotation go into
// the conversion, so a rotated page gets its corners through the same path.
std::vector<engine::Quad> redact_range_quads(const render::PageText& text, const engine::PageInfo& info,
                                      render::CharRange range) {
    const render::PageGeometry geometry{{info.x0, info.y0, info.x1, info.y1},
                                        info.width,
                                        info.height,
                                        info.rotation};
    std::vector<engine::Quad> quads;
    for (const render::Box& box : text.range_rects(range.start, range.end)) {
        const auto corners = render::quad_points_for_rect(geometry, box);
        quads.push_back({corners[0].x, corners[0].y, corners[1].x, corners[1].y, corners[2].x,
                         corners[2].y, corners[3].x, corners[3].y});
    }
    return quads;
}

void import_redact_word_list(App& app) {
    // The picked list goes the way of every word list: size first, then read, decoded and
    // parsed, with the reader's reason when it can't be read.
    files::pick_documents(app, files::PickPurpose::WordList, false);
}

}  // namespace

void prepare_scripts_dialog(App& app, Dialog dialog) {
    ToolDialogsState& state = app.tool_dialogs;
    switch (dialog) {
    case Dialog::RedactPages:
        if (const settings::DocumentTab* tab = scripts_shown_tab(app)) {
            if (const engine::OpenDocument* doc = app.engine.find(tab->document_id)) {
                // Tabs count pages from 0 and the form from 1: with current_page 4 in a ten-page
                // document the range reads 5 to 10.
                state.redact.pages.first_page = tab->current_page + 1;
                state.redact.pages.last_page = doc->page_count();
                state.redact.pages.current_page = true;
            }
        }
        break;
    case Dialog::RedactSearch: state.redact.search.marked.reset(); break;
    // The dialog edits redact_working in place, so this copy must be taken before its first frame
    // can change anything.
    case Dialog::RedactProps: state.redact.prefs_before = app.redact_working; break;
    case Dialog::RemoveHidden: {
        // The checklist itself was filled as the dialog was asked for (files::open_remove_hidden).
        state.leftover_places = std::exchange(state.leftover_places_pending, {});
        // The exchange empties the pending list, so the places serve one opening only. Without
        // any, the checklist keeps the checks it was filled with.
        if (!state.leftover_places.empty())
            check_only(state.remove_hidden_items, state.leftover_places);
        break;
    }
    case Dialog::DocumentJs: state.document_script = {}; break;
    case Dialog::ActionWizard: cancel_editing(state.wizard); break;
    default: break;
    }
}

void act_on_scripts_outcome(App& app, const DialogOutcome& outcome, bool close_request) {
    // The import and the cancel come before the test for a confirmation, because they arrive in
    // frames that confirm nothing.
    if (outcome.import_word_list)
        import_redact_word_list(app);
    // Closing the properties by Escape or the backdrop is a cancel: the preferences go back.
    if (close_request && app.dialog.id == static_cast<std::uint8_t>(Dialog::RedactProps))
        restore_redaction_backup(app.tool_dialogs.redact, app.redact_working);
    if (!outcome.confirmed)
        return;
    switch (*outcome.confirmed) {
    case Dialog::RedactPages: redact_ui::mark_pages(app); break;
    case Dialog::RedactSearch:
        // An empty result means the edit failed, and the dialog then has no count to show.
        app.tool_dialogs.redact.search.marked = redact_ui::mark_matches(app);
        break;
    case Dialog::RedactApply: apply_redactions_confirmed(app); break;
    case Dialog::RemoveHidden: remove_hidden_confirmed(app); break;
    case Dialog::Sanitize: sanitize_confirmed(app); break;
    default: break;
    }
}

}  // namespace folionix::ui::dialogs

// The marking that Mark Pages and Search & Redact ask for, once confirmed.
namespace folionix::ui::redact_ui {

void mark_pages(App& app) {
    const settings::DocumentTab* tab = dialogs::scripts_shown_tab(app);
    const engine::OpenDocument* doc = tab != nullptr ? app.engine.find(tab->document_id) : nullptr;
    if (doc == nullptr)
        return;
    // The chosen pages are worked out against the document as it is now, not as it was when the
    // dialog opened.
    const std::vector<std::uint64_t> pages =
        dialogs::marked_pages(app.tool_dialogs.redact.pages, tab->current_page, doc->page_count());
    if (auto edit =
            dialogs::mark_pages_edit(app.redact_working, pages, doc->pages, app.settings.author))
        editing::apply_edit(app, std::move(*edit));
}

// Collects the marks of all pages first and makes them with one edit. Returns 0 without a
// document, a render context or anything to search for.
std::optional<std::uint64_t> mark_matches(App& app) {
    const settings::DocumentTab* tab = dialogs::scripts_shown_tab(app);
    const engine::OpenDocument* doc = tab != nullptr ? app.engine.find(tab->document_id) : nullptr;
    if (doc == nullptr)
        return 0;
    const dialogs::RedactSearchForm& form = app.tool_dialogs.redact.search;
    const std::vector<std::string> queries = dialogs::search_queries(form);
    const bool patterns = form.mode == dialogs::RedactSearchMode::Patterns;
    // A pattern search needs no typed text, so empty queries end only the other modes.
    if (queries.empty() && !patterns)
        return 0;
    auto context = doc->render_context(render::mupdf::mupdf_engine());
    if (!context)
        return 0;
    std::vector<engine::EditOp> marks;
    std::vector<std::string> pattern_texts;  // what the patterns matched, to look for later
    std::uint64_t unreadable = 0;
    for (std::uint64_t page = 0; page < doc->page_count(); ++page) {
        auto text = context->extract_text(page, {});
        if (!text) {
            // Said below: text left unmarked on such a page must not pass for marked.
            ++unreadable;
            continue;
        }
        if (text->chars.empty())
            continue;
        std::vector<render::CharRange> ranges;
        if (patterns) {
            ranges = dialogs::redact_pattern_ranges(*text, form.pattern);
            for (const render::CharRange& range : ranges)
                pattern_texts.push_back(text->text_range(range.start, range.end));
        } else {
            // Each query is searched separately and the ranges aren't merged: with "art" and
            // "article" both listed and whole words off, the word "article" gets two marks and
            // counts twice.
            for (const std::string& query : queries) {
                for (const render::CharRange& range :
                     text->find_all(query, form.case_sensitive, form.whole_words,
                                    std::numeric_limits<std::size_t>::max()))
                    ranges.push_back(range);
            }
        }
        for (const render::CharRange& range : ranges) {
            std::vector<engine::Quad> quads =
                dialogs::redact_range_quads(*text, doc->pages[page], range);
            // A range without rectangles makes no mark and isn't counted.
            if (!quads.empty())
                marks.push_back(dialogs::redaction_mark_edit(app.redact_working, page,
                                                             std::move(quads),
                                                             app.settings.author));
        }
    }
    // Counted before the vector is moved into the edit.
    const std::uint64_t made = marks.size();
    if (auto edit = dialogs::search_marks_edit(std::move(marks))) {
        // The failure is on the status line; "No matches." or a count would both be untrue.
        if (!editing::apply_edit(app, std::move(*edit)))
            return std::nullopt;
        // Reached only once the marks are in the document. Later searches add to the same record
        // until the redactions are applied.
        std::vector<dialogs::SearchedTerm>& searched = app.tool_dialogs.redact.searched[doc->id];
        // Pattern matches are remembered as the exact text found, case-sensitive and not limited
        // to whole words, since the pattern itself isn't kept.
        if (patterns)
            dialogs::remember_searched(searched, pattern_texts, true, false);
        else
            dialogs::remember_searched(searched, queries, form.case_sensitive, form.whole_words);
    }
    // Set last so that it stands over any earlier status, and also when no mark was made; the
    // count is still returned.
    if (unreadable > 0)
        app.set_status(dialogs::unsearched_pages_text(unreadable));
    return made;
}

}  // namespace folionix::ui::redact_ui

namespace folionix::ui::dialogs {

void apply_redactions_confirmed(App& app) {
    const engine::OpenDocument* doc = app.current_document();
    if (doc == nullptr)
        return;
    // The count and the id are taken before the edit: the status needs the number of marks there
    // were, and the document is looked up afresh afterwards.
    const std::uint64_t marks = engine::redaction_mark_count(*doc);
    const std::uint64_t id = doc->id;
    if (!editing::apply_edit(app, engine::EditOp{engine::EditOp::ApplyRedactions{}}))
        return;
    app.set_status(applied_redactions_status(marks));
    // Extracting removes the record, so the terms are checked after one application only. The
    // handle is empty when no search made marks, as with whole pages marked, and must be tested
    // before mapped() is used.
    const auto searched = app.tool_dialogs.redact.searched.extract(id);
    const engine::OpenDocument* applied = app.engine.find(id);
    if (searched.empty() || applied == nullptr)
        return;
    // The pages lost the text; the same text elsewhere in the file must not stay unsaid.
    std::vector<HiddenInfoKind> places = leftover_term_places(*applied, searched.mapped());
    if (places.empty())
        return;
    app.set_status(applied_redactions_status(marks) + " " + redacted_text_remains_text(places));
    // Must be set before the dialog is asked for, since prepare_scripts_dialog moves the list out
    // when it opens.
    app.tool_dialogs.leftover_places_pending = std::move(places);
    files::open_remove_hidden(app, app.tool_dialogs);
}

void remove_hidden_confirmed(App& app) {
    const std::vector<HiddenItem>& items = app.tool_dialogs.remove_hidden_items;
    auto edit = remove_hidden_edit(items);
    if (!edit)
        return;
    // The total comes from the checked rows of the list, not from the edit's outcome, and is
    // reported only if the edit succeeds.
    const std::uint64_t removed = checked_hidden_total(items);
    if (editing::apply_edit(app, std::move(*edit)))
        app.set_status(removed_hidden_status(removed));
}

void sanitize_confirmed(App& app) {
    if (editing::apply_edit(app, engine::EditOp{engine::EditOp::SanitizeDocument{}}))
        app.set_status_tr("Document sanitized. Save to finish: saving rewrites the whole file.");
}


}  // namespace folionix::ui::dialogs
