/*
 * Turns the redaction dialogs' form values and preferences into search queries, page lists, edits
 * and counted sentences, and draws nothing. Whole-page marks run from mark_pages_edit through
 * whole_page_quad to redaction_mark_edit, where the preferences are copied into a comment;
 * search_marks_edit wraps marks that are already built. No function keeps state of its own: those
 * that change something do so in the form, list or preferences passed to them. The page form
 * counts pages from 1, while the edits index them from 0.
 */
#include "ui/dialogs/redact_rules.hpp"

#include <algorithm>
#include <limits>

#include "base/white_space.hpp"
#include "create/input_kind.hpp"
#include "i18n/lookup.hpp"
#include "i18n/placeholders.hpp"
#include "redact/word_list.hpp"
#include "settings/page_choice.hpp"

namespace folionix::ui::dialogs {

namespace {

// Regroups the eight flat coordinates into four x, y pairs and keeps the corners in their order.
settings::Quad settings_quad(const engine::Quad& q) {
    return {{{q[0], q[1]}, {q[2], q[3]}, {q[4], q[5]}, {q[6], q[7]}}};
}

engine::Rect bounds_of(const std::vector<engine::Quad>& quads) {
    // The box starts inside out, so the first corner replaces all four sides. It needs lowest()
    // because min() of a double is the smallest positive value, which would win over negative
    // coordinates. An empty list returns this inverted box unchanged.
    engine::Rect box{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (const engine::Quad& q : quads) {
        // Even positions hold x and odd ones y, hence the step of two.
        for (std::size_t i = 0; i < q.size(); i += 2) {
            box.x0 = std::min(box.x0, q[i]);
            box.x1 = std::max(box.x1, q[i]);
            box.y0 = std::min(box.y0, q[i + 1]);
            box.y1 = std::max(box.y1, q[i + 1]);
        }
    }
    return box;
}

}  // namespace

std::vector<std::string> search_queries(const RedactSearchForm& form) {
    switch (form.mode) {
    case RedactSearchMode::Phrase:
        // Trimming serves the blank test alone; spaces around a phrase stay part of what is
        // searched.
        if (base::trim_white_space(form.phrase).empty())
            return {};
        return {form.phrase};
    case RedactSearchMode::WordList: return redact::parse_word_list(form.word_list);
    case RedactSearchMode::Patterns: return {};
    }
    // Reached only by a mode outside the enumerators. Without a default case, compilers can warn
    // when a new mode is not handled above.
    return {};
}

std::vector<std::uint64_t> marked_pages(const RedactPagesForm& form, std::uint64_t current_page,
                                        std::uint64_t page_count) {
    using Kind = settings::PageChoice::Kind;
    const settings::PageChoice choice{form.current_page ? Kind::Current : Kind::Range,
                                      form.first_page, form.last_page};
    return choice.pages(current_page, page_count);
}

void clamp_page_range(RedactPagesForm& form, std::uint64_t page_count) {
    // std::clamp requires its lower bound not to exceed its upper one, so a count of 0 must become
    // 1 first.
    const std::uint64_t n = std::max<std::uint64_t>(page_count, 1);
    form.last_page = std::clamp<std::uint64_t>(form.last_page, 1, n);
    form.first_page = std::clamp<std::uint64_t>(form.first_page, 1, n);
    // A reversed range is settled by raising its end, not lowering its start: 8 to 3 in a 10-page
    // document becomes 8 to 8. Both numbers are already at most n, so this can't leave the
    // document.
    form.last_page = std::max(form.last_page, form.first_page);
}

engine::Quad whole_page_quad(const engine::PageInfo& page) {
    const double x0 = page.x0, y0 = page.y0, x1 = page.x1, y1 = page.y1;
    // y1 is the upper edge, so it comes first: a box from 0, 0 to 612, 792 gives (0, 792), (612,
    // 792), (0, 0), (612, 0).
    return {x0, y1, x1, y1, x0, y0, x1, y0};
}

engine::EditOp redaction_mark_edit(const settings::RedactPrefs& prefs, std::uint64_t page,
                                   std::vector<engine::Quad> quads, std::string_view author) {
    std::vector<settings::Quad> areas;
    areas.reserve(quads.size());
    // The corners are copied here, not moved, because the same quads are still needed for the
    // mark's geometry.
    for (const engine::Quad& q : quads)
        areas.push_back(settings_quad(q));
    const settings::RedactMarkOp mark = prefs.mark_command(page, std::move(areas), author);
    engine::NewComment comment;
    comment.page = page;
    comment.author = mark.author;
    comment.style.colour = mark.color;
    comment.style.fill = mark.fill;
    comment.style.opacity = mark.opacity;
    comment.style.width = mark.line_width;
    // Must be computed before the next statement moves the quads away, since it reads every
    // corner.
    const engine::Rect box = bounds_of(quads);
    engine::comment_tool::RedactionMark geometry{box, std::move(quads), mark.overlay_text};
    geometry.font_size = mark.overlay_size;
    geometry.text_colour = {mark.overlay_color[0], mark.overlay_color[1], mark.overlay_color[2]};
    geometry.align = mark.align;
    geometry.font = static_cast<std::uint8_t>(mark.font);
    geometry.repeat = mark.repeat;
    comment.geometry = std::move(geometry);
    return engine::EditOp{engine::EditOp::AddComment{std::move(comment)}};
}

std::optional<engine::EditOp> mark_pages_edit(const settings::RedactPrefs& prefs,
                                              std::span<const std::uint64_t> pages,
                                              std::span<const engine::PageInfo> page_info,
                                              std::string_view author) {
    std::vector<engine::EditOp> marks;
    for (const std::uint64_t page : pages) {
        // Pages without an entry in page_info are skipped silently, which also keeps the index
        // below in bounds. With three entries, pages 1 and 3 yield one mark, for page 1.
        if (page >= page_info.size())
            continue;
        marks.push_back(redaction_mark_edit(prefs, page, {whole_page_quad(page_info[page])}, author));
    }
    if (marks.empty())
        return std::nullopt;
    // front() is a reference into the local vector, so without the move the edit would be copied.
    if (marks.size() == 1)
        return std::move(marks.front());
    return engine::EditOp{engine::EditOp::Batch{"Mark pages for redaction", std::move(marks)}};
}

std::optional<engine::EditOp> search_marks_edit(std::vector<engine::EditOp> marks) {
    // A single mark is batched here too, unlike in mark_pages_edit.
    if (marks.empty())
        return std::nullopt;
    return engine::EditOp{engine::EditOp::Batch{"Mark for redaction", std::move(marks)}};
}

std::string imported_word_list(std::span<const std::uint8_t> bytes) {
    std::string joined;
    for (const std::string& entry : redact::parse_word_list(create::decode_text_file(bytes))) {
        // The separator goes before each entry but the first, so the text has no trailing line
        // break.
        if (!joined.empty()) joined.push_back('\n');
        joined += entry;
    }
    return joined;
}

std::string word_list_count_text(std::size_t entries) {
    return i18n::tr_plural(i18n::current_language(), entries, "{n} word or phrase",
                           "{n} words or phrases");
}

std::string search_result_text(std::uint64_t marked) {
    if (marked == 0)
        return std::string(i18n::tr("No matches."));
    return i18n::tr_plural(i18n::current_language(), marked, "{n} match marked for redaction.",
                           "{n} matches marked for redaction.");
}

std::string unsearched_pages_text(std::uint64_t pages) {
    return i18n::tr_plural(i18n::current_language(), pages, "{n} page could not be searched",
                           "{n} pages could not be searched");
}

std::string apply_redactions_text(std::uint64_t marks) {
    // The singular is a whole sentence of its own. Other counts, 0 included, take the plural
    // below.
    if (marks == 1)
        return std::string(i18n::tr(
            "You are about to apply 1 redaction mark. Text, images and drawings under the marks, "
            "and comments and form fields that overlap them, are removed permanently."));
    return i18n::fill_placeholders(
        i18n::tr("You are about to apply {n} redaction marks. Text, images and drawings under the "
                 "marks, and comments and form fields that overlap them, are removed permanently."),
        {{"n", std::to_string(marks)}});
}

void remember_searched(std::vector<SearchedTerm>& list, std::span<const std::string> texts,
                       bool case_sensitive, bool whole_words) {
    for (const std::string& text : texts) {
        SearchedTerm term{text, case_sensitive, whole_words};
        // Equality covers the text and both options, so "cat" searched with and without case
        // sensitivity makes two entries. Each term is added before the next is checked, so repeats
        // within one call are caught as well.
        if (std::ranges::find(list, term) == list.end())
            list.push_back(std::move(term));
    }
}

std::string applied_redactions_status(std::uint64_t marks) {
    if (marks == 1)
        return std::string(
            i18n::tr("Applied 1 redaction mark. Save to remove the content from the file."));
    return i18n::fill_placeholders(
        i18n::tr("Applied {n} redaction marks. Save to remove the content from the file."),
        {{"n", std::to_string(marks)}});
}

// The list holds views, so the characters of each code must outlive it.
void toggle_redaction_code(std::vector<std::string_view>& codes, std::string_view code,
                           bool ticked) {
    // Erasing first, even when ticking, means a code ticked twice appears once, moved to the end.
    std::erase(codes, code);
    if (ticked)
        codes.push_back(code);
}

void choose_code_set(settings::RedactPrefs& prefs, const settings::RedactCodeSet& set) {
    // Sets match by address or by id, so another object with the same id keeps the ticked codes.
    // With no set chosen yet, any set counts as a change.
    if (prefs.code_set == &set || (prefs.code_set != nullptr && prefs.code_set->id == set.id))
        return;
    // Only the address is kept, so the set must outlive the preferences that point to it.
    prefs.code_set = &set;
    prefs.codes.clear();
}

double opacity_from_percent(double percent) {
    // 45 becomes 0.45, 5 is raised to 0.1 and 250 is cut to 1.
    return std::clamp(percent / 100.0, 0.1, 1.0);
}

}  // namespace folionix::ui::dialogs
