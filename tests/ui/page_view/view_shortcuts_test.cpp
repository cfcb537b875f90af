/*
 * Feeds key presses to handle_view_shortcuts and checks what they change in a DocumentTab. Each
 * call to run stands for one frame, and the presses in its list arrive together in that frame.
 * Some keys act at once, on the zoom, rotation or current page; others leave a request in the tab,
 * such as pending_scroll, key_scroll or grid_zoom_request. Nothing here consumes those requests,
 * so they carry over from one run to the next unless a test resets them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "page_fixtures.hpp"
#include "ui/bars/camera_job.hpp"
#include "ui/canvas/view_shortcuts.hpp"

namespace folionix::ui {
namespace {

using testing::pages;

// The values follow the field order of KeyPress: key, character, Ctrl, Shift, then the remaining
// flags.
KeyPress ctrl(ViewKey key, char32_t character, bool shift = false) {
    return {key, character, true, shift, false, false, false};
}
// The character is 0, which means unknown, so the key's position decides.
KeyPress plain(ViewKey key) {
    return {key, 0, false, false, false, false, false};
}

// Ten pages make 9 the last index, and an 800 x 600 view gives the centre (400, 300) and the page
// step of 560 expected below.
DocumentTab shortcut_tab() {
    DocumentTab tab(1, pages(10), {});
    tab.view_rect = {{0, 0}, {800, 600}};
    tab.view_size = {800, 600};
    tab.page_rects = {{0, {{70, 28}, {730, 908}}}};
    return tab;
}

void run(DocumentTab& tab, std::vector<KeyPress> presses, bool ctrl_held = false,
         bool focused = false, settings::ScrollSpeed speed = settings::ScrollSpeed::Normal) {
    ViewKeyInput input{std::move(presses), ctrl_held, focused};
    handle_view_shortcuts(tab, input, speed);
}

TEST(ViewShortcuts, PrintableShortcutsFollowTheLayoutsCharacter) {
    // On a German layout the key a US keyboard has "]" on types "+": Ctrl with it zooms in and
    // must not go forward in the history.
    DocumentTab german = shortcut_tab();
    // Gives a forward step somewhere to go: if the key were read as a bracket, the current page
    // would become 6.
    german.forward_history = {6};
    run(german, {ctrl(ViewKey::RightBracket, U'+')});
    EXPECT_FLOAT_EQ(german.zoom, 1.25f);
    EXPECT_EQ(german.current_page, 0u);

    // With an unknown character the US position decides.
    DocumentTab unknown = shortcut_tab();
    unknown.forward_history = {6};
    run(unknown, {ctrl(ViewKey::RightBracket, 0)});
    EXPECT_EQ(unknown.current_page, 6u);
    EXPECT_EQ(unknown.zoom, 1);

    // Keypad plus zooms on every layout; the digit row counts by position (AZERTY types "&").
    DocumentTab keypad = shortcut_tab();
    run(keypad, {ctrl(ViewKey::KeypadAdd, U'+')});
    EXPECT_FLOAT_EQ(keypad.zoom, 1.25f);
    DocumentTab azerty = shortcut_tab();
    run(azerty, {ctrl(ViewKey::Digit0, U'&')});
    EXPECT_EQ(azerty.fit_mode, FitMode::FitPage);

    // AltGr arrives as Ctrl+Alt and is no shortcut.
    DocumentTab alt_gr = shortcut_tab();
    // ctrl() leaves Alt unset, so it is added by hand to form the AltGr combination.
    KeyPress press = ctrl(ViewKey::Other, U'+');
    press.alt = true;
    run(alt_gr, {press});
    EXPECT_EQ(alt_gr.zoom, 1);
}

TEST(ViewShortcuts, ShiftFormsRotateAndAreTestedFirst) {
    DocumentTab tab = shortcut_tab();
    tab.current_page = 3;
    run(tab, {ctrl(ViewKey::Equal, U'=', true)});
    EXPECT_EQ(tab.view_rotation, 90);
    EXPECT_EQ(tab.zoom, 1);
    EXPECT_EQ(tab.pending_scroll, (PendingScroll{3, 0}));
    // The first press satisfies the rotate test and turns the view from 90 back to 0. The second
    // is left for the zoom test, which ignores Shift, and takes the zoom from 1 to 0.75.
    run(tab, {ctrl(ViewKey::Minus, U'-', true), ctrl(ViewKey::Minus, U'-', true)});
    EXPECT_EQ(tab.view_rotation, 0);   // one press per test and frame
    EXPECT_FLOAT_EQ(tab.zoom, 0.75f);  // the second press fell through to Ctrl+Minus
}

TEST(ViewShortcuts, GridZoomRequests) {
    DocumentTab tab = shortcut_tab();
    tab.organize_view = true;
    tab.grid_zoom = 2;
    run(tab, {ctrl(ViewKey::Equal, U'=')});
    EXPECT_EQ(tab.grid_zoom_request, 2.5f);
    run(tab, {ctrl(ViewKey::Equal, U'='), ctrl(ViewKey::Minus, U'-')});
    // Worked out from grid_zoom, still 2, and not from the earlier request: 2 / 1.25 = 1.6, where
    // starting from 2.5 would give 2. When both keys arrive in one frame, zooming out has the last
    // word.
    EXPECT_EQ(tab.grid_zoom_request, 1.6f);
    run(tab, {ctrl(ViewKey::Digit0, U'0')});
    EXPECT_EQ(tab.grid_zoom_request, 1.0f);
    EXPECT_EQ(tab.zoom, 1);
}

TEST(ViewShortcuts, FitAndActualSize) {
    DocumentTab tab = shortcut_tab();
    tab.current_page = 2;
    tab.zoom = 3;
    tab.fit_mode = FitMode::Manual;
    run(tab, {ctrl(ViewKey::Digit0, U'0')});
    EXPECT_EQ(tab.fit_mode, FitMode::FitPage);
    EXPECT_EQ(tab.pending_scroll, (PendingScroll{2, 0}));
    run(tab, {ctrl(ViewKey::Digit1, U'1')});
    EXPECT_EQ(tab.zoom, 1);
    EXPECT_EQ(tab.fit_mode, FitMode::Manual);
    ASSERT_TRUE(tab.zoom_anchor);
    // Actual size keeps the middle of the view in place, half of 800 x 600.
    EXPECT_EQ(tab.zoom_anchor->in_view, (canvas::ScreenPoint{400, 300}));
    run(tab, {ctrl(ViewKey::Digit2, U'2')});
    EXPECT_EQ(tab.fit_mode, FitMode::FitWidth);
}

TEST(ViewShortcuts, FindKeysWorkInTheFindFieldOthersDoNot) {
    DocumentTab tab = shortcut_tab();
    run(tab, {ctrl(ViewKey::F, U'f')}, false, true);
    ASSERT_TRUE(tab.find);
    EXPECT_TRUE(tab.find->focus_request);
    // The first number of a hit is its page, as the jumps to pages 5 and 2 below show.
    tab.find->hits = {{2, 0, 1}, {5, 0, 1}};
    tab.find->current = 0;
    // All three arrive while the field has focus. Only Ctrl+G may act: Home would go to page 0 and
    // Down would add to key_scroll.
    std::vector<KeyPress> presses = {ctrl(ViewKey::G, U'g'), plain(ViewKey::Home),
                                     plain(ViewKey::Down)};
    run(tab, presses, false, true);
    EXPECT_EQ(tab.find->current, 1u);
    EXPECT_EQ(tab.current_page, 5u);
    EXPECT_EQ(tab.key_scroll, 0);
    run(tab, {ctrl(ViewKey::G, U'g', true)}, false, true);
    EXPECT_EQ(tab.find->current, 0u);
    EXPECT_EQ(tab.current_page, 2u);
}

TEST(ViewShortcuts, EscapeClearsTheSelectionThenClosesFind) {
    DocumentTab tab = shortcut_tab();
    tab.find = FindState{};
    tab.text_selection = TextSelection{};
    // Each press undoes one thing, so the find bar survives the first Escape.
    run(tab, {plain(ViewKey::Escape)});
    EXPECT_FALSE(tab.text_selection);
    EXPECT_TRUE(tab.find);
    run(tab, {plain(ViewKey::Escape)});
    EXPECT_FALSE(tab.find);

    // The photographed page's frame, its enhancement and an enhancement being worked out each
    // mean the clean-up tool is open: Escape leaves it, and the find bar stays.
    for (const int open : {0, 1, 2}) {
        DocumentTab cleanup = shortcut_tab();
        // Open in each case to show that leaving the tool uses up the key before the find bar is
        // reached.
        cleanup.find = FindState{};
        if (open == 0) cleanup.tools.camera.state = canvas::CameraFrame::State::Idle;
        if (open == 1) cleanup.tools.camera_tool = camera::CameraTool{};
        if (open == 2) cleanup.tools.camera_job = camera::EnhanceJob{};
        run(cleanup, {plain(ViewKey::Escape)});
        ASSERT_TRUE(cleanup.pending_action) << open;
        EXPECT_EQ(cleanup.pending_action->code, PendingAction::leave_tool) << open;
        EXPECT_TRUE(cleanup.find) << open;
    }
}

TEST(ViewShortcuts, PageKeysInContinuousView) {
    DocumentTab tab = shortcut_tab();
    tab.current_page = 4;
    run(tab, {plain(ViewKey::PageDown)});
    // One view height less 40, 600 - 40 = 560, so a strip of the previous view stays visible.
    EXPECT_EQ(tab.key_scroll, 560);
    EXPECT_EQ(tab.current_page, 4u);
    // The press itself carries no Ctrl flag; the separate held state is what turns this into a
    // page change.
    run(tab, {plain(ViewKey::PageDown)}, true);
    EXPECT_EQ(tab.current_page, 5u);
    EXPECT_EQ(tab.key_scroll, 560);  // Ctrl turns pages and stops scrolling

    DocumentTab fast = shortcut_tab();
    run(fast, {plain(ViewKey::Down)}, false, false, settings::ScrollSpeed::Fast);
    EXPECT_EQ(fast.key_scroll, 80);
    run(fast, {plain(ViewKey::Up), plain(ViewKey::Up)}, false, false, settings::ScrollSpeed::Slow);
    // Steps add up across frames: 80 from the fast Down, less a single slow step of 20, leaves 60.
    EXPECT_EQ(fast.key_scroll, 60);  // a key counts once per frame

    DocumentTab small = shortcut_tab();
    small.view_size.y = 50;
    run(small, {plain(ViewKey::PageUp)});
    // A height of 50 would leave a step of only 10, so the minimum of 40 applies.
    EXPECT_EQ(small.key_scroll, -40);
}

TEST(ViewShortcuts, ArrowsTurnPagesAtTheEdgesOfASinglePageView) {
    DocumentTab tab = shortcut_tab();
    tab.continuous = false;
    tab.current_page = 3;
    // The flags after the page number say whether the view is at the page's top and at its bottom.
    // Down turns the page only with the second one set.
    tab.page_edge = PageEdge{3, false, true};
    run(tab, {plain(ViewKey::Down)});
    EXPECT_EQ(tab.current_page, 4u);
    EXPECT_EQ(tab.pending_scroll, (PendingScroll{4, 0}));
    EXPECT_FALSE(tab.page_edge);

    // Reset so that the next check sees a request made by the next key and not the one left from
    // before.
    tab.pending_scroll.reset();
    tab.page_edge = PageEdge{4, true, false};
    run(tab, {plain(ViewKey::Up)});
    EXPECT_EQ(tab.current_page, 3u);
    // Going back lands at the bottom of the previous page, fraction 1, so that reading continues
    // upwards; going forward lands at the top, 0.
    EXPECT_EQ(tab.pending_scroll, (PendingScroll{3, 1}));

    tab.pending_scroll.reset();
    tab.page_edge = PageEdge{3, false, false};
    run(tab, {plain(ViewKey::Down)});
    EXPECT_EQ(tab.key_scroll, 40);  // not at the edge: scroll within the page

    // There is no page before the first one, so Up uses up the edge state without moving or asking
    // for a scroll.
    DocumentTab first = shortcut_tab();
    first.continuous = false;
    first.page_edge = PageEdge{0, true, false};
    run(first, {plain(ViewKey::Up)});
    EXPECT_EQ(first.current_page, 0u);
    EXPECT_FALSE(first.page_edge);
    EXPECT_FALSE(first.pending_scroll);

    // PageDown turns the page without any page_edge being set, unlike the arrows.
    DocumentTab paging = shortcut_tab();
    paging.continuous = false;
    run(paging, {plain(ViewKey::PageDown)});
    EXPECT_EQ(paging.current_page, 1u);
    EXPECT_EQ(paging.key_scroll, 0);
}

TEST(ViewShortcuts, HomeEndAndHistory) {
    DocumentTab tab = shortcut_tab();
    tab.current_page = 5;
    run(tab, {plain(ViewKey::End)});
    EXPECT_EQ(tab.current_page, 9u);
    // No history is set up by hand: the jump made by End recorded page 5, and going back in turn
    // makes page 9 available to the forward key.
    run(tab, {ctrl(ViewKey::LeftBracket, U'[')});
    EXPECT_EQ(tab.current_page, 5u);
    run(tab, {ctrl(ViewKey::RightBracket, U']')});
    EXPECT_EQ(tab.current_page, 9u);
    run(tab, {plain(ViewKey::Home)});
    EXPECT_EQ(tab.current_page, 0u);
}

}  // namespace
}  // namespace folionix::ui
