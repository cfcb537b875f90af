/*
 * Turns page-range texts into page indices and remembers the answers at two levels.
 * `cached_selection` keeps a count and first page, or the error text, inside the entry, while
 * `card_pages` keeps full page lists in a map by entry id. Both get their pages from
 * `parse_selection`. `update_entry` takes over a new check of the file, empties the entry's own
 * cache and gives it a new revision.
 */
#include "ui/combine/entry_pages.hpp"

#include <algorithm>
#include <atomic>

#include "base/white_space.hpp"
#include "engine/output/page_selection.hpp"

namespace folionix::ui::page_range {

std::expected<std::vector<std::uint64_t>, std::string> parse_selection(
    std::string_view text, std::uint64_t page_count) {
    // Three pages give {0, 1, 2}; a file with no pages gives an empty list, which still counts as
    // success.
    if (base::trim_white_space(text).empty()) {
        std::vector<std::uint64_t> every(page_count);
        for (std::uint64_t i = 0; i < page_count; ++i) every[i] = i;
        return every;
    }
    auto pages = engine::parse_page_selection(text, page_count);
    // The parser's own text, untranslated, as every page-range field of the program shows it.
    if (!pages) return std::unexpected(pages.error().to_string());
    return std::move(*pages);
}

std::expected<std::vector<std::uint64_t>, std::string> parse_selection(
    const combine::CombineEntry& entry) {
    return parse_selection(entry.pages, entry.page_count);
}

combine::CachedSelection cached_selection(combine::CombineEntry& entry) {
    if (entry.page_cache && entry.page_cache->first == entry.pages) {
        return entry.page_cache->second;
    }
    combine::CachedSelection answer;
    // A blank text is answered from the page count alone, without building a list of every page.
    if (base::trim_white_space(entry.pages).empty()) {
        answer = combine::SelectionSummary{entry.page_count, 0};
    } else if (auto pages = parse_selection(entry); pages) {
        answer = combine::SelectionSummary{pages->size(), pages->front()};
    } else {
        // The message is cached like a selection, so a text that does not parse is not parsed
        // again on each call.
        answer = std::move(pages.error());
    }
    entry.page_cache.emplace(entry.pages, answer);
    return answer;
}

}  // namespace folionix::ui::page_range

namespace folionix::ui::combine {

namespace {

// Shared by all entries, so no two updates get the same number; starting at 1 keeps it apart from
// the 0 an entry begins with.
std::atomic<std::uint64_t> next_revision{1};

// Applied when answering, not when storing, so an oversized selection is remembered and not parsed
// again.
std::optional<CardPages> within_card_limit(const CardPages& value) {
    const std::size_t n = value.pages ? value.pages->size() : 0;
    if (n == 0 || n > kMaxCardPages) return std::nullopt;
    return value;
}

}  // namespace

std::optional<CardPages> card_pages(CardPageCache& cache, const CombineEntry& entry) {
    if (entry.lock != LockState::Open || entry.problem) return std::nullopt;
    // The lists depend on nothing but the text and the page count, so a refresh that leaves both
    // alone can go on using them.
    if (const auto found = cache.find(entry.id); found != cache.end() &&
                                                 found->second.text == entry.pages &&
                                                 found->second.page_count == entry.page_count) {
        return within_card_limit(found->second);
    }
    auto pages = page_range::parse_selection(entry);
    // A failure is not stored here: the text is parsed again on the next call, and an older cached
    // value stays in the map unused.
    if (!pages) return std::nullopt;
    // Copied before `pages` is moved from below; selection order {4, 1, 4} is kept there and
    // becomes {1, 4, 4} here.
    std::vector<std::uint64_t> sorted = *pages;
    std::sort(sorted.begin(), sorted.end());
    CardPages value{entry.pages, entry.page_count,
                    std::make_shared<const std::vector<std::uint64_t>>(std::move(*pages)),
                    std::make_shared<const std::vector<std::uint64_t>>(std::move(sorted))};
    const CardPages& stored = cache.insert_or_assign(entry.id, std::move(value)).first->second;
    return within_card_limit(stored);
}

void update_entry(CombineEntry& entry, InputCheck check, std::optional<std::string> password) {
    entry.page_count = check.page_count;
    entry.page_sizes = std::move(check.page_sizes);
    entry.problem = std::move(check.problem);
    entry.lock = check.status;
    entry.password = std::move(password);
    // Thumbnail sources carry the revision, so pictures made before this update no longer match
    // the entry.
    entry.revision = next_revision.fetch_add(1);
    std::vector<std::string> warnings;
    // The warnings are replaced as a whole, so the note has to be put back or it would be lost.
    if (entry.note) warnings.push_back(*entry.note);
    for (std::string& warning : check.warnings) warnings.push_back(std::move(warning));
    entry.warnings = std::move(warnings);
    // The same text can mean something else once the page count changes: a blank one must now
    // count the new pages.
    entry.page_cache.reset();
}

}  // namespace folionix::ui::combine
