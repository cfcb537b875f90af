// Number pages, Replace Pages, the shortcut list, Create PDF from images and Compare files: what
// each form turns into, checked on the edge cases their dialogs promise.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <variant>

#include "ui/dialogs/compare_files.hpp"
#include "ui/dialogs/create_images.hpp"
#include "ui/dialogs/number_pages.hpp"
#include "ui/dialogs/replace_pages.hpp"
#include "ui/dialogs/shortcuts_dialog.hpp"

namespace folionix::ui::dialogs {
namespace {

// The page numbers count from 1, as the form shows them. Nothing is checked or corrected here, so
// tests can pass 0 or pages beyond the document.
NumberPagesForm labels(std::uint64_t first, std::uint64_t last, std::uint8_t style,
                       std::string prefix, std::int32_t start) {
    NumberPagesForm form;
    form.first_page = first;
    form.last_page = last;
    form.style = style;
    form.prefix = std::move(prefix);
    form.start = start;
    return form;
}

TEST(NumberPages, PreviewShowsFirstSecondAndLastLabel) {
    struct Case {
        NumberPagesForm form;
        std::string preview;
    };
    // The last label is start plus the number of pages less one: pages 3 to 10 are eight pages, so
    // a start of 1 ends at viii. A single page shows one label, while two pages still show three
    // parts, with the second repeated as the last. Letters are doubled after Z and do not count on
    // like spreadsheet columns: 26 is Z, 27 is AA and 52 is ZZ. Style 5 has no number, so only the
    // prefix remains, and without one the preview is empty.
    const Case cases[] = {
        {labels(3, 3, 0, "A-", 5), "A-5"},
        {labels(1, 10, 2, "", 1), "i, ii \u2026 x"},
        {labels(3, 10, 2, "A-", 1), "A-i, A-ii \u2026 A-viii"},
        {labels(1, 2, 0, "", 1), "1, 2 \u2026 2"},
        {labels(1, 3, 5, "Appendix", 1), "Appendix, Appendix \u2026 Appendix"},
        {labels(4, 4, 5, "", 7), ""},
        {labels(1, 1, 4, "", 27), "aa"},
        {labels(1, 1, 4, "", 52), "zz"},
        {labels(1, 2, 3, "", 26), "Z, AA \u2026 AA"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(number_pages_preview(c.form), c.preview) << c.preview;
    EXPECT_EQ(number_pages_line(labels(3, 3, 0, "A-", 5)),
              "Labels: A-5. Later pages keep their labels.");
}

TEST(NumberPages, ClampKeepsTheRunInsideTheDocument) {
    NumberPagesForm form = labels(0, 0, 9, "", 0);
    clamp_number_pages(form, 5);
    EXPECT_EQ(form.first_page, 1u) << "a stored 0 becomes 1";
    EXPECT_EQ(form.last_page, 1u);
    EXPECT_EQ(form.start, 1);
    EXPECT_EQ(form.style, 0) << "an unknown style shows as decimal";

    // The last page has to be settled first: 40 becomes 5, and only then is 8 lowered to 5.
    // Comparing 8 with the unsettled 40 would leave the first page beyond the document.
    form = labels(8, 40, 0, "", 200000);
    clamp_number_pages(form, 5);
    EXPECT_EQ(form.last_page, 5u) << "a last page beyond the document becomes the last page";
    EXPECT_EQ(form.first_page, 5u) << "a first page above the last is lowered to it";
    EXPECT_EQ(form.start, number_pages_max_start);

    form = labels(2, 3, 0, "", 1);
    clamp_number_pages(form, 0);
    EXPECT_EQ(form.last_page, 1u) << "an empty document counts as one page";
}

TEST(NumberPages, OpeningCoversTheSelectionElseTheCurrentPage) {
    NumberPagesForm form = labels(1, 1, 2, "X", 3);
    // The selection is zero-based and need not be sorted. Its smallest index 2 and largest index 6
    // give pages 3 to 7, and the run has no gaps, so pages 4 and 6 are covered though they are not
    // selected.
    prepare_number_pages(form, PageScope{10, {6, 2, 4}, 0});
    EXPECT_EQ(form.first_page, 3u);
    EXPECT_EQ(form.last_page, 7u);
    // With nothing selected, the current index 8 gives both ends: page 9.
    prepare_number_pages(form, PageScope{10, {}, 8});
    EXPECT_EQ(form.first_page, 9u);
    EXPECT_EQ(form.last_page, 9u);
    EXPECT_EQ(form.prefix, "X") << "prefix, style and start keep their last values";
    EXPECT_EQ(form.style, 2);
}

TEST(NumberPages, EditCarriesTheRunZeroBased) {
    const engine::EditOp op = number_pages_edit(labels(3, 10, 2, "A-", 4));
    // get_if returns null when the edit is of another kind, so the assertion below has to stop the
    // test before the pointer is used. Only the page numbers shift by one, 3 to 2 and 10 to 9;
    // start is a label number and stays 4.
    const auto* labels_op = std::get_if<engine::EditOp::SetPageLabels>(&op.data);
    ASSERT_NE(labels_op, nullptr);
    EXPECT_EQ(labels_op->prefix, "A-");
    EXPECT_EQ(labels_op->first_page, 2u);
    EXPECT_EQ(labels_op->last_page, 9u);
    EXPECT_EQ(labels_op->start, 4u);
    EXPECT_EQ(labels_op->style, 2);
}

// These bytes are only the beginning of a PDF header, not a document with pages, so a page count
// has to be given beside them, like the 10 in the next test.
engine::SharedBytes some_bytes() { return engine::share_bytes({'%', 'P', 'D', 'F'}); }

TEST(ReplacePages, TheSelectionIsReplacedUntilANumberIsTouched) {
    ReplaceRequest request =
        make_replace_request(7, 3, "new.pdf", some_bytes(), 10, PageScope{9, {1, 4, 6}, 0});
    // The range fields show the span around the selection, indices 1 to 6 as pages 2 to 7, even
    // while only the three selected pages are to be replaced. Setting use_range makes the whole
    // span count, which adds the pages in between and raises the count from 3 to 6.
    EXPECT_EQ(request.from, 2u);
    EXPECT_EQ(request.to, 7u);
    ReplaceCounts counts = settle_replace(request, 9);
    EXPECT_EQ(counts.count, 3u);
    EXPECT_EQ(replace_targets(request), (std::vector<std::uint64_t>{1, 4, 6}));
    request.use_range = true;
    counts = settle_replace(request, 9);
    EXPECT_EQ(counts.count, 6u);
    EXPECT_EQ(replace_targets(request), (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6}));
}

TEST(ReplacePages, StartIsHeldWhereTheFileStillHasEnoughPages) {
    struct Case {
        std::uint64_t source_pages;
        // first and last are pages of the open document, while start is a page of the replacement
        // file; all three count from 1.
        std::uint64_t first, last, start;
        std::uint64_t count, last_start, settled_start;
        bool enough;
    };
    // The last usable start is the file's page count less the pages needed, plus one: 10 - 3 + 1 =
    // 8. With 2 pages for 3 that subtraction would wrap on unsigned values, so this case is
    // settled apart, with a start of 1 and enough false. A start outside 1 to last_start is moved
    // to the nearer end, as 9 becomes 2 in the first row.
    const Case cases[] = {
        {4, 1, 3, 9, 3, 2, 2, true},    // four pages for three: starts 1 and 2 only
        {2, 1, 3, 5, 3, 1, 1, false},   // too few: start fixed at 1, OK disabled
        {10, 4, 6, 8, 3, 8, 8, true},   // pages 8 to 10 of the file
        {10, 4, 6, 0, 3, 8, 1, true},   // a stored 0 becomes 1
        {10, 0, 0, 1, 1, 10, 1, true},  // an end of 0 becomes 1
    };
    for (const Case& c : cases) {
        ReplaceRequest request;
        request.source_pages = c.source_pages;
        request.from = c.first;
        request.to = c.last;
        request.source_start = c.start;
        // Without this the count would come from the selection, which is not filled in here.
        request.use_range = true;
        const ReplaceCounts counts = settle_replace(request, 9);
        EXPECT_EQ(counts.count, c.count);
        EXPECT_EQ(counts.enough, c.enough);
        EXPECT_EQ(counts.last_start, c.last_start);
        EXPECT_EQ(request.source_start, c.settled_start);
    }
    ReplaceRequest request;
    request.source_pages = 3;
    request.from = 7;
    request.to = 40;
    request.use_range = true;
    // The end is settled before the start: 40 becomes 5, then 7 is lowered to 5, which leaves a
    // range of one page.
    settle_replace(request, 5);
    EXPECT_EQ(request.to, 5u) << "an end above the page count becomes the last page";
    EXPECT_EQ(request.from, 5u) << "a start above the end is lowered to it";
}

TEST(ReplacePages, EditPairsEachTargetWithTheNextReplacementPage) {
    ReplaceRequest request;
    request.source_name = "new.pdf";
    request.bytes = some_bytes();
    request.from = 3;
    request.to = 5;
    request.source_start = 2;
    request.use_range = true;
    const engine::EditOp op = replace_edit(request);
    const auto* replace = std::get_if<engine::EditOp::ReplacePages>(&op.data);
    ASSERT_NE(replace, nullptr);
    // The two lists match position by position and are zero-based. Pages 3 to 5 become 2, 3, 4,
    // and a start of 2 becomes 1, 2, 3, so index 2 of the document receives index 1 of the file.
    EXPECT_EQ(replace->pages, (std::vector<std::uint64_t>{2, 3, 4}));
    EXPECT_EQ(replace->source_pages, (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(replace->file_name, "new.pdf");
    EXPECT_EQ(replace->bytes, request.bytes);
}

TEST(ReplacePages, OnlyTheSameDocumentAtTheSameRevisionFits) {
    ReplaceRequest request;
    request.document = 4;
    request.revision = 12;
    EXPECT_TRUE(replace_still_fits(request, 4, 12));
    EXPECT_FALSE(replace_still_fits(request, 4, 13)) << "edited while the picker was open";
    EXPECT_FALSE(replace_still_fits(request, 5, 12)) << "another tab is current";
    EXPECT_FALSE(replace_still_fits(request, 4, std::nullopt)) << "closed";
    EXPECT_FALSE(replace_still_fits(request, std::nullopt, std::nullopt));
    // An empty revision is a state of its own: it matches only another empty one, and the document
    // must still be the same.
    request.revision.reset();
    EXPECT_TRUE(replace_still_fits(request, 4, std::nullopt))
        << "outside the session then and now: the edit is tried";
    EXPECT_FALSE(replace_still_fits(request, 4, 12)) << "opened while the picker was open";
    EXPECT_FALSE(replace_still_fits(request, 5, std::nullopt));
}

TEST(ShortcutList, RegistryRowsComeFirstThenThePageViewKeys) {
    const std::vector<ShortcutLine> lines = shortcut_dialog_lines();
    // Having more than 15 lines means that at least one row stands before the 15 fixed ones, and
    // that front() and end() - 15 below are valid.
    ASSERT_GT(lines.size(), 15u);
    EXPECT_EQ(lines.front(), (ShortcutLine{"Ctrl+O", "Open"})) << "the ellipsis is dropped";
    const auto has = [&](const ShortcutLine& wanted) {
        return std::ranges::find(lines, wanted) != lines.end();
    };
    EXPECT_TRUE(has({"Ctrl+H", "Read mode"})) << "Ctrl once for command and control together";
    EXPECT_TRUE(has({"Ctrl+Shift+S", "Save as"}));
    const std::vector<ShortcutLine> registry = command_shortcut_rows();
    EXPECT_EQ(registry.size(), 23u) << "the registry as shipped";
    EXPECT_TRUE(std::equal(registry.begin(), registry.end(), lines.begin()));
    EXPECT_EQ(registry.front(), (ShortcutLine{"Ctrl+O", "Open"}));
    EXPECT_NE(std::ranges::find(registry, ShortcutLine{"Ctrl+J", "JavaScript console"}),
              registry.end());
    const std::vector<ShortcutLine> fixed = page_view_shortcut_lines();
    // This has to stop the test on failure, since fixed[14] is read below and the end() - 15
    // comparison relies on the same count.
    ASSERT_EQ(fixed.size(), 15u);
    // Together with the comparisons of the beginning and the end, this sum leaves no place for
    // extra rows in between: 23 + 15 = 38.
    EXPECT_EQ(lines.size(), registry.size() + fixed.size());
    EXPECT_TRUE(std::equal(fixed.begin(), fixed.end(), lines.end() - 15));
    EXPECT_EQ(fixed[0], (ShortcutLine{"Ctrl+G / Ctrl+Shift+G", "Next / previous match"}));
    // The minus is the typographic U+2212; a keyboard hyphen would not compare equal.
    EXPECT_EQ(fixed[7], (ShortcutLine{"Ctrl++ / Ctrl+\u2212",
                                      "Zoom in / out (also pinch or Ctrl-scroll)"}));
    EXPECT_EQ(fixed[9].keys, "Home / End");
    EXPECT_EQ(fixed[10].keys, "\u2190 / \u2192, Ctrl+\u2190 / Ctrl+\u2192");
    EXPECT_EQ(fixed[14], (ShortcutLine{"Ctrl+A", "Select all pages (Organize)"}));
}

TEST(CreateImages, ResolutionAndNameFollowTheChoice) {
    CreateImagesOptions options;
    EXPECT_EQ(fixed_resolution(options), std::nullopt);
    options.mode = ImageResolution::Fixed72;
    EXPECT_EQ(fixed_resolution(options), 72.0);
    options.mode = ImageResolution::Custom;
    options.custom_dpi = 150;
    EXPECT_EQ(fixed_resolution(options), 150.0);
    options.custom_dpi = 5000;
    EXPECT_EQ(fixed_resolution(options), image_dpi_max);
    // NaN compares false with both limits, so a plain clamp would let it through. It falls back to
    // the default, while a number that is merely too large goes to the nearest limit.
    options.custom_dpi = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(fixed_resolution(options), image_dpi_default);

    // A single image lends its name, with the extension exchanged for .pdf; several images share a
    // fixed name.
    EXPECT_EQ(images_document_name({{"scan.jpeg", some_bytes()}}), "scan.pdf");
    EXPECT_EQ(images_document_name({{"a.png", some_bytes()}, {"b.png", some_bytes()}}),
              "Images.pdf");
}

TEST(CreateImages, EveryOpeningStartsFromTheDefaults) {
    CreateImagesState state;
    EXPECT_FALSE(take_images_for_pdf(state, {})) << "an empty list opens nothing";
    EXPECT_FALSE(state.files);
    // Choices left from an earlier opening: both the mode and the 600 must be gone once new images
    // are taken.
    state.options = {ImageResolution::Custom, 600};
    // An assertion, because state.files is dereferenced right after it.
    ASSERT_TRUE(take_images_for_pdf(state, {{"a.png", some_bytes()}, {"b.png", some_bytes()}}));
    EXPECT_EQ(state.files->size(), 2u);
    EXPECT_EQ(state.options.mode, ImageResolution::FromImage);
    EXPECT_EQ(state.options.custom_dpi, 300);
}

TEST(CompareFiles, TheActiveDocumentIsNeverItsOwnOldVersion) {
    // Tab 1 is left out as the active document and tab 3 because its flag is false; the others
    // keep their tab order.
    const std::vector<OpenTabDocument> tabs = {
        {1, "a.pdf", true}, {2, "b.pdf", true}, {3, "c.pdf", false}, {4, "d.pdf", true}};
    const std::vector<CompareCandidate> candidates = compare_candidates(tabs, 1);
    EXPECT_EQ(candidates, (std::vector<CompareCandidate>{{2, "b.pdf"}, {4, "d.pdf"}}));
    EXPECT_EQ(settle_compare_selection(std::nullopt, candidates), 2u) << "the first is preselected";
    EXPECT_EQ(settle_compare_selection(4, candidates), 4u) << "the last choice is kept";
    EXPECT_EQ(settle_compare_selection(3, candidates), 2u) << "a closed choice moves on";
    // The remembered 2 is no longer listed and the only tab is the active one, so there is no
    // first candidate to fall back on.
    EXPECT_EQ(settle_compare_selection(2, compare_candidates({{1, "a.pdf", true}}, 1)),
              std::nullopt);
}

}  // namespace
}  // namespace folionix::ui::dialogs
