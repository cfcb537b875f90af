/*
 * Checks the page-range row on two levels. The PageRangeRules tests call the plain helper
 * functions with values, while the SelectorFrames tests draw the row in whole toolkit frames, feed
 * it clicks, focus and keys, and read back the recorded widgets. The text, committed and choice
 * outputs live in the fixture and carry over from one row() call to the next, so a result that
 * lasts one frame has to be read before the next row(). Several steps need a bare row() in
 * between, because input given in one frame may show its effect only in a later one.
 */
#include "ui/page_range/selector.hpp"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "toolkit_frames.hpp"

namespace folionix::ui::page_range {
namespace {

TEST(PageRangeRules, FieldWidthHintAndCommit) {
    // The field gets the row's width less 32: 300 - 32 = 268. At 72 the remainder is exactly 40,
    // the point where the minimum takes over.
    EXPECT_FLOAT_EQ(field_width(300), 268);
    EXPECT_FLOAT_EQ(field_width(72), 40);
    EXPECT_FLOAT_EQ(field_width(50), 40);  // keeps its minimum; the row overflows
    EXPECT_FLOAT_EQ(field_width(0), 40);

    // The hint is the argument plus one. The largest 64-bit value stays as it is, where a plain
    // addition would wrap to 0.
    EXPECT_EQ(hint_text(4), "5");
    EXPECT_EQ(hint_text(12344), "12345");  // no grouping
    EXPECT_EQ(hint_text(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");

    struct Case {
        // had and has are the focus before and now. A commit needs an enabled area, no Escape, and
        // focus that was there and is gone.
        bool enabled, escape, had, has, committed;
    };
    const Case cases[] = {
        {true, false, true, false, true},    // Enter, Tab or a click elsewhere
        {true, false, true, true, false},    // still typing
        {true, false, false, false, false},  // never had focus
        {true, true, true, false, false},    // Escape ends editing without a commit
        {false, false, true, false, false},  // disabled area
    };
    for (const Case& c : cases) {
        EXPECT_EQ(commit_reported(c.enabled, c.escape, c.had, c.has), c.committed);
    }
}

TEST(PageRangeRules, CharacterLimitCountsCharactersNotBytes) {
    EXPECT_EQ(prefix_bytes("1-5", 10), 3u);
    EXPECT_EQ(prefix_bytes("1-5", 2), 2u);
    EXPECT_EQ(prefix_bytes("", 0), 0u);
    EXPECT_EQ(prefix_bytes("\xc3\xa9\xc3\xa9x", 2), 4u);  // two two-byte characters kept whole
    // The literal is split because 5 is a hex digit and would otherwise be read as part of the
    // \x93 escape. A limit of 1 keeps the whole three-byte dash.
    EXPECT_EQ(prefix_bytes("\xe2\x80\x93"
                           "5",
                           1),
              3u);
}

// Five pages: 0 and 3 landscape, 2 square (portrait), the rest portrait.
std::vector<engine::PageInfo> five_pages() {
    std::vector<engine::PageInfo> pages(5);
    for (auto& page : pages) {
        page.width = 595;
        page.height = 842;
    }
    pages[0].width = pages[3].width = 842;
    pages[0].height = pages[3].height = 595;
    pages[2].width = pages[2].height = 600;
    return pages;
}

TEST(PageRangeRules, PageSetsPickIndicesByPageNumberAndOrientation) {
    const auto pages = five_pages();
    const MenuSource source{5, pages};
    using Pages = std::vector<std::uint64_t>;
    EXPECT_EQ(pages_of(PageSet::All, source), (Pages{0, 1, 2, 3, 4}));
    // Even and odd go by the page number, which is the index plus one: index 1 is page 2 and so
    // even.
    EXPECT_EQ(pages_of(PageSet::Even, source), (Pages{1, 3}));
    EXPECT_EQ(pages_of(PageSet::Odd, source), (Pages{0, 2, 4}));
    EXPECT_EQ(pages_of(PageSet::Landscape, source), (Pages{0, 3}));
    EXPECT_EQ(pages_of(PageSet::Portrait, source), (Pages{1, 2, 4}));
    EXPECT_EQ(pages_of(PageSet::None, source), Pages{});
    EXPECT_EQ(pages_of(PageSet::All, MenuSource{0, {}}), Pages{});
}

class SelectorFrames : public testing_frames::ToolkitFrames {
  protected:
    void row(std::vector<std::pair<WidgetAction, std::uint64_t>> actions = {}) {
        frame(
            [&] {
                ImGui::BeginDisabled(disabled);
                selector(text, ImGui::GetID("organize-page-range"), 4, committed, false, choice,
                         MenuSource{5, pages});
                ImGui::EndDisabled();
            },
            std::move(actions));
    }
    std::vector<engine::PageInfo> pages = five_pages();
    std::string text;
    bool committed = true;
    bool disabled = false;
    // Starts out stale, as committed does, so the first frame shows that selector resets both; an
    // untouched choice would still hold 9.
    std::optional<std::vector<std::uint64_t>> choice = std::vector<std::uint64_t>{9};
};

TEST_F(SelectorFrames, RecordsTheRowAndReportsAMenuPickOnce) {
    row();
    EXPECT_FALSE(committed);
    EXPECT_FALSE(choice.has_value());
    const WidgetNode field = only("Selected pages");
    const WidgetNode button = only("Select pages");
    EXPECT_EQ(field.role, "TextInput");
    EXPECT_FALSE(field.disabled);
    EXPECT_EQ(button.role, "Button");
    EXPECT_NEAR(button.bounds->x1 - button.bounds->x0, 26, 0.01);
    EXPECT_LT(field.bounds->x1, button.bounds->x0);
    EXPECT_TRUE(labelled("Odd pages").empty());  // menu closed

    row({{WidgetAction::Click, button.id}});
    row();
    const WidgetNode odd = only("Odd pages");
    EXPECT_EQ(labelled("None").size(), 1u);
    // The pick is reported in the frame that receives the click and withdrawn in the next, so a
    // caller has to act on it at once.
    row({{WidgetAction::Click, odd.id}});
    EXPECT_EQ(choice, (std::vector<std::uint64_t>{0, 2, 4}));
    row();
    EXPECT_FALSE(choice.has_value());
    EXPECT_TRUE(labelled("Odd pages").empty());  // a pick closes the menu

    // "None" is an empty list, not an absent choice.
    row({{WidgetAction::Click, button.id}});
    row();
    row({{WidgetAction::Click, only("None").id}});
    ASSERT_TRUE(choice.has_value());
    EXPECT_TRUE(choice->empty());
}

TEST_F(SelectorFrames, EachPointerClickOnTheButtonTogglesTheMenu) {
    row();
    pointer = centre(only("Select pages"));
    // The second click is the telling one: a press outside an open popup closes it, and the button
    // must not open it again within the same click.
    for (const bool open_after : {true, false, true}) {
        row();
        button_down = true;
        row();
        button_down = false;
        row();
        row();
        EXPECT_EQ(labelled("All pages").size(), open_after ? 1u : 0u);
    }
}

TEST_F(SelectorFrames, TypingCommitsOnlyWhenEnterEndsTheEditing) {
    constexpr int enter_key = 257;
    // KeyMap tells ImGui which KeysDown slot means Enter; the test then sets that slot itself.
    ImGui::GetIO().KeyMap[ImGuiKey_Enter] = enter_key;
    row();
    row({{WidgetAction::Focus, only("Selected pages").id}});
    row();
    ImGui::GetIO().AddInputCharacter('3');
    row();
    EXPECT_EQ(text, "3");
    EXPECT_FALSE(committed);
    row();
    EXPECT_FALSE(committed);
    ImGui::GetIO().KeysDown[enter_key] = true;
    row();
    ImGui::GetIO().KeysDown[enter_key] = false;
    EXPECT_TRUE(committed);
    row();
    EXPECT_FALSE(committed);
    EXPECT_EQ(text, "3");
}

TEST_F(SelectorFrames, TypingStopsAtTheCharacterLimit) {
    text = std::string(max_range_chars - 1, '1');
    row();
    row({{WidgetAction::Focus, only("Selected pages").id}});
    row();
    // Focusing selects the whole text; End puts the cursor after it.
    constexpr int end_key = 269;
    ImGui::GetIO().KeyMap[ImGuiKey_End] = end_key;
    ImGui::GetIO().KeysDown[end_key] = true;
    row();
    ImGui::GetIO().KeysDown[end_key] = false;
    row();
    // Two characters arrive with room for one. The first takes the last place and the 2 is
    // dropped, so the size is (max_range_chars - 1) + 2 bytes.
    ImGui::GetIO().AddInputCharactersUTF8(
        "\xc3\xa9"
        "2");
    row();
    EXPECT_EQ(text.size(), max_range_chars + 1);  // the last character is two bytes long
    EXPECT_EQ(text.substr(text.size() - 2), "\xc3\xa9");
}

TEST_F(SelectorFrames, DisabledAreaReportsTheFieldDisabledAndNeverCommits) {
    disabled = true;
    // committed starts as true, so reading false afterwards shows that a disabled row still clears
    // it.
    row();
    EXPECT_TRUE(only("Selected pages").disabled);
    EXPECT_FALSE(committed);
}

}  // namespace
}  // namespace folionix::ui::page_range
