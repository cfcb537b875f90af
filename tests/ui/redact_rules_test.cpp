// The redaction dialogs' rules: which pages a range marks, what a search looks for, the mark
// edits built from the preferences.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/dialogs/redact_rules.hpp"

namespace folionix::ui::dialogs {
namespace {

TEST(RedactSearchQueries, FollowTheMode) {
    RedactSearchForm form;
    // Blankness is judged on the trimmed phrase, but the query keeps its outer spaces: three
    // spaces give no query, while " secret plan" is searched with its leading space.
    form.phrase = "   ";
    EXPECT_TRUE(search_queries(form).empty()) << "a blank phrase searches nothing";
    form.phrase = " secret plan";
    EXPECT_EQ(search_queries(form), std::vector<std::string>{" secret plan"}) << "as typed";
    // The phrase is still set on the form, yet the mode alone decides which field is read. The
    // list splits at line breaks and the second "a" is dropped, leaving a, b in order of first
    // appearance.
    form.mode = RedactSearchMode::WordList;
    form.word_list = "a\nb\na";
    EXPECT_EQ(search_queries(form), (std::vector<std::string>{"a", "b"}));
    // Pattern mode yields no text queries even though the phrase and the word list are both still
    // filled in.
    form.mode = RedactSearchMode::Patterns;
    EXPECT_TRUE(search_queries(form).empty());
}

// A list saved by another program comes in whatever encoding it chose.
TEST(RedactWordListImport, DecodesTheFileThenKeepsEachEntryOnce) {
    struct Case {
        std::vector<std::uint8_t> bytes;
        std::string list;
    };
    // In the first row the carriage return, the spaces around b, the blank line and the repeated a
    // all disappear, leaving a and b. The leading marker bytes of the first three rows never reach
    // the list. The caf row has no marker and its last byte still becomes one letter, and an empty
    // file gives an empty list.
    const std::vector<Case> cases{
        {{0xEF, 0xBB, 0xBF, 'a', '\r', '\n', ' ', 'b', ' ', '\n', '\n', 'a'}, "a\nb"},
        {{0xFF, 0xFE, 'k', 0, 'e', 0, 'y', 0, '\n', 0, 'x', 0}, "key\nx"},
        {{0xFE, 0xFF, 0, 'o', 0, 'k'}, "ok"},
        {{'c', 'a', 'f', 0xE9}, "caf\u00e9"},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(imported_word_list(c.bytes), c.list) << c.list;
}

TEST(RedactPageRange, ChoosesPagesZeroBased) {
    struct Case {
        // The form holds the first page, the last page and whether to take just the current page.
        // Form pages count from 1, while current and the resulting pages count from 0.
        RedactPagesForm form;
        std::uint64_t current;
        std::uint64_t count;
        std::vector<std::uint64_t> pages;
    };
    // With the flag set, the range is ignored: 3 to 5 with current page 2 gives only {2}. Without
    // it, both ends are included and each shifts down by one, so 3 to 5 becomes {2, 3, 4}.
    const std::vector<Case> cases{
        {{3, 5, true}, 2, 5, {2}},
        {{3, 5, true}, 9, 5, {4}},         // a current page beyond the end is the last page
        {{3, 5, false}, 0, 5, {2, 3, 4}},
        {{0, 2, false}, 0, 5, {0, 1}},     // a stored 0 starts at the first page
        {{4, 9, false}, 0, 5, {3, 4}},     // the end is cut at the page count
        {{1, 1, false}, 0, 0, {}},         // no document pages
    };
    for (const Case& c : cases)
        EXPECT_EQ(marked_pages(c.form, c.current, c.count), c.pages)
            << c.form.first_page << "-" << c.form.last_page;
}

TEST(RedactPageRange, AFirstPageAboveTheLastRaisesTheLast) {
    RedactPagesForm form{4, 2, false};
    // Adjusts the form in place, still counting from 1. For 4 to 2 in a five-page document the
    // first page wins, and the last page moves up to 4.
    clamp_page_range(form, 5);
    EXPECT_EQ(form.last_page, 4u);
    // Both ends lie outside the document: 0 rises to 1 and 9 falls to 5.
    form = {0, 9, false};
    clamp_page_range(form, 5);
    EXPECT_EQ(form.first_page, 1u);
    EXPECT_EQ(form.last_page, 5u);
}

// A page of 612 by 792 points, which is 8.5 by 11 inches at 72 points per inch. With one corner at
// the origin, the expected quad can be read straight from these numbers.
engine::PageInfo letter_page() {
    engine::PageInfo page;
    page.x0 = 0;
    page.y0 = 0;
    page.x1 = 612;
    page.y1 = 792;
    return page;
}

// Returns a reference into op, so op has to outlive its use. std::get throws if the edit is not an
// added comment or its geometry is not a redaction mark, so a batch cannot be passed here.
const engine::comment_tool::RedactionMark& mark_of(const engine::EditOp& op) {
    return std::get<engine::comment_tool::RedactionMark>(
        std::get<engine::EditOp::AddComment>(op.data).comment.geometry);
}

TEST(RedactMarks, OnePageIsOneEditSeveralAreOneBatch) {
    const settings::RedactPrefs prefs;
    // The page infos are looked up by page number, so there is one for each of the five pages and
    // not just for the marked ones.
    const std::vector<engine::PageInfo> info(5, letter_page());
    const std::vector<std::uint64_t> one{2};
    const auto single = mark_pages_edit(prefs, one, info, "Ann");
    // The result may hold no edit, so this has to stop the test before the dereference below.
    ASSERT_TRUE(single);
    const auto& add = std::get<engine::EditOp::AddComment>(single->data);
    EXPECT_EQ(add.comment.page, 2u);
    EXPECT_EQ(add.comment.author, "Ann");
    EXPECT_EQ(mark_of(*single).quads,
              (std::vector<engine::Quad>{{0, 792, 612, 792, 0, 0, 612, 0}}))
        << "upper left, upper right, lower left, lower right";

    const std::vector<std::uint64_t> three{2, 3, 4};
    const auto batch = mark_pages_edit(prefs, three, info, "Ann");
    ASSERT_TRUE(batch);
    const auto& ops = std::get<engine::EditOp::Batch>(batch->data);
    EXPECT_EQ(ops.name, "Mark pages for redaction");
    EXPECT_EQ(ops.operations.size(), 3u);
    // No pages means no edit at all, not a batch with nothing in it.
    EXPECT_FALSE(mark_pages_edit(prefs, {}, info, "Ann"));
}

TEST(RedactMarks, CarryTheOverlayAndLookOfThePreferences) {
    settings::RedactPrefs prefs;
    prefs.use_overlay = true;
    prefs.use_code = true;
    const auto& foia = settings::foia_codes();
    // The codes are ticked as index 7 and then index 0. The overlay must still list index 0 first,
    // so the text follows the set's order and not the order of ticking.
    toggle_redaction_code(prefs.codes, foia.codes[7], true);  // (b)(6)
    toggle_redaction_code(prefs.codes, foia.codes[0], true);  // (b)(1)(A)
    // An absent fill has to stay absent in the mark's style and not turn into some default colour.
    prefs.fill.reset();
    prefs.outline = {0, 0, 1};
    const engine::EditOp op = redaction_mark_edit(prefs, 0, {{1, 2, 3, 2, 1, 0, 3, 0}}, "");
    EXPECT_EQ(mark_of(op).overlay_text, "(b)(1)(A), (b)(6)") << "in the set's order";
    const auto& style = std::get<engine::EditOp::AddComment>(op.data).comment.style;
    EXPECT_FALSE(style.fill);
    EXPECT_EQ(style.colour, (engine::Colour{0, 0, 1}));
    // The rectangle is derived from the quad, whose x values are 1, 3, 1, 3, so its right edge is
    // 3.
    EXPECT_EQ(mark_of(op).rect.x1, 3);

    // The overlay switch overrides the rest: the code option and both codes are still set, but the
    // mark carries no text.
    prefs.use_overlay = false;
    EXPECT_EQ(mark_of(redaction_mark_edit(prefs, 0, {{}}, "")).overlay_text, "");
}

TEST(RedactMarkEdit, CarriesTheOverlayLook) {
    settings::RedactPrefs prefs;
    prefs.use_overlay = true;
    prefs.overlay = "SECRET";
    prefs.size = 14;
    prefs.color = {1, 0, 0};
    prefs.align = 2;
    prefs.font = settings::RedactFont::Courier;
    prefs.repeat = true;
    // Kept in a named variable because mark below refers into it.
    const auto edit = redaction_mark_edit(prefs, 0, {{1, 2, 3, 2, 1, 0, 3, 0}}, "");
    const auto& mark = mark_of(edit);
    EXPECT_EQ(mark.font_size, 14);
    EXPECT_EQ(mark.text_colour, (engine::Colour{1, 0, 0}));
    EXPECT_EQ(mark.align, 2);
    // The mark stores its font as a number, so this pins the mapping from the preference's enum
    // value to 2.
    EXPECT_EQ(mark.font, 2) << "Courier";
    EXPECT_TRUE(mark.repeat);
}

TEST(RedactProperties, CodeSetsTogglesAndOpacity) {
    settings::RedactPrefs prefs;
    const auto& foia = settings::foia_codes();
    toggle_redaction_code(prefs.codes, foia.codes[3], true);
    // The last argument is the wanted state and not a request to flip, so repeating the call
    // changes nothing.
    toggle_redaction_code(prefs.codes, foia.codes[3], true);
    EXPECT_EQ(prefs.codes.size(), 1u) << "ticking twice keeps one copy";
    // The default preferences already use this set, so choosing it again must not clear the ticked
    // code. Moving to another set does, since its codes do not belong there.
    choose_code_set(prefs, settings::foia_codes());
    EXPECT_EQ(prefs.codes.size(), 1u) << "the current set keeps its codes";
    choose_code_set(prefs, settings::privacy_act_codes());
    EXPECT_TRUE(prefs.codes.empty());
    // The set is held by address, so this expects the accessor to return the same object on every
    // call.
    EXPECT_EQ(prefs.code_set, &settings::privacy_act_codes());
    // Percent is divided by 100 but does not drop to zero: 0 gives 0.1, while 55 gives 0.55.
    EXPECT_DOUBLE_EQ(opacity_from_percent(0), 0.1);
    EXPECT_DOUBLE_EQ(opacity_from_percent(55), 0.55);
}

TEST(RedactTexts, CountsReadInTheSingularAndPlural) {
    EXPECT_EQ(search_result_text(0), "No matches.");
    EXPECT_EQ(search_result_text(4), "4 matches marked for redaction.");
    // The full stop belongs to the searched fragment: without it, "1 redaction mark" would also
    // match a wrong plural.
    EXPECT_NE(apply_redactions_text(1).find("apply 1 redaction mark."), std::string::npos);
    EXPECT_NE(apply_redactions_text(3).find("apply 3 redaction marks."), std::string::npos);
    EXPECT_EQ(applied_redactions_status(1),
              "Applied 1 redaction mark. Save to remove the content from the file.");
    EXPECT_EQ(word_list_count_text(2), "2 words or phrases");
}

}  // namespace
}  // namespace folionix::ui::dialogs
