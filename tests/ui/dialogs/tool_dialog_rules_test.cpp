// The tool dialogs' rules: word-count keys and job results, export choices, optimiser presets
// and kind lists, checker options, text recognition pages, alternate-text edits
// and the PDF/A identification read from real files.
#include <gtest/gtest.h>

#include "cos/document.hpp"
#include "support/corpus.hpp"
#include "ui/dialogs/accessibility_check.hpp"
#include "ui/dialogs/accessibility_options.hpp"
#include "ui/dialogs/alt_text.hpp"
#include "ui/dialogs/export_options.hpp"
#include "ui/dialogs/optimize_form.hpp"
#include "ui/dialogs/pdfa_state.hpp"
#include "ui/dialogs/recognize_options.hpp"
#include "ui/dialogs/word_count.hpp"

namespace folionix::ui {
namespace {

// Reads the whole corpus file into a buffer, opens it with no password and moves the document out,
// so the caller owns it.
cos::Document open_corpus(const char* file) {
    auto doc = cos::Document::open(cos::make_buffer(testing::read_file_bytes(testing::kCorpus / file)),
                                   cos::PasswordCredentials{std::nullopt});
    EXPECT_TRUE(doc) << file;
    return std::move(*doc);
}

// --- Word count ---

TEST(WordCountKey, PageMattersOnlyWhenBothAskForOnePage) {
    WordCountRequest whole{false, 0, 7, 3};
    WordCountRequest moved = whole;
    moved.page = 5;
    EXPECT_EQ(whole, moved);  // moving between pages keeps a whole-document count
    // Once both requests ask for one page the page number counts, so 0 against 1 makes two
    // different keys.
    WordCountRequest page_one = whole;
    page_one.current_page_only = true;
    WordCountRequest page_two = page_one;
    page_two.page = 1;
    EXPECT_NE(page_one, page_two);
    EXPECT_NE(whole, page_one);
    // An edit that raises the revision from 3 to 4 is enough for a new key, so totals counted
    // before it are not taken for current ones.
    WordCountRequest edited = whole;
    edited.revision = 4;
    EXPECT_NE(whole, edited);
}

TEST(WordCountJobs, NewKeyCancelsAndDiscardsTheRunningCount) {
    WordCountState state;
    WordCountRequest first{false, 0, 1, 1};
    // The return value says whether the request is new to the state: true the first time, false
    // when the same one comes again.
    EXPECT_TRUE(settle_request(state, first));
    EXPECT_FALSE(settle_request(state, first));

    auto [sender, receiver] = jobs::make_channel<WordCountMessage>();
    WordCountJob job;
    job.request = first;
    job.receiver = std::make_shared<jobs::Receiver<WordCountMessage>>(std::move(receiver));
    // The state gets a copy. The cancel flag is held through a pointer, so the local job still
    // sees it when settle_request raises it on the state's copy.
    state.job = job;
    EXPECT_FALSE(poll_job(state));  // nothing yet, sender alive

    WordCountRequest second = first;
    second.current_page_only = true;
    EXPECT_TRUE(settle_request(state, second));
    EXPECT_TRUE(job.cancel->load());
    ASSERT_TRUE(state.job);  // left to end on its own

    // The cancelled worker still delivers its totals. poll_job returns true because the job has
    // ended and leaves the state, while the result stays empty.
    sender.send(WordCountTotals{{{0}, {1}}, 10, 50, 40});
    EXPECT_TRUE(poll_job(state));
    EXPECT_FALSE(state.job);
    EXPECT_FALSE(state.result);  // a cancelled job's totals never show
}

TEST(WordCountJobs, CurrentTotalsAreKeptAndASilentWorkerIsAnError) {
    WordCountState state;
    const WordCountRequest key{false, 0, 1, 1};
    settle_request(state, key);
    {
        auto [sender, receiver] = jobs::make_channel<WordCountMessage>();
        state.job = WordCountJob{key, std::make_shared<jobs::Receiver<WordCountMessage>>(
                                          std::move(receiver))};
        sender.send(WordCountTotals{{{0}}, 1234567, 1, 1});
        EXPECT_TRUE(poll_job(state));
        // The result has two layers: an optional that is empty until a job ends, and in it either
        // totals or an error. Both are checked before the words are read.
        ASSERT_TRUE(state.result && state.result->has_value());
        EXPECT_EQ((*state.result)->words, 1234567u);
    }
    state.result.reset();
    {
        // The receiver moves into the state's job, so leaving this block destroys the sender alone
        // and closes the channel without a message.
        auto [sender, receiver] = jobs::make_channel<WordCountMessage>();
        state.job = WordCountJob{key, std::make_shared<jobs::Receiver<WordCountMessage>>(
                                          std::move(receiver))};
    }  // the sender is gone without a word
    // A closed channel is told apart from an empty one: with a live sender and no message poll_job
    // gave false, here it gives true and leaves an error.
    EXPECT_TRUE(poll_job(state));
    ASSERT_TRUE(state.result);
    EXPECT_EQ(state.result->error(), kWordCountStopped);
}

// --- Export ---

TEST(ExportChoices, StemDropsOnlyLowerThenUpperEndings) {
    // Lower-case endings go first, repeatedly, then upper-case ones. "a.PDF.pdf" becomes "a.PDF"
    // and then "a", but "scan.pdf.PDF" stops at "scan.pdf", as the lower-case pass is over by
    // then. Mixed case is kept.
    const std::pair<const char*, const char*> cases[] = {
        {"a.pdf.pdf", "a"}, {"a.PDF.pdf", "a"}, {"a.Pdf", "a.Pdf"}, {"Report.Pdf", "Report.Pdf"},
        {"scan.pdf.PDF", "scan.pdf"}, {"plain", "plain"}};
    for (const auto& [name, stem] : cases) EXPECT_EQ(export_stem(name), stem) << name;
}

TEST(ExportChoices, JpegQualityStartsAt85WhenChosenFromAnotherFormat) {
    ExportOptions options;
    EXPECT_EQ(options.resolution, 150);
    EXPECT_EQ(options.format, engine::ImageFormat::Png);
    choose_format(options, engine::ImageFormat::Jpeg);
    options.jpeg_quality = 40;
    choose_format(options, engine::ImageFormat::Jpeg);
    EXPECT_EQ(options.jpeg_quality, 40);  // staying on JPEG keeps it
    // Going to TIFF and back counts as a fresh choice of JPEG, so the 40 set above gives way to
    // 85.
    choose_format(options, engine::ImageFormat::Tiff);
    choose_format(options, engine::ImageFormat::Jpeg);
    EXPECT_EQ(options.jpeg_quality, 85);
}

TEST(ExportChoices, EmptyRangeGivesNoRequest) {
    ExportOptions options;
    options.page_range.all_pages = false;
    // A range from 3 down to 2 holds no page, and an empty selection gives no request instead of
    // one with an empty page list.
    options.page_range.first = 3;
    options.page_range.last = 2;
    EXPECT_FALSE(export_request(ExportKind::Image, options, "a.pdf", 5));
    options.page_range = {};
    // Even goes by page numbers counted from one, so a single-page document, whose page is number
    // 1, has nothing to export.
    options.page_range.subset = pages::PageRange::Subset::Even;
    EXPECT_FALSE(export_request(ExportKind::Image, options, "a.pdf", 1));
    EXPECT_FALSE(export_request(ExportKind::Image, ExportOptions{}, "a.pdf", 0));
    const auto request = export_request(ExportKind::Text, ExportOptions{}, "Report.pdf", 3);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->pages, (std::vector<std::uint64_t>{0, 1, 2}));
    EXPECT_EQ(request->stem, "Report");
    // The index passed in is zero-based and the name counts from one: index 1 becomes page 2.
    EXPECT_EQ(page_image_name("Report", 1, engine::ImageFormat::Png), "Report_page_2.png");
    // Embedded images: page numbers as wide as the page count's, running numbers four digits.
    EXPECT_EQ(embedded_image_name("Report", 6, 120, 12, "jpg"), "Report_Page_007_Image_0012.jpg");
    EXPECT_EQ(embedded_image_name("Scan", 0, 1, 1, "png"), "Scan_Page_1_Image_0001.png");
    // A count of 1000 pages has four digits, so page 1 is written 0001. Four digits are a minimum
    // for the running number, and 10000 keeps all five.
    EXPECT_EQ(embedded_image_name("Big", 0, 1000, 10000, "png"), "Big_Page_0001_Image_10000.png");
}

// --- Optimiser ---

TEST(OptimizerPresets, FormNamesItsPreset) {
    optimize::OptimizerForm form;
    EXPECT_EQ(optimize::preset_of(form), optimize::Preset::Standard);
    // The preset is worked out from the form's values: a direct change of one quality turns
    // Standard into Custom with no other call.
    form.color_images.quality = 45;
    EXPECT_EQ(optimize::preset_of(form), optimize::Preset::Custom);
    form.remove_kinds = {optimize::HiddenInfoKind::Bookmarks};
    form.flags.discard_tags = true;
    optimize::apply_preset(form, optimize::Preset::Standard);
    EXPECT_EQ(form.color_images, optimize::kStandardImages);
    EXPECT_EQ(form.flags, optimize::Flags{});
    EXPECT_EQ(form.remove_kinds.size(), 1u);  // the kinds stay
    optimize::apply_preset(form, optimize::Preset::Mobile);
    EXPECT_EQ(optimize::preset_of(form), optimize::Preset::Mobile);
    // The threshold is one and a half times the target: 96 x 1.5 = 144.
    EXPECT_EQ(form.gray_images.target_ppi, 96);
    EXPECT_EQ(form.gray_images.threshold_ppi, 144);
    EXPECT_EQ(form.gray_images.quality, 80);
    form.gray_images.compression = optimize::ImageCompression::Zip;
    EXPECT_EQ(optimize::preset_of(form), optimize::Preset::Custom);
    // Puts the grey images back to the preset's values, so that the flag alone makes the form
    // Custom in the last check.
    form.gray_images = optimize::kMobileImages;
    form.flags.flate_encode = false;
    EXPECT_EQ(optimize::preset_of(form), optimize::Preset::Custom);
}

TEST(OptimizerPresets, QualityBoxShowsNearestEntryLowerOnTie) {
    // 70 still shows Medium and 71 shows High, so a quality midway between two entries goes to the
    // lower one. The extremes 0 and 100 also find an entry, which keeps the index usable for
    // kQualityEntries.
    const std::pair<int, const char*> cases[] = {
        {70, "Medium"}, {71, "High"}, {53, "Medium"}, {0, "Minimum"}, {100, "Maximum"}, {35, "Minimum"}};
    for (const auto& [quality, label] : cases)
        EXPECT_EQ(optimize::kQualityEntries[optimize::nearest_quality_entry(quality)].label, label)
            << quality;
}

TEST(OptimizerPresets, JpegChosenAgainStartsAtMediumQuality) {
    optimize::ImageSettings images;
    images.quality = 95;
    optimize::choose_compression(images, optimize::ImageCompression::Jpeg);
    EXPECT_EQ(images.quality, 95) << "already JPEG: nothing changes";
    optimize::choose_compression(images, optimize::ImageCompression::Zip);
    EXPECT_EQ(images.compression, optimize::ImageCompression::Zip);
    // Coming back from Zip is a new choice, so the earlier 95 is replaced by 60, the Medium
    // quality.
    optimize::choose_compression(images, optimize::ImageCompression::Jpeg);
    EXPECT_EQ(images.compression, optimize::ImageCompression::Jpeg);
    EXPECT_EQ(images.quality, 60);
}

TEST(OptimizerPresets, ThresholdRisesToTargetAndKindsKeepClickOrder) {
    optimize::ImageSettings images;
    // A threshold of 100 lies below the default target of 150 and is raised to it.
    images.threshold_ppi = 100;
    optimize::settle_resolutions(images);
    EXPECT_EQ(images.threshold_ppi, 150);
    images.target_ppi = 5000;
    optimize::settle_resolutions(images);
    EXPECT_EQ(images.target_ppi, optimize::kMaxPpi);

    optimize::OptimizerForm form;
    optimize::set_kind(form, optimize::HiddenInfoKind::Bookmarks, true);
    optimize::set_kind(form, optimize::HiddenInfoKind::Bookmarks, false);
    EXPECT_TRUE(form.remove_kinds.empty());
    // The list is compared in order: form fields were switched on first and stay ahead of the
    // comments.
    optimize::set_kind(form, optimize::HiddenInfoKind::FormFields, true);
    optimize::set_kind(form, optimize::HiddenInfoKind::Comments, true);
    EXPECT_EQ(form.remove_kinds, (std::vector{optimize::HiddenInfoKind::FormFields,
                                              optimize::HiddenInfoKind::Comments}));
}

// --- Checker options and recognition pages ---

TEST(CheckerOptions, CategoryButtonsTouchOnlyTheirCategory) {
    a11y_ui::CheckerOptions options;
    EXPECT_EQ(options.enabled_rules.size(), 32u);
    // Category 3 holds five rules, so switching it off leaves 32 - 5 = 27.
    a11y_ui::select_category(options, 3, false);
    EXPECT_EQ(options.enabled_rules.size(), 27u);
    a11y_ui::select_category(options, 3, true);
    EXPECT_EQ(options.enabled_rules, a11y_ui::all_rules());
    // Each category's rules are contiguous, in the table's order.
    for (std::size_t i = 1; i < a11y_ui::kRuleCount; ++i)
        EXPECT_GE(a11y_ui::RULES[i].category, a11y_ui::RULES[i - 1].category);
}

TEST(CheckerOptions, RangeIsClampedAndBecomesZeroBasedPages) {
    // Page numbers here count from one. With 9 to 3 the first page is pulled down to the last,
    // giving 3 to 3. A document of 0 pages still yields 1 to 1, so the bounds never fall below
    // one.
    const struct {
        std::uint64_t first, last, pages, want_first, want_last;
    } cases[] = {{4, 20, 10, 4, 10}, {0, 0, 5, 1, 1}, {9, 3, 10, 3, 3}, {2, 7, 0, 1, 1}};
    for (const auto& c : cases) {
        // clamp_range changes both arguments in place, so it works on copies of the constant case.
        std::uint64_t first = c.first, last = c.last;
        a11y_ui::clamp_range(first, last, c.pages);
        EXPECT_EQ(first, c.want_first);
        EXPECT_EQ(last, c.want_last);
    }
    a11y_ui::CheckerOptions options;
    options.all_pages = false;
    options.first_page = 3;
    options.last_page = 5;
    EXPECT_EQ(a11y_ui::check_options(options, 10).pages, (std::vector<std::uint64_t>{2, 3, 4}));

    ocr::OcrOptions ocr_options;
    ocr_options.scope = ocr::PageChoice::Range;
    ocr_options.first_page = 4;
    ocr_options.last_page = 20;
    // The range 4 to 20 is cut to 4 to 10 for a document of ten pages, which gives the zero-based
    // pages 3 to 9.
    const auto request = ocr::ocr_request(ocr_options, 0, 10);
    EXPECT_EQ(request.pages, (std::vector<std::uint64_t>{3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(request.skip_pages_with_text);
    // The current page, 6, is already zero-based and passes unchanged. The range fields still hold
    // 4 and 20 but play no part in this scope.
    ocr_options.scope = ocr::PageChoice::CurrentPage;
    EXPECT_EQ(ocr::ocr_request(ocr_options, 6, 10).pages, (std::vector<std::uint64_t>{6}));
    // The whole document is expressed as an empty page list, unlike an export request, which lists
    // its pages one by one.
    ocr_options.scope = ocr::PageChoice::AllPages;
    EXPECT_TRUE(ocr::ocr_request(ocr_options, 6, 10).pages.empty());
}

// --- Alternate text ---

TEST(AltTextEdit, OnlyRealChangesBecomeOneBatch) {
    // Each entry gives the page, the alternate text if there is one, the structure element and the
    // bounds. The texts and decorative marks edited below use the same index as these entries.
    alt::AltTextState state = alt::open_state(
        1, {{0, std::string("Black Image"), 11, std::nullopt}, {1, std::nullopt, 12, std::nullopt},
            {2, std::string("x"), 13, std::nullopt}});
    EXPECT_FALSE(alt::alt_text_edit(state));  // nothing changed: nothing to commit
    state.texts[0] = "  Black Image ";          // only surrounding spaces differ
    EXPECT_FALSE(alt::alt_text_edit(state));
    state.texts[1] = "A chart";
    state.texts[2] = "";  // cleared: removes the entry
    state.decorative[0] = true;
    const auto edit = alt::alt_text_edit(state);
    ASSERT_TRUE(edit);
    const auto& batch = std::get<engine::EditOp::Batch>(edit->data);
    EXPECT_EQ(batch.name, "Set alternate text");
    // Three operations for three figures, in figure order. Figure 0 has both changed spaces and
    // the decorative mark, yet adds just the mark and no text operation.
    ASSERT_EQ(batch.operations.size(), 3u);
    EXPECT_EQ(std::get<engine::EditOp::MarkFigureDecorative>(batch.operations[0].data).element, 11u);
    const auto& set = std::get<engine::EditOp::SetAltText>(batch.operations[1].data);
    EXPECT_EQ(set.alt, "A chart");
    EXPECT_EQ(set.element, 12u);
    EXPECT_EQ(std::get<engine::EditOp::SetAltText>(batch.operations[2].data).alt, "");
}

TEST(AltTextEdit, FiguresOfATaggedFile) {
    FOLIONIX_REQUIRE_CORPUS();
    // The document is a temporary that is gone after this statement, so the figures must hold
    // their own text and bounds.
    const auto found = alt::figures(open_corpus("tagged/tagged-alt-text.pdf"));
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].alt, "Black Image");
    EXPECT_EQ(found[0].page, 0u);
    ASSERT_TRUE(found[0].bounds) << "the preview is cut from where the figure is painted";
    EXPECT_NEAR(found[0].bounds->x0, 281, 0.5);
    EXPECT_NEAR(found[0].bounds->y1, 735.4, 0.5);
    EXPECT_TRUE(alt::figures(open_corpus("structure/minimal.pdf")).empty());
}

// The figure's cut from its page as shown: a 110 x 110 point figure in a 400 x 800 point box
// (offset by 50) fits 220 points high at zoom 2 however the page is turned.
TEST(AltTextPreview, FigureIsCutFromThePageAsShown) {
    struct Case {
        std::uint16_t rotation;
        geom::Rect bounds;
        float pixels_per_point;
        float zoom;
        render::Tile area;
    };
    // Unturned, the figure starts 60 - 50 = 10 points from the left and 850 - 760 = 90 from the
    // top, at zoom 2 pixel 20, 180. Turned by 90, the distance from the bottom, 650 - 50 = 600,
    // becomes the left offset of 1200, and the 10 from the left becomes the top offset of 20.
    const geom::Rect figure{60, 650, 170, 760};
    // On the display of 2 pixels a point the cut is 440 pixels high, and 440 / 110 gives zoom 4.
    // The oversized bounds are first clipped to 120 x 200 points, so the zoom is 220 / 200 = 1.1
    // and the width 132. The speck would need zoom 440 and gets 32, hence 0.5 x 32 = 16 pixels.
    const Case cases[] = {
        {0, figure, 1, 2, {20, 180, 220, 220}},
        {90, figure, 1, 2, {1200, 20, 220, 220}},
        {180, figure, 1, 2, {560, 1200, 220, 220}},
        {270, figure, 1, 2, {180, 560, 220, 220}},
        {0, figure, 2, 4, {40, 360, 440, 440}},          // a display of 2 pixels a point
        {0, {60, 650, 170, 760}, 0.5f, 2, {20, 180, 220, 220}},  // at least 1 pixel a point
        {0, {-500, 650, 170, 1000}, 1, 1.1f, {0, 0, 132, 220}},  // limited to the page
        {0, {60, 650, 60.5, 650.5}, 1, 32, {320, 6384, 16, 16}},  // a speck: zoom at most 32
    };
    for (const Case& c : cases) {
        engine::PageInfo page;
        page.x0 = 50, page.y0 = 50, page.x1 = 450, page.y1 = 850;
        page.rotation = c.rotation;
        // Width and height are those of the page as shown and swap at a quarter turn, while the
        // box from x0 to y1 stays unturned.
        page.width = c.rotation % 180 == 0 ? 400 : 800;
        page.height = c.rotation % 180 == 0 ? 800 : 400;
        const auto cut = alt::figure_cut(page, c.bounds, c.pixels_per_point);
        ASSERT_TRUE(cut) << c.rotation;
        EXPECT_FLOAT_EQ(cut->zoom, c.zoom) << c.rotation << " " << c.pixels_per_point;
        EXPECT_EQ(cut->area, c.area) << c.rotation << " " << c.pixels_per_point << " "
                                     << cut->area.x << "," << cut->area.y << " "
                                     << cut->area.width << "x" << cut->area.height;
    }
}

// --- PDF/A ---

TEST(PdfaIdentification, DeclaredLevelsAreShownInShort) {
    // Nothing declared gives an empty text. The level letter is shown in lower case, and the comma
    // appears when both standards are declared.
    EXPECT_EQ(pdfa::declared_text({}), "");
    EXPECT_EQ(pdfa::declared_text({{}, std::pair<std::uint8_t, std::string>(3, "A"), 1}), "PDF/A-3a, PDF/UA-1");
    EXPECT_EQ(pdfa::declared_text({{}, std::nullopt, 1}), "PDF/UA-1");
    FOLIONIX_REQUIRE_CORPUS();
    const cos::Document doc = open_corpus("tagged/pdfua-and-pdfa.pdf");
    EXPECT_EQ(pdfa::declared_text(preflight::declared_conformance(doc)), "PDF/A-3b, PDF/UA-1");
}

}  // namespace
}  // namespace folionix::ui
