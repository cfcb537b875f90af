/*
 * Refreshing the preview resolves an entry's range text to a list of pages, keeps that list in a
 * cache and clamps the position to it. The tests change the entry between refreshes to see when
 * the list is read again and when the preview closes. Each change takes effect only at the next
 * refresh.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ui/combine/combine_state.hpp"
#include "ui/combine/preview_page.hpp"

namespace folionix::ui::combine {
namespace {

// One entry of ten pages taking "2-5", previewed at its third taken page (index 4).
CombineState previewing() {
    CombineState state;
    CombineEntry entry;
    entry.id = entry.file_key = state.take_id();
    entry.name = "a.pdf";
    entry.page_count = 10;
    entry.pages = "2-5";
    state.files.push_back(std::move(entry));
    state.preview = PreviewState{state.files[0].id, 2, std::nullopt, std::nullopt};
    return state;
}

TEST(CombinePreview, TakenPagesReadOnlyWhenTheRangeOrPageCountChanges) {
    CombineState state = previewing();
    ASSERT_TRUE(refresh_preview(state));
    // The range 2-5 gives page indices 1, 2, 3, 4, and position 2 picks index 3.
    EXPECT_EQ(state.preview->shown_page, 3u);
    const auto first = state.preview->cache->pages;
    ASSERT_TRUE(refresh_preview(state));
    EXPECT_EQ(state.preview->cache->pages, first) << "read again with nothing changed";

    // A shorter range keeps the preview on its new last page.
    state.files[0].pages = "7-8";
    ASSERT_TRUE(refresh_preview(state));
    EXPECT_NE(state.preview->cache->pages, first);
    // Two pages are left, so position 2 falls back to 1, which is page 8 with index 7.
    EXPECT_EQ(state.preview->position, 1u);
    EXPECT_EQ(state.preview->shown_page, 7u);

    // An empty range takes every page: a new page count is read again too.
    state.files[0].pages = "";
    ASSERT_TRUE(refresh_preview(state));
    EXPECT_EQ(state.preview->cache->pages->size(), 10u);
    state.files[0].page_count = 12;
    ASSERT_TRUE(refresh_preview(state));
    EXPECT_EQ(state.preview->cache->pages->size(), 12u);
    // The position stayed at 1 when the list grew again; it does not return to the earlier 2.
    EXPECT_EQ(previewed_page(state)->page, 1u);
}

TEST(CombinePreview, ClosesWhenItsEntryCannotBeShown) {
    struct Case {
        const char* name;
        void (*change)(CombineState&);
    };
    const Case cases[] = {
        {"invalid range", [](CombineState& s) { s.files[0].pages = "12-"; }},
        {"locked", [](CombineState& s) { s.files[0].lock = LockState::NeedsOpenPassword; }},
        {"unreadable", [](CombineState& s) { s.files[0].problem = "damaged"; }},
        {"removed", [](CombineState& s) { s.files.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CombineState state = previewing();
        // The preview must work before the change, so that the change alone can be what closes it.
        // A fresh state per case is needed because closing clears the preview.
        ASSERT_TRUE(refresh_preview(state));
        c.change(state);
        EXPECT_FALSE(refresh_preview(state));
        EXPECT_FALSE(state.preview.has_value());
    }
}

}  // namespace
}  // namespace folionix::ui::combine
