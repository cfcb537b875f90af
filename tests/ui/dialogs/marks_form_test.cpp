// The page marks form: which pages a range names, when OK is enabled, the edit each kind makes
// (tokens included), the commands that open it and the preview's arithmetic.
#include <gtest/gtest.h>

#include <cmath>

#include "i18n/language.hpp"
#include "ui/dialogs/marks_form.hpp"

namespace folionix::ui::marks {
namespace {

using engine::EditOp;
using pages::PageRange;
using pages::range_pages;

MarksDialogState header_with(std::string text, std::size_t slot = 1) {
    MarksDialogState s;
    s.header_footer.texts[slot] = std::move(text);
    return s;
}

SourceFile file_named(std::string name, std::string bytes) {
    return {std::move(name), std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end())};
}

TEST(MarksRange, PagesOfRangesAndSubsets) {
    struct Case {
        PageRange range;
        std::uint64_t pages;
        std::vector<std::uint64_t> expected;
    };
    const std::vector<Case> cases = {
        {{}, 3, {0, 1, 2}},
        {{2, UINT64_MAX, PageRange::Subset::All, false}, 4, {1, 2, 3}},
        {{1, 4, PageRange::Subset::Even, false}, 5, {1, 3}},
        {{1, 5, PageRange::Subset::Odd, false}, 5, {0, 2, 4}},
        // A span cut at the end keeps the subset's page numbers, counted from page 1.
        {{3, 10, PageRange::Subset::Even, false}, 6, {3, 5}},
        {{3, 10, PageRange::Subset::Odd, false}, 6, {2, 4}},
        {{0, 2, PageRange::Subset::All, false}, 5, {0, 1}},
        // Even pages of a one-page document: nothing.
        {{1, UINT64_MAX, PageRange::Subset::Even, true}, 1, {}},
        // A range past the end, and a reversed range, name no page.
        {{7, 9, PageRange::Subset::All, false}, 5, {}},
        {{4, 2, PageRange::Subset::All, false}, 5, {}},
        {{}, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(range_pages(c.range, c.pages), c.expected) << c.range.first << "-" << c.range.last;
}

TEST(MarksValidity, ContentTextsAndRange) {
    const auto hf = MarksKind::HeaderFooter;
    const auto wm = MarksKind::Watermark;
    const auto bg = MarksKind::Background;
    MarksDialogState blank = header_with(" \t\n ");
    EXPECT_FALSE(marks_valid(blank, hf, 3)) << "blank slots";
    EXPECT_TRUE(marks_valid(header_with("<<1>>", 5), hf, 3));
    // A character the standard fonts can't hold (CJK) blocks OK and is named.
    const MarksDialogState cjk = header_with("Draft 中");
    EXPECT_FALSE(marks_valid(cjk, hf, 3));
    EXPECT_EQ(undrawable_char(cjk, hf), U'中');
    EXPECT_EQ(undrawable_message(U'中'),
              "The PDF text fonts can't draw “中” (U+4E2D). Choose supported text.");
    // Line breaks and tabs are fine; a carriage return is one only just before a line feed,
    // anywhere else it would be drawn as "?".
    EXPECT_TRUE(marks_valid(header_with("a\tb\nc\r\nd"), hf, 1));
    EXPECT_EQ(undrawable_char(header_with("page\rtwo"), hf), U'\r');

    MarksDialogState w;
    EXPECT_FALSE(marks_valid(w, wm, 1)) << "empty text";
    w.watermark_text = "中";
    EXPECT_FALSE(marks_valid(w, wm, 1));
    w.watermark_text = "draft\ronly";
    EXPECT_EQ(undrawable_char(w, wm), U'\r');
    w.watermark_text = "draft\r\nonly";
    EXPECT_EQ(undrawable_char(w, wm), std::nullopt);
    w.watermark_text = "中";
    w.from_file = true;
    EXPECT_FALSE(marks_valid(w, wm, 1)) << "File without a file";
    w.source_file = file_named("logo.png", "\x89PNG");
    EXPECT_TRUE(marks_valid(w, wm, 1)) << "a file watermark is never checked for characters";
    w.from_file = false;
    w.watermark_text = "  ";
    EXPECT_FALSE(marks_valid(w, wm, 1)) << "Text source with a file chosen but no text";

    MarksDialogState b;
    EXPECT_TRUE(marks_valid(b, bg, 1));
    b.from_file = true;
    EXPECT_FALSE(marks_valid(b, bg, 1));
    b.page_range = {1, UINT64_MAX, PageRange::Subset::Even, true};
    b.from_file = false;
    EXPECT_FALSE(marks_valid(b, bg, 1)) << "no page in range";
}

TEST(MarksEdit, HeaderFooterCarriesEveryField) {
    MarksDialogState s = header_with("Page <<1 of n>>", 4);
    s.header_footer.texts[0] = "<<m/d/yyyy>>";
    s.header_footer.font_size = 11;
    s.header_footer.color = {0.2, 0.3, 0.4};
    s.header_footer.margins = {10, 20, 30, 40};
    s.header_footer.start_number = 7;
    s.header_footer.underline = true;
    s.page_range = {2, 3, PageRange::Subset::All, false};
    s.is_update = true;
    const EditOp op = marks_edit(s, MarksKind::HeaderFooter, 5);
    const auto* hf = std::get_if<EditOp::SetHeaderFooter>(&op.data);
    ASSERT_NE(hf, nullptr);
    EXPECT_EQ(hf->pages, (engine::PageList{1, 2}));
    EXPECT_EQ(hf->settings.texts[4], "Page <<1 of n>>");
    EXPECT_EQ(hf->settings.texts[0], "<<m/d/yyyy>>");
    EXPECT_EQ(hf->settings.font_size, 11);
    EXPECT_EQ(hf->settings.colour, (engine::Colour{0.2, 0.3, 0.4}));
    EXPECT_EQ(hf->settings.margin_top, 10);
    EXPECT_EQ(hf->settings.margin_bottom, 20);
    EXPECT_EQ(hf->settings.margin_left, 30);
    EXPECT_EQ(hf->settings.margin_right, 40);
    EXPECT_EQ(hf->settings.start_number, 7u);
    EXPECT_TRUE(hf->settings.underline);
    EXPECT_TRUE(hf->update);
}

TEST(MarksEdit, WatermarkAndBackgroundSources) {
    MarksDialogState s;
    s.watermark_text = "DRAFT";
    s.font_size = 120;
    s.rotation = -45;
    s.offset = {5, -6};
    s.behind_page = true;
    s.opacity = 0.25;
    // Fit to page sends size 0 whatever the field holds.
    auto op = marks_edit(s, MarksKind::Watermark, 2);
    auto* wm = std::get_if<EditOp::SetWatermark>(&op.data);
    ASSERT_NE(wm, nullptr);
    EXPECT_EQ(wm->font_size, 0);
    EXPECT_EQ(wm->text, "DRAFT");
    EXPECT_EQ(wm->rotation, -45);
    EXPECT_EQ(wm->offset_x, 5);
    EXPECT_EQ(wm->offset_y, -6);
    EXPECT_TRUE(wm->behind);
    EXPECT_EQ(wm->opacity, 0.25);
    EXPECT_FALSE(wm->picture) << "a chosen file travels only with the File source";
    s.fit_to_page = false;
    s.source_file = file_named("scan.pdf", "%PDF-1.7");
    s.source_page = 3;
    op = marks_edit(s, MarksKind::Watermark, 2);
    wm = std::get_if<EditOp::SetWatermark>(&op.data);
    EXPECT_EQ(wm->font_size, 120);
    EXPECT_FALSE(wm->picture);

    s.from_file = true;
    s.background_color = {0.1, 0.2, 0.3};
    s.background_opacity = 0.4;
    s.background_file_scale = 0.6;
    op = marks_edit(s, MarksKind::Background, 2);
    const auto* bg = std::get_if<EditOp::SetBackground>(&op.data);
    ASSERT_NE(bg, nullptr);
    ASSERT_TRUE(bg->picture);
    EXPECT_EQ(bg->picture->name, "scan.pdf");
    EXPECT_EQ(bg->picture->page, 2u) << "the 1-based page becomes an index";
    EXPECT_EQ(bg->colour, (engine::Colour{0.1, 0.2, 0.3}));
    EXPECT_EQ(bg->opacity, 0.4);
    EXPECT_EQ(bg->scale, 0.6);
    EXPECT_EQ(bg->pages, (engine::PageList{0, 1}));
    s.source_page = 0;
    op = marks_edit(s, MarksKind::Background, 2);
    EXPECT_EQ(std::get<EditOp::SetBackground>(op.data).picture->page, 0u);
}

TEST(MarksCommands, UpdateBatesAndTokens) {
    MarksDialogState s;
    prepare_for_command(s, "edit.watermark.update");
    EXPECT_TRUE(s.is_update);
    EXPECT_EQ(title_text(MarksKind::Watermark, s.is_update), "Update Watermark");
    prepare_for_command(s, "edit.header_footer");
    EXPECT_FALSE(s.is_update);
    EXPECT_EQ(title_text(MarksKind::HeaderFooter, false), "Add Header and Footer");

    // No box focused yet: tokens go to the centre header, back to back.
    insert_token(s, date_tokens[0]);
    insert_token(s, page_number_tokens[0]);
    EXPECT_EQ(s.header_footer.texts[1], "<<m/d/yyyy>><<1>>");

    prepare_for_command(s, "edit.bates");
    EXPECT_EQ(s.header_footer.texts[5], "<<Bates Number#6#1##>>");
    EXPECT_EQ(s.focused_slot, 5);
    // A second run keeps the token wherever it stands and still selects the right footer.
    s.header_footer.texts[5] = "x";
    s.header_footer.texts[0] = "<<Bates Number#4#9##>>";
    s.focused_slot = 2;
    prepare_for_command(s, "edit.bates");
    EXPECT_EQ(s.header_footer.texts[5], "x");
    EXPECT_EQ(s.focused_slot, 5);
    insert_token(s, page_number_tokens[4]);
    EXPECT_EQ(s.header_footer.texts[5], "x<<Page 1 of n>>");
}

TEST(MarksPreview, PageScaleTextsAndNotes) {
    EXPECT_FLOAT_EQ(792 * preview_scale(612, 792), 190);  // portrait: 190 high
    EXPECT_FLOAT_EQ(842 * preview_scale(842, 595), 190);  // landscape: 190 wide
    EXPECT_FLOAT_EQ(preview_scale(0, 0), 190);             // sides under 1 count as 1
    EXPECT_EQ(preview_text("<<Page 1 of n>>"), "Page 1 of n");
    EXPECT_EQ(preview_text("<<1>>"), "1");

    MarksDialogState s;
    EXPECT_EQ(watermark_sample(s), "CONFIDENTIAL");
    const float short_text = watermark_preview_size(s, 147, 190, 0.24f);
    s.watermark_text = "A MUCH LONGER WATERMARK TEXT";
    const float long_text = watermark_preview_size(s, 147, 190, 0.24f);
    EXPECT_LT(long_text, short_text);
    EXPECT_GE(long_text, 6);
    s.watermark_text = "X";
    EXPECT_EQ(watermark_preview_size(s, 147, 190, 0.24f), 80) << "never above 80";
    s.fit_to_page = false;
    s.font_size = 10;
    EXPECT_EQ(watermark_preview_size(s, 147, 190, 0.24f), 5) << "never below 5 without fitting";

    EXPECT_EQ(preview_note_lines(0, 1, {}, false),
              (std::vector<std::string>{"Preview: page 1 of 1", "Applies to 1 page"}));
    const PageRange none{1, UINT64_MAX, PageRange::Subset::Even, true};
    EXPECT_EQ(preview_note_lines(9, 1, none, true),
              (std::vector<std::string>{"Preview: page 10 of 1", "Applies to 0 pages",
                                        "Replaces the existing one on those pages."}));
}

// "Applies to 1 page" and "Applies to {n} pages" are two texts, each translated as itself, even
// in a language whose plural forms split the counts otherwise.
const i18n::Language czech_notes{"cs", "Čeština",
                                 "\tApplies to 1 page\tPlatí pro 1 stránku\n"
                                 "\tApplies to {n} pages\tPočet stránek: {n}\n",
                                 i18n::plural_cs, false};

TEST(MarksPreview, PageCountNoteIsOneTextForOnePageAndAnotherForTheRest) {
    i18n::set_current_language(czech_notes);
    const PageRange all{};
    const auto notes = [&](std::uint64_t pages) {
        return preview_note_lines(0, pages, all, false)[1];
    };
    const std::string one = notes(1), two = notes(2), five = notes(5);
    const PageRange none{1, UINT64_MAX, PageRange::Subset::Even, true};
    const std::string zero = preview_note_lines(0, 1, none, false)[1];
    i18n::set_current_language(i18n::english());
    EXPECT_EQ(one, "Platí pro 1 stránku");
    EXPECT_EQ(two, "Počet stránek: 2");
    EXPECT_EQ(five, "Počet stránek: 5");
    EXPECT_EQ(zero, "Počet stránek: 0");
}

TEST(MarksPreview, TurningRisesToTheRight) {
    // 45 degrees counter-clockwise on a y-down screen: a point to the right of the centre moves
    // up (smaller y) and stays to the right.
    const ScreenXY turned = rotate_about({10, 0}, {0, 0}, 45);
    EXPECT_NEAR(turned.x, 7.0711, 1e-3);
    EXPECT_NEAR(turned.y, -7.0711, 1e-3);
    EXPECT_TRUE(is_pdf(std::vector<std::uint8_t>{'%', 'P', 'D', 'F', '-'}));
    EXPECT_FALSE(is_pdf(std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
}

}  // namespace
}  // namespace folionix::ui::marks
