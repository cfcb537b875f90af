// What the Print dialog's choices make: the page list, the layout and how the job is sent, the
// printed areas of Label mode, and what an opening of the dialog keeps.
#include "ui/print/driver_groups.hpp"
#include "ui/print/label_areas.hpp"
#include "ui/print/prepare_print_job.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numeric>

namespace folionix::ui::print_ui {
namespace {

using Pages = std::vector<std::uint64_t>;

// The dialog's choices with the printer "Plain" chosen.
std::expected<print::Layout, std::string> prepared(PrintDialogState state,
                                                   std::uint64_t page_count = 12,
                                                   std::vector<std::string> labels = {}) {
    state.printer = "Plain";
    return prepare_print_job(state, page_count, labels);
}

PrinterRequest requested(PrintDialogState state) {
    state.printer = "Plain";
    return printer_request(state, "report.pdf");
}

TEST(PrintPreparation, ThePageChoiceBecomesThePageList) {
    const struct {
        PageChoice choice;
        std::string range;
        PageSubset subset;
        bool reverse;
        std::expected<Pages, std::string> pages;
    } cases[] = {
        {PageChoice::All, "", PageSubset::All, false,
         Pages{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {PageChoice::CurrentPage, "", PageSubset::All, false, Pages{4}},
        {PageChoice::CurrentPage, "", PageSubset::Even, false,
         std::unexpected("there are no pages to print")},
        {PageChoice::Pages, "2-6", PageSubset::Odd, true, Pages{5, 3, 1}},
        {PageChoice::Pages, "2-5, 9", PageSubset::All, false, Pages{1, 2, 3, 4, 8}},
        {PageChoice::Pages, "20", PageSubset::All, false,
         std::unexpected("page 20 is out of range (1\u201312)")},
        {PageChoice::SelectedPages, "", PageSubset::All, false, Pages{2, 7}},
    };
    const struct {
        PageChoice choice;
        std::uint64_t current;
        Pages selected;
        const char* error;
    } gone[] = {
        // The document became shorter than what the dialog remembers.
        {PageChoice::CurrentPage, 12, {}, "page 13 is out of range (1\u201312)"},
        {PageChoice::SelectedPages, 0, {2, 40, 50}, "page 41 is out of range (1\u201312)"},
    };
    for (const auto& g : gone) {
        PrintDialogState state;
        state.page_choice = g.choice;
        state.current_page = g.current;
        state.selected_pages = g.selected;
        const auto job = prepared(state);
        ASSERT_FALSE(job) << g.error;
        EXPECT_EQ(job.error(), g.error);
    }
    for (const auto& c : cases) {
        PrintDialogState state;
        state.page_choice = c.choice;
        state.page_range = c.range;
        state.subset = c.subset;
        state.reverse = c.reverse;
        state.current_page = 4;
        state.selected_pages = {2, 7};
        const auto job = prepared(state);
        if (c.pages) {
            ASSERT_TRUE(job) << c.range << ": " << job.error();
            EXPECT_EQ(job->pages, *c.pages) << c.range;
        } else {
            ASSERT_FALSE(job) << c.range;
            EXPECT_EQ(job.error(), c.pages.error());
        }
    }
    PrintDialogState labelled;
    labelled.page_choice = PageChoice::Pages;
    labelled.page_range = "ii-iii";
    const auto job = prepared(labelled, 4, {"i", "ii", "iii", "1"});
    ASSERT_TRUE(job);
    EXPECT_EQ(job->pages, (Pages{1, 2}));
}

TEST(PrintPreparation, ModesPaperAndSendingFollowTheChoices) {
    PrintDialogState state;
    state.mode = PrintMode::Multiple;
    for (const auto& [per_sheet, grid] :
         {std::pair{2u, std::pair{1u, 2u}}, {4u, {2u, 2u}}, {6u, {2u, 3u}}, {9u, {3u, 3u}},
          {16u, {4u, 4u}}, {3u, {2u, 2u}}, {12u, {4u, 3u}}, {1u, {1u, 1u}}}) {
        state.pages_per_sheet = per_sheet;
        const auto job = prepared(state);
        ASSERT_TRUE(job);
        const auto& mode = std::get<print::MultipleMode>(job->mode);
        EXPECT_EQ(std::pair(mode.short_count, mode.long_count), grid) << per_sheet;
        EXPECT_EQ(mode.per_sheet, per_sheet);
    }

    state.page_order = PageOrder::CutAndStack;
    state.two_sided = TwoSided::LongEdge;
    EXPECT_EQ(prepared(state).error(),
              "Cut and stack needs Two-sided: Off. Print single-sided sheets.");
    state.two_sided = TwoSided::Off;
    EXPECT_TRUE(prepared(state));

    state.mode = PrintMode::Size;
    state.scaling = SizeScaling::Custom;
    state.custom_scale = 5000;  // held to the field's range
    state.paper = 25;  // past the table: its last row
    EXPECT_EQ(prepared(state)->paper, (print::PaperDimensions{288, 432}));
    state.paper = 4;
    state.copies = 3;
    state.collate = false;
    state.grayscale = true;
    state.two_sided = TwoSided::ShortEdge;
    state.annotations = AnnotationsChoice::FormFieldsOnly;
    state.print_as_image = true;
    state.image_dpi = 150;
    const auto job = prepared(state);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->mode, (print::LayoutMode{print::SizeMode{print::Fit::Custom, 1000}}));
    EXPECT_EQ(job->paper, (print::PaperDimensions{595.28, 841.89}));
    EXPECT_EQ(job->annotations, print::AnnotationChoice::FormFieldsOnly);
    EXPECT_EQ(job->as_image, (print::ImagePrintOptions{150, true}));
    const PrinterRequest request = requested(state);
    EXPECT_EQ(request.printer, "Plain");
    EXPECT_EQ(request.title, "report.pdf");
    EXPECT_EQ(request.copies, 3u);
    EXPECT_FALSE(request.collate);
    EXPECT_TRUE(request.monochrome);
    EXPECT_EQ(request.duplex, tolvo_print::kDuplexShortEdge);

    // Grey sheets are drawn only into a saved PDF of vector pages: a printer is told instead,
    // and pictures of pages are grey already.
    EXPECT_FALSE(job->grayscale);
    state.print_as_image = false;
    EXPECT_FALSE(prepared(state)->grayscale);
    // No printer chosen: the job is saved as a PDF, and the request names no printer.
    state.printer.clear();
    const auto saved = prepare_print_job(state, 12, {});
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->grayscale);
    EXPECT_FALSE(printer_request(state, "report.pdf").printer);
    state.print_as_image = true;
    EXPECT_FALSE(prepare_print_job(state, 12, {})->grayscale);
}

TEST(PrintPreparation, ThePrintersOwnOptionsGoOnlyToItsJobsThenThePapersFormName) {
    using Options = std::vector<std::pair<std::string, std::string>>;
    PrintDialogState state;
    state.options_printer = "Plain";
    state.printer_options = {{"Resolution", "600dpi"}, {"InputSlot", "Tray2"}};
    state.paper = 4;
    EXPECT_EQ(requested(state).printer_options,
              (Options{{"InputSlot", "Tray2"}, {"Resolution", "600dpi"}, {"media", "A4"}}));
    state.options_printer = "Plains";  // another printer's choices
    state.paper = 19;
    EXPECT_EQ(requested(state).printer_options, (Options{{"media", "w288h432"}}));
    state.paper = 6;  // A6 has no form name
    EXPECT_TRUE(requested(state).printer_options.empty());
}

// The driver's settings are cut into runs where the group changes: a group that comes back is a
// run of its own, and settings without a group make a run with no name.
TEST(PrintPreparation, DriverSettingsMakeOneRunPerStretchOfAGroup) {
    const auto setting = [](std::string group, std::string name) {
        return tolvo_print::DriverSetting{std::move(group), std::move(name), name, {}, ""};
    };
    const std::vector<tolvo_print::DriverSetting> settings{
        setting("A", "a1"), setting("A", "a2"), setting("B", "b1"), setting("A", "a3"),
        setting("", "n1"),  setting("", "n2"),  setting("a", "a4")};
    EXPECT_EQ(driver_runs(settings), (std::vector<DriverRun>{
                                         {"A", 0, 2}, {"B", 2, 1}, {"A", 3, 1}, {"", 4, 2},
                                         {"a", 6, 1}}));
    EXPECT_TRUE(driver_runs({}).empty());

    // A setting shows the choice made for its printer, else the driver's default.
    tolvo_print::DriverSetting quality = setting("Q", "PrintQuality");
    quality.default_value = "Normal";
    PrintDialogState state;
    EXPECT_EQ(chosen_value(state, quality), "Normal");
    state.printer_options["PrintQuality"] = "Best";
    EXPECT_EQ(chosen_value(state, quality), "Best");
}

TEST(LabelAreas, InkedPartOfTheDrawnPage) {
    // A 10 × 20 drawing of a 100 × 200 point page: white, with the given pixels inked.
    const auto drawn = [](std::vector<std::pair<int, std::array<std::uint8_t, 4>>> inked) {
        std::vector<std::uint8_t> rgba(10 * 20 * 4, 255);
        for (const auto& [at, colour] : inked)
            std::copy(colour.begin(), colour.end(), rgba.begin() + at * 4);
        return inked_area(rgba, 10, 20, 100, 200);
    };
    const auto near = [](const std::optional<print::Rect>& got, print::Rect want) {
        return got && std::abs(got->x0 - want.x0) < 1e-9 && std::abs(got->y0 - want.y0) < 1e-9 &&
               std::abs(got->x1 - want.x1) < 1e-9 && std::abs(got->y1 - want.y1) < 1e-9;
    };
    EXPECT_FALSE(drawn({}));
    // Light marks and nearly transparent ones are not ink.
    EXPECT_FALSE(drawn({{5, {240, 240, 240, 255}}, {6, {0, 0, 0, 16}}}));
    // One dark pixel in the top-left corner.
    EXPECT_TRUE(near(drawn({{0, {0, 0, 0, 255}}}), {-1.5, 190 - 1.5, 10 + 1.5, 200 + 1.5}));
    // A grey pixel at (3, 4) and a red one at (6, 9): the box around both.
    EXPECT_TRUE(near(drawn({{4 * 10 + 3, {239, 250, 250, 255}}, {9 * 10 + 6, {255, 0, 0, 17}}}),
                     {30 - 1.5, 100 - 1.5, 70 + 1.5, 160 + 1.5}));
    std::vector<std::uint8_t> short_drawing(10 * 19 * 4, 0);
    EXPECT_FALSE(inked_area(short_drawing, 10, 20, 100, 200));

    EXPECT_FLOAT_EQ(label_search_scale(612, 792), 1000.0f / 792);
    EXPECT_FLOAT_EQ(label_search_scale(100, 100), 4.0f);
    EXPECT_FLOAT_EQ(label_search_scale(20000, 100), 0.1f);
}

TEST(LabelAreas, SearchedPagesAreSortedOnceEachAndAtMostFifty) {
    EXPECT_EQ(label_search_pages({3, 1, 3}), (Pages{1, 3}));
    Pages sixty(60);
    std::iota(sixty.rbegin(), sixty.rend(), 0);
    Pages first_fifty(50);
    std::iota(first_fifty.begin(), first_fifty.end(), 0);
    EXPECT_EQ(label_search_pages(sixty), first_fifty);
}

TEST(LabelAreas, EachPrintedAreaGoesToItsPageWithItsTurn) {
    PrintDialogState state;
    state.mode = PrintMode::Label;
    state.paper = kLabelPaper;
    state.label_areas = {{2, print::PrintedArea{{10, 20, 110, 70}, true}},
                         {40, print::PrintedArea{{0, 0, 5, 5}, false}}};  // past the end
    const auto job = prepared(state);
    ASSERT_TRUE(job);
    ASSERT_EQ(job->printed_areas.size(), 3u);
    EXPECT_FALSE(job->printed_areas[0]);
    EXPECT_EQ(job->printed_areas[2], (print::PrintedArea{{10, 20, 110, 70}, true}));
}

TEST(PrintPreparation, AnOpeningKeepsTheChoicesButTheSelectionAndSheet) {
    PrintDialogState state;
    state.copies = 4;
    state.mode = PrintMode::Booklet;
    state.sheet = 3;
    refresh_for_opening(state, {1, 2, 5}, 2, LengthUnit::Millimetres);
    EXPECT_EQ(state.page_choice, PageChoice::SelectedPages);
    EXPECT_EQ(state.selected_pages, (Pages{1, 2, 5}));
    EXPECT_EQ(state.unit, LengthUnit::Millimetres);
    EXPECT_EQ(state.sheet, 0u);
    EXPECT_EQ(state.copies, 4u);
    EXPECT_EQ(state.mode, PrintMode::Booklet);

    refresh_for_opening(state, {}, 0, LengthUnit::Inches);
    EXPECT_EQ(state.page_choice, PageChoice::All) << "no selection left to print";
    state.page_choice = PageChoice::Pages;
    refresh_for_opening(state, {}, 0, LengthUnit::Inches);
    EXPECT_EQ(state.page_choice, PageChoice::Pages);
}

// One selected page, as a click on a thumbnail leaves it, is chosen as any selection is,
// whatever was chosen before.
TEST(PrintPreparation, OneSelectedPageIsChosenOverTheEarlierChoice) {
    PrintDialogState state;
    for (const PageChoice before : {PageChoice::All, PageChoice::Pages, PageChoice::SelectedPages}) {
        state.page_choice = before;
        refresh_for_opening(state, {3}, 3, LengthUnit::Inches);
        EXPECT_EQ(state.page_choice, PageChoice::SelectedPages) << int(before);
        EXPECT_EQ(state.selected_pages, (Pages{3}));
    }
}

}  // namespace
}  // namespace folionix::ui::print_ui
