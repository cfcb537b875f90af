/*
 * Decides, from its arguments alone, what to say when a command can't run and what should be
 * selected once an edit has run. refusal_for returns untranslated English templates for the caller
 * to translate and fill, whereas copy_refused_reason returns finished text. Page numbers are
 * 0-based: target_pages supplies the pages to act on, and selection_after_edit works out where the
 * affected pages ended up. Tab cycling and the page-count texts stand apart from these and share
 * no state with them.
 */
#include "ui/commands/command_rules.hpp"

#include <algorithm>

#include "i18n/lookup.hpp"

namespace folionix::ui::commands {

namespace {

constexpr std::string_view kOpenFirst = "Open a document first";
constexpr std::string_view kNotAllowed = "The document's security settings don't allow this change";

// The return after the switch answers for a value outside the enumeration. Leaving out a default
// lets the compiler warn when a new kind has no word yet.
std::string_view page_mark_word(engine::PageMarkKind mark) {
    switch (mark) {
        case engine::PageMarkKind::HeaderFooter:
            return "header or footer";
        case engine::PageMarkKind::Watermark:
            return "watermark";
        case engine::PageMarkKind::Background:
            return "background";
    }
    return "header or footer";
}

// Works on a copy and sorts it first, because std::unique only drops neighbouring equals: {4, 2,
// 4} becomes {2, 4, 4} and counts as 2.
std::uint64_t distinct_count(const engine::PageList& pages) {
    std::vector<std::uint64_t> sorted = pages;
    std::sort(sorted.begin(), sorted.end());
    return static_cast<std::uint64_t>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
}

// Consecutive page numbers in ascending order: first 3 and n 2 give {3, 4}.
std::vector<std::uint64_t> run_of(std::uint64_t first, std::uint64_t n) {
    std::vector<std::uint64_t> pages;
    pages.reserve(n);
    for (std::uint64_t i = 0; i < n; ++i) pages.push_back(first + i);
    return pages;
}

}  // namespace

// refusal_for gives the same sentence untranslated for Copy; keep the two alike so that one
// translation serves both.
std::string copy_refused_reason() {
    return std::string(i18n::tr("The document's security settings don't allow copying text and images"));
}

// Assumes the condition has already failed and only explains why; it doesn't test it. The order of
// the steps sets which reason wins: undo and redo, then a missing document, then permissions, then
// what the document lacks.
Refusal refusal_for(const engine::CommandCondition& condition, const RefusalContext& context) {
    using K = engine::CommandCondition::Kind;
    // Answered before the tab check, so undo without any tab says "Nothing to undo" and not "Open
    // a document first".
    switch (condition.kind) {
        case K::CanUndo:
            return {"Nothing to undo", {}, {}, false};
        case K::CanRedo:
            return {"Nothing to redo", {}, {}, false};
        default:
            break;
    }
    if (!context.has_tab || condition.kind == K::Always || condition.kind == K::DocumentOpen) {
        return {kOpenFirst, {}, {}, false};
    }
    // Has to come before the next switch, whose sentences for these four kinds say that the
    // document holds nothing to act on. A protected document without comments is thus explained by
    // its protection.
    switch (condition.kind) {
        case K::ManageComments:
        case K::ManageFormFields:
        case K::RedactionMarks:
        case K::PageMark:
            if (!context.may_modify) return {kNotAllowed, {}, {}, false};
            break;
        default:
            break;
    }
    switch (condition.kind) {
        case K::AssemblePages:
        case K::ModifyContent:
        case K::Comment:
            return {kNotAllowed, {}, {}, false};
        case K::Copy:
            return {"The document's security settings don't allow copying text and images", {}, {},
                    false};
        case K::FillForm:
            return {"This document has no form fields you can fill in", {}, {}, false};
        case K::ManageComments:
            return {"This document has no comments to flatten", {}, {}, false};
        case K::ManageFormFields:
            return {"This document has no form fields to flatten", {}, {}, false};
        case K::RedactionMarks:
            return {"There are no redaction marks (mark text, areas or pages first)", {}, {}, false};
        // The word is English, so it is marked for translation before it fills {kind}; the file
        // name below is filled in as it stands.
        case K::PageMark:
            return {"This document has no {kind} to change", "kind",
                    std::string(page_mark_word(condition.mark)), true};
        case K::ChangeSecurity:
        case K::Encrypted:
            if (context.read_only_name) {
                return {"{name} is read-only", "name", *context.read_only_name, false};
            }
            return {"This document isn't password-protected", {}, {}, false};
        case K::Restricted:
            return {"This document has no restrictions to lift", {}, {}, false};
        case K::TwoPageView:
            return {"Switch to two-page view first to show the cover page", {}, {}, false};
        default:
            return {kOpenFirst, {}, {}, false};
    }
}

std::vector<std::uint64_t> target_pages(const std::set<std::uint64_t>& selection,
                                        std::uint64_t current_page) {
    // The result is never empty, and the set rules out duplicates.
    if (selection.empty()) return {current_page};
    return {selection.begin(), selection.end()};
}

SelectionAfterEdit selection_after_edit(const engine::EditOp& op, std::uint64_t page_count) {
    using engine::EditOp;
    SelectionAfterEdit after;
    if (std::holds_alternative<EditOp::DeletePages>(op.data)) {
        after.pages = SelectionAfterEdit::Pages::Clear;
    } else if (const auto* move = std::get_if<EditOp::MovePages>(&op.data)) {
        // The pages land as one block, which can start no later than page_count - n. With 10
        // pages, moving {2, 2, 5} to 9 gives n = 2 and last_start = 8, so pages 8 and 9 are
        // selected. The comparison keeps the unsigned subtraction from wrapping.
        const std::uint64_t n = distinct_count(move->pages);
        const std::uint64_t last_start = page_count >= n ? page_count - n : 0;
        after.pages = SelectionAfterEdit::Pages::Select;
        after.selected = run_of(std::min(move->to, last_start), n);
    } else if (const auto* blank = std::get_if<EditOp::InsertBlankPage>(&op.data)) {
        after.pages = SelectionAfterEdit::Pages::Select;
        // A position past the end is held to the last page; the test for zero keeps page_count - 1
        // from wrapping.
        after.selected = {std::min(blank->at, page_count == 0 ? 0 : page_count - 1)};
    } else if (const auto* duplicate = std::get_if<EditOp::DuplicatePages>(&op.data)) {
        // Without a destination the selection stays unchanged. With one, the count already
        // includes the copies: duplicating two pages of a 4-page document to 4 gives 6 pages,
        // last_start 4 and a selection of 4 and 5.
        if (duplicate->to) {
            const std::uint64_t n = distinct_count(duplicate->pages);
            const std::uint64_t last_start = page_count >= n ? page_count - n : 0;
            after.pages = SelectionAfterEdit::Pages::Select;
            after.selected = run_of(std::min(last_start, *duplicate->to), n);
        }
    } else if (std::holds_alternative<EditOp::DeleteComment>(op.data)) {
        after.clear_comment = true;
    }
    return after;
}

bool is_object_move(const engine::EditOp& op) {
    return std::holds_alternative<engine::EditOp::MoveObjects>(op.data);
}

std::string_view move_failure_sentence(std::string_view session_error) {
    // The whole error text must match, so a session error worded differently falls through to the
    // general sentence.
    if (session_error == "text used as a clipping path cannot be moved in a group") {
        return "Text used as a clipping path cannot be moved with this selection.";
    }
    if (session_error == "vertical text cannot be moved in a group") {
        return "Vertical text cannot be moved with this selection.";
    }
    return "These objects could not be moved. Select them again and try a smaller move.";
}

std::optional<std::size_t> cycle_position(std::optional<std::size_t> current,
                                          std::size_t tab_count, bool combine_open,
                                          bool forward) {
    const std::size_t positions = tab_count + (combine_open ? 1 : 0);
    if (positions == 0) return std::nullopt;
    // A current position beyond the end is treated like none. With 3 tabs and the combine
    // workspace open there are 4 positions: forward from 3 wraps to 0, backward from 0 wraps to 3.
    if (current && *current < positions) {
        if (forward) return (*current + 1) % positions;
        return *current == 0 ? positions - 1 : *current - 1;
    }
    // From the Home screen, forward enters at the first position and backward at the last.
    return forward ? 0 : positions - 1;
}

CountedText counted_pages(std::uint64_t n) {
    if (n == 1) return {"1 page", 1};
    return {"{n} pages", n};
}

}  // namespace folionix::ui::commands
