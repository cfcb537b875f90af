/*
 * Checks how an entry's page text turns into zero-based page numbers and how two caches keep that
 * work from being repeated. The summary of a selection is cached inside the entry and looked up by
 * the text alone, so it stays until the text changes or update_entry clears it. The page lists for
 * cards live in a separate cache keyed by entry id, which also notices a changed page count.
 * Failures travel as the parser's own message in place of a result.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "ui/combine/entry_pages.hpp"

namespace folionix::ui::combine {
namespace {

using Pages = std::vector<std::uint64_t>;

// The id matters only to the card tests, where it is the cache key; entries that share a cache
// there need different ids.
CombineEntry entry_of(std::string text, std::uint64_t page_count, std::uint64_t id = 1) {
    CombineEntry entry;
    entry.id = id;
    entry.page_count = page_count;
    entry.pages = std::move(text);
    return entry;
}

TEST(CombineEntryPages, ParsesInSelectionOrderWithRepeats) {
    struct Case {
        std::string text;
        std::uint64_t count;
        Pages pages;
    };
    // Blank text means the whole document, which for zero pages is an empty list and not a
    // failure. The order typed is kept, so 3-1 counts down to {2, 1, 0}, and a page named twice
    // appears twice.
    const Case cases[] = {
        {"", 3, {0, 1, 2}}, {"  \t", 3, {0, 1, 2}}, {"", 0, {}},
        {"3-1", 5, {2, 1, 0}}, {"2, 2", 5, {1, 1}},
    };
    for (const Case& c : cases) {
        const auto pages = page_range::parse_selection(entry_of(c.text, c.count));
        ASSERT_TRUE(pages) << c.text;
        EXPECT_EQ(*pages, c.pages) << c.text;
    }
}

TEST(CombineEntryPages, FailuresCarryTheParsersText) {
    const std::pair<std::string, std::string> cases[] = {
        {"0", "page 0 is out of range (1–5)"},
        {"7", "page 7 is out of range (1–5)"},
        {"abc", "abc is not a page number or label"},
        {",", "there are no pages to print"},
    };
    for (const auto& [text, message] : cases) {
        CombineEntry entry = entry_of(text, 5);
        EXPECT_EQ(page_range::parse_selection(entry).error(), message);
        // The cached form holds either a summary or the message, so a failure reads the same by
        // both routes.
        EXPECT_EQ(page_range::cached_selection(entry), CachedSelection{message});
    }
}

TEST(CombineEntryPages, CachedParseAnswersByTextUntilTheEntryIsRefreshed) {
    CombineEntry entry = entry_of("3-1", 5);
    // The summary is the number of pages, then 2 for a selection that starts at page 3; the later
    // selections starting at page 1 have 0 there.
    EXPECT_EQ(page_range::cached_selection(entry), CachedSelection(SelectionSummary{3, 2}));
    // The page count is not part of the key: a stale answer stays until a refresh.
    entry.page_count = 2;
    EXPECT_EQ(page_range::cached_selection(entry), CachedSelection(SelectionSummary{3, 2}));
    entry.pages = "3-1 ";  // another text, same pages
    EXPECT_EQ(page_range::cached_selection(entry),
              CachedSelection{std::string("page 3 is out of range (1–2)")});
    entry.pages = "  ";
    EXPECT_EQ(page_range::cached_selection(entry), CachedSelection(SelectionSummary{2, 0}));

    entry.note = "own";
    entry.pages = "1-3";
    page_range::cached_selection(entry);
    const std::uint64_t before = entry.revision;
    // The refresh brings in the new warnings after the entry's own note, the new page count and
    // the password, but leaves the typed page text alone. Clearing page_cache is what makes the
    // next lookup parse again.
    update_entry(entry, InputCheck{{"a", "b"}, std::nullopt, nullptr, 9, LockState::Open},
                 std::string("pw"));
    EXPECT_GT(entry.revision, before);
    EXPECT_EQ(entry.page_cache, std::nullopt);
    EXPECT_EQ(entry.warnings, (std::vector<std::string>{"own", "a", "b"}));
    EXPECT_EQ(entry.pages, "1-3");
    EXPECT_EQ(entry.password, "pw");
    // The page count was 2 before the refresh, too few for 1-3. Three pages here show that the 9
    // from the check is in use.
    EXPECT_EQ(page_range::cached_selection(entry), CachedSelection(SelectionSummary{3, 0}));
}

TEST(CombineEntryPages, CardPagesKeepOrderAndSortedCopyAndAreCached) {
    CardPageCache cache;
    CombineEntry entry = entry_of("3-1", 5);
    const auto card = card_pages(cache, entry);
    ASSERT_TRUE(card);
    EXPECT_EQ(*card->pages, (Pages{2, 1, 0}));
    EXPECT_EQ(*card->sorted, (Pages{0, 1, 2}));
    // A hit shares the stored lists rather than parsing again.
    EXPECT_EQ(card_pages(cache, entry)->pages, card->pages);
    // A new page count recomputes even with the same text.
    entry.page_count = 6;
    // The pointers are compared, not the contents: both parses give {2, 1, 0}, so equal lists
    // would prove nothing about a new parse.
    EXPECT_NE(card_pages(cache, entry)->pages, card->pages);
    EXPECT_EQ(*card->pages, (Pages{2, 1, 0}));  // a value handed out stays valid

    entry.pages = "2, 2";
    EXPECT_EQ(card_pages(cache, entry)->pages->size(), 2u);
}

TEST(CombineEntryPages, CardPagesRefuseUnreadableEntriesAndOversizedSelections) {
    CardPageCache cache;
    CombineEntry locked = entry_of("1", 5, 1);
    locked.lock = LockState::NeedsOpenPassword;
    CombineEntry broken = entry_of("1", 5, 2);
    broken.problem = "damaged";
    EXPECT_FALSE(card_pages(cache, locked));
    EXPECT_FALSE(card_pages(cache, broken));
    EXPECT_FALSE(card_pages(cache, entry_of("9", 5, 3)));
    // Locked, broken and unparsable entries are turned away without leaving anything in the cache.
    EXPECT_TRUE(cache.empty());

    // The limit is inclusive: 2000 selected pages get cards, 2001 do not. It applies to the
    // selection, since both entries have 3000 pages.
    EXPECT_TRUE(card_pages(cache, entry_of("1-2000", 3000, 4)));
    const CombineEntry many = entry_of("1-2001", 3000, 5);
    EXPECT_FALSE(card_pages(cache, many));
    ASSERT_TRUE(cache.contains(5));  // kept, so the next frame answers from the cache
    const auto stored = cache.at(5).pages;
    EXPECT_FALSE(card_pages(cache, many));
    EXPECT_EQ(cache.at(5).pages, stored);
}

}  // namespace
}  // namespace folionix::ui::combine
