#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "print/layout.hpp"

namespace folionix::ui::print_ui {

// The numbers are what the dialog stores and job preparation reads.
enum class TwoSided : std::uint8_t { Off, LongEdge, ShortEdge };
enum class PageChoice : std::uint8_t { All, CurrentPage, Pages, SelectedPages };
enum class PageSubset : std::uint8_t { All, Odd, Even };
enum class PrintMode : std::uint8_t { Size, Poster, Multiple, Booklet, Label };
enum class SizeScaling : std::uint8_t { Fit, ActualSize, ShrinkOversized, Custom };
enum class PageOrder : std::uint8_t {
    Horizontal,
    HorizontalReversed,
    Vertical,
    VerticalReversed,
    CutAndStack
};
enum class BookletSubset : std::uint8_t { BothSides, FrontOnly, BackOnly };
enum class Binding : std::uint8_t { Left, Right };
enum class Orientation : std::uint8_t { Auto, Portrait, Landscape };
enum class AnnotationsChoice : std::uint8_t {
    Document,
    DocumentAndMarkups,
    DocumentAndStamps,
    FormFieldsOnly
};
enum class LengthUnit : std::uint8_t { Inches, Millimetres, Centimetres, Points };

// The paper row's value for the 4 x 6 in label, which Label mode prints on.
inline constexpr std::uint8_t kLabelPaper = 19;

// The Print dialog's choices. They outlive the dialog, so most of them are there again at the
// next opening during the run; the list of printers is kept with the print jobs.
struct PrintDialogState {
    // The chosen printer; empty: none, the print-ready PDF is saved instead (a printer's name
    // is never empty).
    std::string printer;
    std::optional<std::string> preferences_error;
    std::string preferences_printer;  // the printer whose preferences gave that error
    // The printer's own options, as chosen for the printer named here; kept across openings and
    // sent only with a job for that same printer.
    std::optional<std::string> options_printer;
    std::map<std::string, std::string> printer_options;
    std::uint32_t copies = 1;
    bool collate = true;
    bool grayscale = false;
    TwoSided two_sided = TwoSided::Off;
    std::uint8_t paper = 0;  // a row of print::PAPER_SIZES
    PageChoice page_choice = PageChoice::All;
    std::string page_range;
    std::vector<std::uint64_t> selected_pages;
    std::uint64_t current_page = 0;
    PageSubset subset = PageSubset::All;
    bool reverse = false;
    PrintMode mode = PrintMode::Size;
    SizeScaling scaling = SizeScaling::Fit;
    double custom_scale = 100;  // percent
    double tile_scale = 200;    // percent
    double overlap = 18;        // points
    bool cut_marks = true;
    std::uint32_t pages_per_sheet = 2;
    PageOrder page_order = PageOrder::Horizontal;
    bool page_border = false;
    bool auto_rotate = true;
    BookletSubset booklet_subset = BookletSubset::BothSides;
    Binding binding = Binding::Left;
    bool label_upside_down = false;
    // Label mode: the printed area of each searched page, found for the page list beside it.
    std::vector<std::pair<std::uint64_t, print::PrintedArea>> label_areas;
    std::optional<std::vector<std::uint64_t>> label_pages;
    Orientation orientation = Orientation::Auto;
    AnnotationsChoice annotations = AnnotationsChoice::DocumentAndMarkups;
    bool print_as_image = false;
    double image_dpi = 300;
    LengthUnit unit = LengthUnit::Inches;
    std::uint64_t sheet = 0;  // the previewed sheet
};

// What an opening of the dialog takes from the document's tab: two or more selected pages choose
// Selected pages, otherwise a Selected pages left from before falls back to All.
void refresh_for_opening(PrintDialogState& state, std::vector<std::uint64_t> selected_pages,
                         std::uint64_t current_page, LengthUnit unit);

}  // namespace folionix::ui::print_ui
