#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands/edit_op.hpp"
#include "engine/document/page_info.hpp"
#include "settings/redact_prefs.hpp"

// The rules of the four redaction dialogs: which pages Mark Page Range covers, what Find text and
// redact searches for, the mark edits they build from the current preferences, and the texts
// that count marks. The dialogs draw; these decide.
namespace folionix::ui::dialogs {

struct RedactPagesForm {
    std::uint64_t first_page = 1;  // 1-based
    std::uint64_t last_page = 1;
    bool current_page = true;
};

enum class RedactSearchMode : std::uint8_t { Phrase, WordList, Patterns };

// The patterns the pattern box lists, in its order.
inline constexpr std::array<std::string_view, 5> redact_pattern_names{
    "Phone Numbers", "Email Addresses", "Credit Cards", "Social Security Numbers", "Dates"};

struct RedactSearchForm {
    std::optional<std::uint64_t> marked;  // the last "Mark all" of this opening
    std::string phrase;
    std::string word_list;
    bool case_sensitive = false;
    bool whole_words = false;
    RedactSearchMode mode = RedactSearchMode::Phrase;
    std::uint8_t pattern = 0;
};

// A text Find text and redact marked, kept until the marks are applied so that the program can
// then look for it where the pages do not hold it.
struct SearchedTerm {
    std::string text;
    bool case_sensitive = false;
    bool whole_words = false;

    bool operator==(const SearchedTerm&) const = default;
};

// The redaction dialogs' records, kept for the whole run.
struct RedactDialogs {
    RedactPagesForm pages;
    RedactSearchForm search;
    std::map<std::uint64_t, std::vector<SearchedTerm>> searched;  // by document id
    // The current preferences as they were when Redaction Tool Properties opened.
    std::optional<settings::RedactPrefs> prefs_before;
};

// A word-list file larger than this is refused before it is read.
inline constexpr std::uint64_t kMaxWordListFileBytes = 1'048'576;

// The text queries of the search: the trimmed-non-blank phrase as typed, the word list's entries,
// or none in Patterns mode.
std::vector<std::string> search_queries(const RedactSearchForm& form);
// Adds what a search marked to a document's list, each text once.
void remember_searched(std::vector<SearchedTerm>& list, std::span<const std::string> texts,
                       bool case_sensitive, bool whole_words);

// Pages Mark Page Range covers, 0-based: the current page (the last one when it lies beyond),
// or first to min(last, count).
std::vector<std::uint64_t> marked_pages(const RedactPagesForm& form, std::uint64_t current_page,
                                        std::uint64_t page_count);

// Keeps the range inside 1..n (n taken as at least 1) and the last page not below the first.
void clamp_page_range(RedactPagesForm& form, std::uint64_t page_count);

// A quadrilateral covering the whole visible page box: upper left, upper right, lower left,
// lower right.
engine::Quad whole_page_quad(const engine::PageInfo& page);

// One add-redaction-mark edit on `page` covering `quads`, looking as the preferences say.
engine::EditOp redaction_mark_edit(const settings::RedactPrefs& prefs, std::uint64_t page,
                                   std::vector<engine::Quad> quads, std::string_view author);

// One whole-page mark per page: a single edit alone, several in one batch "Mark pages for
// redaction"; none for no pages.
std::optional<engine::EditOp> mark_pages_edit(const settings::RedactPrefs& prefs,
                                              std::span<const std::uint64_t> pages,
                                              std::span<const engine::PageInfo> page_info,
                                              std::string_view author);

// The marks of a search as one batch "Mark for redaction"; none without marks.
std::optional<engine::EditOp> search_marks_edit(std::vector<engine::EditOp> marks);

// "{n} word(s) or phrase(s)", the result line of a search and the texts of Apply redactions.
// A word-list file's text as the list field takes it: decoded whatever its encoding (UTF-8
// with or without a byte-order mark, UTF-16 with one, else Windows-1252 or -1254), then its
// entries one a line, trimmed, without empty lines or repeats.
std::string imported_word_list(std::span<const std::uint8_t> bytes);
std::string word_list_count_text(std::size_t entries);
std::string search_result_text(std::uint64_t marked);

// The status after a search that found pages whose text could not be read: "{n} pages could
// not be searched", so words on them are not believed marked.
std::string unsearched_pages_text(std::uint64_t pages);
std::string apply_redactions_text(std::uint64_t marks);
std::string applied_redactions_status(std::uint64_t marks);

// Ticking or unticking a reason code: every copy goes, and a ticked code joins at the end.
void toggle_redaction_code(std::vector<std::string_view>& codes, std::string_view code, bool ticked);

// Choosing a code set: a different set empties the ticked codes; the current one changes nothing.
void choose_code_set(settings::RedactPrefs& prefs, const settings::RedactCodeSet& set);

// The opacity slider's percentage stored as a fraction, never below 0.1.
double opacity_from_percent(double percent);

}  // namespace folionix::ui::dialogs
