/*
 * Drives the text selection tool frame by frame and checks which characters end up selected. A
 * Gesture keeps the tab, the tool and a clock between frames; its helpers build the input for a
 * press, drag, move or release and hand it to select_text_on_page, which leaves its result in the
 * tab. Ranges are pairs of character indices into the fixed text from two_lines, with the anchor
 * first, so a backward selection has the larger number first. A drag needs a press before it,
 * because the helpers for dragging do not send one. The remaining tests call the press counter and
 * the cursor choice directly.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ui/canvas/tools/text_select.hpp"

namespace folionix::ui::canvas {
namespace {

// "Hello world" on the first line and "Second line" on the next, 10 x 12 points a character,
// on a 600 x 800 page drawn at actual size from the screen's origin.
render::PageText two_lines() {
    // chars, lines and space_before run in parallel, one entry per character, so add must push to
    // all three. The gap flag marks just the first character of a word. For example, the "o" of
    // "world" is index 6 and spans x 80 to 90.
    render::PageText text;
    auto add = [&](std::string_view word, float x, float y, std::uint32_t line, bool gap) {
        for (std::size_t i = 0; i < word.size(); ++i) {
            const float x0 = x + 10 * static_cast<float>(i);
            text.chars.push_back({std::string(1, word[i]), {x0, y, x0 + 10, y + 12}});
            text.lines.push_back(line);
            text.space_before.push_back(gap && i == 0 ? 1 : 0);
        }
    };
    add("Hello", 10, 0, 0, false);   // 0..4
    add("world", 70, 0, 0, true);    // 5..9
    add("Second", 10, 30, 1, true);  // 10..15
    add("line", 80, 30, 1, true);    // 16..19
    return text;
}

TextSelectPage page_of(const render::PageText* text, std::uint16_t rotation = 0) {
    // A quarter turn swaps the sides of the screen rectangle, while the 600 x 800 page size passed
    // after it stays unrotated.
    const bool sideways = rotation == 90 || rotation == 270;
    TextSelectPage page;
    // Selections prepared by the tests below use page 3 as well, so they belong to this page.
    page.index = 3;
    page.placement = {
        {{0, 0}, {sideways ? 800.0f : 600.0f, sideways ? 600.0f : 800.0f}}, 600, 800, rotation};
    page.text = text;
    // Large enough to cover the page both upright and sideways.
    page.visible = {{0, 0}, {800, 800}};
    return page;
}

// Frames of one gesture, each a step of the toolkit's response.
struct Gesture {
    DocumentTab tab;
    // The first flag stands for the select tool, with its line and page presses; the second makes
    // a drag select a column without Alt.
    TextSelectTool tool{true, false};
    double clock = 0;

    // Sets hover and time for every helper, so a test changes timing through clock alone.
    void frame(const TextSelectPage& page, CanvasInput in) {
        in.hovered = true;
        in.time = clock;
        select_text_on_page(tab, page, tool, in);
    }
    void press(const TextSelectPage& page, ScreenPoint at, Modifiers mods = {}) {
        CanvasInput in;
        in.pointer = at;
        in.press_position = at;
        in.primary_pressed = in.primary_down = true;
        in.modifiers = mods;
        frame(page, in);
    }
    // A click takes two frames, press then release. The clock moves on 0.1 afterwards, which keeps
    // consecutive clicks close enough to count as a multiple press.
    void click(const TextSelectPage& page, ScreenPoint at, Modifiers mods = {}) {
        press(page, at, mods);
        CanvasInput in;
        in.pointer = at;
        in.clicked = in.primary_released = true;
        in.modifiers = mods;
        frame(page, in);
        clock += 0.1;
    }
    // Sends the first frame of a drag, with drag_started set. Later frames go through move_to,
    // which leaves that flag unset so that the drag is continued and not begun again.
    void drag(const TextSelectPage& page, ScreenPoint from, ScreenPoint to, Modifiers mods = {}) {
        CanvasInput in;
        in.pointer = to;
        in.press_origin = from;
        in.primary_down = true;
        in.drag_started = in.dragged = true;
        in.modifiers = mods;
        frame(page, in);
    }
    void move_to(const TextSelectPage& page, ScreenPoint from, ScreenPoint to) {
        CanvasInput in;
        in.pointer = to;
        in.press_origin = from;
        in.primary_down = in.dragged = true;
        frame(page, in);
    }
    void release(const TextSelectPage& page, ScreenPoint from, ScreenPoint at) {
        CanvasInput in;
        in.pointer = at;
        in.press_origin = from;
        in.primary_released = in.drag_stopped = true;
        frame(page, in);
    }
    // Gives nullopt for a column selection as well as for none, so tests that must tell the two
    // apart look at tab.text_selection itself.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> range() const {
        if (!tab.text_selection || tab.text_selection->kind != TextSelection::Kind::Range)
            return std::nullopt;
        return std::pair{tab.text_selection->anchor, tab.text_selection->active};
    }
};

using Pair = std::pair<std::uint64_t, std::uint64_t>;

TEST(TextSelect, QuickPressesPickWordLineAndPageWithTheSelectTool) {
    const render::PageText text = two_lines();
    const TextSelectPage page = page_of(&text);
    struct Case {
        int presses;
        std::optional<Pair> expected;
    };
    for (const Case& c : {Case{1, std::nullopt}, Case{2, Pair{16, 19}}, Case{3, Pair{10, 19}},
                          Case{4, Pair{0, 19}}, Case{7, Pair{0, 19}}}) {
        SCOPED_TRACE(c.presses);
        Gesture g;
        for (int i = 0; i < c.presses; ++i)
            g.click(page, {95, 35});
        EXPECT_EQ(g.range(), c.expected);
    }
}

TEST(TextSelect, WordDragGrowsByWordsAndKeepsTheFirstWordWhenGoingBack) {
    const render::PageText text = two_lines();
    const TextSelectPage page = page_of(&text);
    Gesture g;
    g.click(page, {95, 35});
    // Left without a release so that the drag below carries on from the word selected by this
    // press.
    g.press(page, {95, 35});  // second press: "line"
    ASSERT_EQ(g.range(), (Pair{16, 19}));
    g.drag(page, {95, 35}, {95, 36});
    EXPECT_EQ(g.range(), (Pair{16, 19}));
    g.move_to(page, {95, 35}, {75, 5});  // over "world", above the first word
    // Going above the first word moves the anchor to that word's far end, 19, so "line" stays
    // selected as a whole. The active end is 5, the start of "world", although the pointer could
    // be anywhere in that word.
    EXPECT_EQ(g.range(), (Pair{19, 5}));
    g.move_to(page, {95, 35}, {15, 5});  // over "Hello"
    EXPECT_EQ(g.range(), (Pair{19, 0}));
    g.move_to(page, {95, 35}, {20, 35});  // back down onto "Second": still grows from "line"
    EXPECT_EQ(g.range(), (Pair{19, 10}));
}

TEST(TextSelect, ThirdPressWithAnotherToolSelectsNothingAndDragsByCharacters) {
    const render::PageText text = two_lines();
    const TextSelectPage page = page_of(&text);
    Gesture g;
    g.tool = {false, false};
    g.click(page, {15, 5});
    g.click(page, {15, 5});
    // Cleared so that a range seen afterwards can come only from the third press.
    g.tab.text_selection.reset();
    g.press(page, {15, 5});
    EXPECT_EQ(g.range(), std::nullopt);
    g.drag(page, {15, 5}, {35, 5});
    // Characters, not words: x 15 falls on index 0 and x 35 on index 2, where a word drag would
    // have reached index 4.
    EXPECT_EQ(g.range(), (Pair{0, 2}));
}

TEST(TextSelect, PressesFarApartOrSlowCountAsSinglePresses) {
    const render::PageText text = two_lines();
    const TextSelectPage page = page_of(&text);
    Gesture far;
    far.click(page, {15, 5});
    far.click(page, {22, 5});  // 7 points away, beyond the 6-point click distance
    EXPECT_EQ(far.tab.text_select.presses.count, 1u);
    EXPECT_EQ(far.range(), std::nullopt);
    Gesture slow;
    slow.click(page, {15, 5});
    // Comes on top of the 0.1 that click has already added, so the presses are 0.6 apart.
    slow.clock += 0.5;
    slow.click(page, {15, 5});
    EXPECT_EQ(slow.tab.text_select.presses.count, 1u);
}

TEST(TextSelect, PressCounterSaturates) {
    PressCounter counter;
    // One more increment would wrap this unsigned count to 0 and turn a long run of presses back
    // into a first one.
    counter.count = std::numeric_limits<std::uint32_t>::max();
    counter.has_last = true;
    counter.press({0, 0}, 0.1, 0.3, 6);
    EXPECT_EQ(counter.count, std::numeric_limits<std::uint32_t>::max());
}

TEST(TextSelect, PlainClicksClearOnlyWhereTextIsKnownAndNeverOnLinks) {
    const render::PageText text = two_lines();
    const render::PageText empty;
    const ScreenRect link{{0, 0}, {200, 20}};
    TextSelection kept;
    kept.anchor = 1;
    kept.active = 4;
    kept.page = 3;
    struct Case {
        const char* name;
        const render::PageText* text;
        bool on_link;
        bool cleared;
    };
    // A null text means the characters are not known yet, so the selection is kept; an empty one
    // means the page is known to have none, so it is cleared. The click at (15, 5) is inside the
    // link rectangle too, and there the link wins.
    for (const Case& c :
         {Case{"text", &text, false, true}, Case{"no characters", &empty, false, true},
          Case{"not extracted", nullptr, false, false}, Case{"link", &text, true, false}}) {
        SCOPED_TRACE(c.name);
        TextSelectPage page = page_of(c.text);
        if (c.on_link)
            page.links = {&link, 1};
        Gesture g;
        g.tab.text_selection = kept;
        g.click(page, {15, 5});
        EXPECT_EQ(g.tab.text_selection.has_value(), !c.cleared);
    }
}

TEST(TextSelect, ShiftClickExtendsCharactersButDropsAColumn) {
    const render::PageText text = two_lines();
    const TextSelectPage page = page_of(&text);
    Gesture g;
    TextSelection chars;
    chars.anchor = 1;
    chars.active = 2;
    chars.page = 3;
    g.tab.text_selection = chars;
    g.click(page, {85, 5}, {.shift = true});
    // The anchor stays at 1 and the active end moves to index 6, the character under x 85.
    EXPECT_EQ(g.range(), (Pair{1, 6}));

    TextSelection column = chars;
    column.kind = TextSelection::Kind::Rectangle;
    column.rect = {0, 0, 50, 50};
    g.tab.text_selection = column;
    g.clock += 1;  // not a double click
    g.click(page, {85, 5}, {.shift = true});
    EXPECT_EQ(g.tab.text_selection, std::nullopt);
}

TEST(TextSelect, ColumnDragKeepsCharactersAndIsDroppedOverWhiteSpace) {
    const render::PageText text = two_lines();
    const TextSelectPage page = page_of(&text);
    Gesture g;
    g.press(page, {5, 2});
    // Alt is given with the drag and not with the press, and that is enough to make it a column.
    g.drag(page, {5, 2}, {40, 40}, {.alt = true});
    ASSERT_TRUE(g.tab.text_selection);
    EXPECT_EQ(g.tab.text_selection->kind, TextSelection::Kind::Rectangle);
    g.release(page, {5, 2}, {40, 40});
    EXPECT_TRUE(g.tab.text_selection);
    EXPECT_TRUE(g.tab.text_select.drag_selecting);

    Gesture blank;
    // Column mode comes from the tool here, without Alt. The text ends at x 120 and y 42, so this
    // rectangle encloses no characters.
    blank.tool = {false, true};
    blank.press(page, {300, 300});
    blank.drag(page, {300, 300}, {400, 400});
    blank.release(page, {300, 300}, {400, 400});
    EXPECT_EQ(blank.tab.text_selection, std::nullopt);
}

TEST(TextSelect, RotatedViewsSelectTheSameCharacters) {
    const render::PageText text = two_lines();
    for (const std::uint16_t rotation : {0, 90, 180, 270}) {
        SCOPED_TRACE(rotation);
        const TextSelectPage page = page_of(&text, rotation);
        // The page itself is unrotated; the turn comes entirely from the view rotation in the
        // placement.
        const PageGeometry geometry = [] {
            PageGeometry g;
            g.x1 = 600;
            g.y1 = 800;
            g.width = 600;
            g.height = 800;
            return g;
        }();
        const DocumentPages document{{&geometry, 1}};
        // Built from the same placement as the page under test, so the converted points hit the
        // same characters in every rotation: (15, 5) is index 0 and (45, 35) is index 13, the "o"
        // of "Second".
        const DrawnPage drawn{0, page.placement, document};
        // Page units have y down; the page box has y up.
        const ScreenPoint from = drawn.page_to_screen({15, 800 - 5});
        const ScreenPoint to = drawn.page_to_screen({45, 800 - 35});
        Gesture g;
        g.press(page, from);
        g.drag(page, from, to);
        EXPECT_EQ(g.range(), (Pair{0, 13}));
    }
}

// Column selection shows the crosshair over the whole page; otherwise the text cursor marks
// the characters and elsewhere the pointer is left alone.
TEST(TextSelectCursor, ColumnSelectionShowsTheCrosshairOverText) {
    EXPECT_EQ(page_text_cursor(true, true), PointerShape::Crosshair);
    EXPECT_EQ(page_text_cursor(true, false), PointerShape::Crosshair);
    EXPECT_EQ(page_text_cursor(false, true), PointerShape::Text);
    EXPECT_EQ(page_text_cursor(false, false), std::nullopt);
}

}  // namespace
}  // namespace folionix::ui::canvas
