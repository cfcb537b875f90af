/*
 * Checks small rules of the interface, mostly by calling a function with plain values and
 * comparing the answer. They cover matching by name or position, the pages a print choice yields,
 * and the identifiers of the fill and sign tools. Two table tests build a new App per row, set its
 * starting state, make one change and compare the fields that the change may touch. A failure
 * there prints the mode or the row number to find the entry by.
 */
#include "settings/app_state.hpp"
#include "settings/matching_rules.hpp"
#include "settings/page_choice.hpp"
#include "settings/quick_tool.hpp"
#include "settings/side_panel_choice.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

using namespace folionix::settings;

TEST(MatchingRules, StampsAndStems) {
    EXPECT_EQ(find_standard_stamp("stamp-APPROVED", kStampSearchOrder), 0);
    EXPECT_EQ(find_standard_stamp("stamp-\xc3\xa9", kStampSearchOrder), std::nullopt);

    // Brackets, slashes, colons, dots and tabs each become an underscore, while spaces, hyphens
    // and non-ASCII letters stay.
    EXPECT_EQ(id_file_stem("Jane Doe (work)"), "Jane Doe _work_");
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the d
    // and e of "denscheid" would join \xbc.
    EXPECT_EQ(id_file_stem("M\xc3\xbcller-L\xc3\xbc" "denscheid"), "M\xc3\xbcller-L\xc3\xbc" "denscheid");
    EXPECT_EQ(id_file_stem("a/b\\c:d"), "a_b_c_d");
    EXPECT_EQ(id_file_stem("x.y\tz"), "x_y_z");

}

TEST(MatchingRules, ObjectsTabsCommentsMarkersAndCards) {
    const PageObjectRef sel{1, "Im1", std::nullopt, {10, 10, 20, 20}};
    // The left edge is 0.005 off and still counts as the same object; 0.02 further down is too
    // much.
    std::vector<PageObjectRef> objects = {{1, "Im1", std::nullopt, {10.005, 10, 20, 20}}};
    EXPECT_EQ(find_same_object(objects, sel), 0u);
    EXPECT_EQ(find_same_object(objects, sel, 1), std::nullopt);  // asked twice: exactly one match
    objects[0].rect[0] = 10.02;
    EXPECT_EQ(find_same_object(objects, sel), std::nullopt);
    // NaN compares false with everything, so such a rectangle must not pass as close enough.
    objects[0].rect[0] = NAN;
    EXPECT_EQ(find_same_object(objects, sel), std::nullopt);

    auto identity = [](ScreenRect r) { return r; };
    // Left is the smaller of 0 and -3. The second top is NaN and is passed over, so the top stays
    // 5 rather than turning into NaN.
    const std::vector<std::array<double, 4>> rects = {{0, 5, 10, 20}, {-3, NAN, 4, 30}};
    const auto b = selection_screen_bounds(rects, identity);
    EXPECT_EQ(b.left, -3);
    EXPECT_EQ(b.top, 5);
    EXPECT_EQ(b.right, 10);
    EXPECT_EQ(b.bottom, 30);
    // Without rectangles the left edge keeps an infinite value, so callers have to expect bounds
    // that aren't finite.
    EXPECT_TRUE(std::isinf(selection_screen_bounds({}, identity).left));

    const std::vector<TabRef> tabs = {{1}, {2}, {3}};
    const std::vector<DocumentRef> docs = {{1, "/a.pdf"}, {2, "/a.pdf"}, {3, std::nullopt}};
    // Documents 1 and 2 have the same path, and the later one supplies the answer.
    EXPECT_EQ(last_tab_for_path(tabs, docs, "/a.pdf"), 2u);
    EXPECT_EQ(last_tab_for_path(tabs, docs, "/b.pdf"), std::nullopt);

    // Listed from the top of the page down, not in the order they were added; 2 answers 0.
    const std::vector<CommentRef> comments = {{4, 1, false}, {4, 2, true}, {4, 0, false}, {5, 7, false}};
    EXPECT_EQ(newest_top_level_comment(comments, 4), 1u);
    EXPECT_EQ(newest_top_level_comment(comments, 9), std::nullopt);

    const std::string tail = "xx%%EOF\r\n", lower = "%%eof", short_text = "%%EO";
    // The span only points into the string, which therefore has to outlive the call; the named
    // strings above do.
    auto bytes = [](const std::string& s) {
        return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    };
    // The marker may be followed by a line break. It must match in case, and a text shorter than
    // the marker is simply no match.
    EXPECT_TRUE(contains_eof_marker(bytes(tail)));
    EXPECT_FALSE(contains_eof_marker(bytes(lower)));
    EXPECT_FALSE(contains_eof_marker(bytes(short_text)));

    using P = CombineCard::Protection;
    // Each card but the first fails for one reason: a single page, 2001 pages, a password, a load
    // error, or copying not allowed.
    const std::vector<CombineCard> cards = {{1, P::Usable, std::nullopt, 3}, {2, P::Usable, std::nullopt, 1},
                                            {3, P::Usable, std::nullopt, 2001}, {4, P::PasswordProtected, std::nullopt, 5},
                                            {5, P::Usable, "broken", 5}, {6, P::CopyingNotAllowed, std::nullopt, 5}};
    EXPECT_TRUE(card_can_expand(cards, 1));
    EXPECT_FALSE(card_can_expand(cards, 2));
    EXPECT_FALSE(card_can_expand(cards, 3));
    EXPECT_FALSE(card_can_expand(cards, 4));
    EXPECT_EQ(expandable_card_ids(cards), (std::set<std::uint64_t>{1}));
    // Locked means protected in either way. Card 5 failed to load but isn't protected, so it can't
    // be expanded and yet isn't listed here.
    EXPECT_EQ(locked_card_ids(cards), (std::set<std::uint64_t>{4, 6}));
}

TEST(PageChoice, PagesOfEachChoice) {
    using K = PageChoice::Kind;
    using V = std::vector<std::uint64_t>;
    // Ranges count from 1 and include both ends, results count from 0, and the arguments are the
    // current page and the page count. Pages 3 to 5 of 4 are cut to 3 and 4, giving 2 and 3.
    EXPECT_EQ((PageChoice{K::Range, 3, 5}.pages(0, 4)), (V{2, 3}));
    EXPECT_EQ((PageChoice{K::Range, 0, 2}.pages(0, 4)), (V{0, 1}));
    // A backwards range gives no pages here, whereas the select option turns it round.
    EXPECT_EQ((PageChoice{K::Range, 5, 3}.pages(0, 4)), V{});
    EXPECT_EQ((PageChoice{K::Range, 7, 9}.pages(0, 4)), V{});
    // A current page past the end falls back to the last one: 9 of 4 pages becomes 3.
    EXPECT_EQ((PageChoice{K::Current}.pages(9, 4)), V{3});
    // Even a document without pages answers page 0 for the current page, while All gives an empty
    // list.
    EXPECT_EQ((PageChoice{K::Current}.pages(9, 0)), V{0});
    EXPECT_EQ((PageChoice{K::All}.pages(0, 3)), (V{0, 1, 2}));
    EXPECT_EQ((PageChoice{K::All}.pages(0, 0)), V{});
}

// Edit takes the paragraph tool whatever was in hand; the other modes leave only the two text
// tools, and Read leaves every tool.
TEST(WorkspaceModes, SwitcherToolByMode) {
    using K = QuickTool::Kind;
    struct Case {
        WorkspaceMode mode;
        K before;
        K after;
    };
    const Case cases[] = {
        {WorkspaceMode::Edit, K::Hand, K::EditText},      {WorkspaceMode::Edit, K::Comment, K::EditText},
        {WorkspaceMode::Convert, K::AddText, K::Select},  {WorkspaceMode::Sign, K::EditText, K::Select},
        {WorkspaceMode::All, K::AddText, K::Select},      {WorkspaceMode::All, K::Comment, K::Comment},
        {WorkspaceMode::Convert, K::Measure, K::Measure}, {WorkspaceMode::Read, K::Comment, K::Select},
    };
    for (const Case& c : cases) {
        App app;
        // A new App per row with just the tool preset, so no row depends on the one before.
        app.quick_tool = QuickTool{c.before, 0, 0};
        app.set_workspace_mode(c.mode, true);
        EXPECT_EQ(app.quick_tool.kind, c.after) << static_cast<int>(c.mode);
        // Whatever happens to the tool, the tool group follows the mode and the left area is open
        // afterwards.
        EXPECT_EQ(app.tool_group, App::mode_tool_group(c.mode));
        EXPECT_TRUE(app.settings.docking_left_open);
    }
}

// The two "closed" flags after a hide or show of the right-hand area: hiding sets closed-on-
// comments only from the comments page and nothing at all when the area is already hidden;
// another page clears only closed-by-request.
TEST(SidePanelChoice, FlagsAfterHidingOrShowing) {
    using P = SidePanel;
    struct Case {
        std::optional<P> shown;
        bool by_request_before, on_comments_before;
        std::optional<P> asked;  // none: hide
        bool by_request_after, on_comments_after;
    };
    // The first row hides the comments page and sets both flags; the second hides bookmarks and
    // sets one. Rows three and four hide an area already hidden, so the flags stay as they were.
    // The last two show a page: Fields leaves closed-on-comments set, Comments clears both.
    const Case cases[] = {
        {P::Comments, false, false, std::nullopt, true, true},
        {P::Bookmarks, false, false, std::nullopt, true, false},
        {std::nullopt, false, false, std::nullopt, false, false},
        {std::nullopt, false, true, std::nullopt, false, true},
        {std::nullopt, true, true, P::Fields, false, true},
        {std::nullopt, true, true, P::Comments, false, false},
    };
    for (const Case& c : cases) {
        App app;
        app.settings.docking_right = c.shown;
        app.settings.right_panel_closed = c.by_request_before;
        app.settings.comments_panel_closed = c.on_comments_before;
        if (c.asked) {
            open_side_panel(app, *c.asked);
        } else {
            close_side_panel(app);
        }
        // The row number is the distance from the start of the table, which works because c is a
        // reference into it and not a copy.
        const int at = static_cast<int>(&c - cases);
        // An empty asked means hide, so the same comparison covers both directions: after hiding,
        // the area shows nothing.
        EXPECT_EQ(app.settings.docking_right, c.asked) << at;
        EXPECT_EQ(app.settings.right_panel_closed, c.by_request_after) << at;
        EXPECT_EQ(app.settings.comments_panel_closed, c.on_comments_after) << at;
    }
}

// Identifiers are matched whole: a longer command of the same family and the family's stem
// name no tool.
TEST(FillSignTools, ToolOfEachCommandIdentifier) {
    // Empty braces stand for no tool. Upper case isn't accepted, and neither is the empty text.
    const std::vector<std::pair<std::string_view, std::optional<std::uint8_t>>> cases = {
        {"sign.fill.text", 0},      {"sign.fill.check", 1},     {"sign.fill.dot", 3},
        {"sign.fill.initials", 7},  {"sign.fill.signature", 6}, {"sign.fill.signature.change", {}},
        {"sign.fill", {}},          {"SIGN.FILL.DOT", {}},      {"", {}}};
    for (const auto& [id, tool] : cases) EXPECT_EQ(fill_sign_tool_from_id(id), tool) << id;
    // The option applier reads "fill-" names through the same table.
    const auto choice = parse_quick_tool("fill-cross", 0);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->tool.kind, QuickTool::Kind::FillSign);
    // Cross is 2, the number between check and dot in the table above.
    EXPECT_EQ(choice->tool.sub, 2);
}
