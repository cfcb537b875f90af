#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace folionix::print {

// Print geometry is in PDF points. Page space is the page as displayed (rotation applied), origin
// at its lower-left corner, y upwards; sheet space has its origin at the sheet's lower-left corner.
struct Rect {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;

    bool operator==(const Rect&) const = default;
};

struct Segment {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;

    bool operator==(const Segment&) const = default;
};

// Page space to sheet space: x' = a·x + c·y + e, y' = b·x + d·y + f.
struct PlacementMatrix {
    double a = 1;
    double b = 0;
    double c = 0;
    double d = 1;
    double e = 0;
    double f = 0;

    bool operator==(const PlacementMatrix&) const = default;
};

// The pages as pictures: the resolution asked for (the rasteriser keeps it within 72..600) and
// whether they print in grey.
struct ImagePrintOptions {
    double dpi = 300;
    bool grayscale = false;

    bool operator==(const ImagePrintOptions&) const = default;
};

// The part of a page worth printing on a label, and whether its text runs upwards (the page
// then turns clockwise to be read).
struct PrintedArea {
    Rect rect;
    bool turn_clockwise = false;

    bool operator==(const PrintedArea&) const = default;
};

// Which annotations print with the page ("Comments & Forms").
enum class AnnotationChoice : std::uint8_t {
    Document,            // the page and its form-field widgets
    DocumentAndMarkups,  // and every comment except links and pop-ups
    DocumentAndStamps,   // the page, its widgets and its stamps
    FormFieldsOnly,      // the widgets alone
};

enum class Orientation : std::uint8_t { Auto, Portrait, Landscape };

enum class Fit : std::uint8_t { Fit, ActualSize, ShrinkOversized, Custom };

enum class PageOrder : std::uint8_t {
    Horizontal,
    HorizontalReversed,
    Vertical,
    VerticalReversed,
    CutAndStack,
};

enum class BookletSubset : std::uint8_t { BothSides, FrontOnly, BackOnly };

// One page per sheet, scaled by `fit`.
struct SizeMode {
    Fit fit = Fit::Fit;
    double scale_percent = 100;

    bool operator==(const SizeMode&) const = default;
};

// Several pages per sheet in a grid of cells.
struct MultipleMode {
    std::uint32_t short_count = 1;  // cells along the sheet's short side
    std::uint32_t long_count = 2;   // cells along its long side
    std::uint32_t per_sheet = 2;
    PageOrder order = PageOrder::Horizontal;
    bool page_border = false;
    bool auto_rotate = true;

    bool operator==(const MultipleMode&) const = default;
};

// Saddle-stitched: four pages per folded sheet, two on each side.
struct BookletMode {
    BookletSubset subset = BookletSubset::BothSides;
    bool right_binding = false;

    bool operator==(const BookletMode&) const = default;
};

// Each page enlarged and cut into tiles, one sheet per tile.
struct PosterMode {
    double tile_scale_percent = 100;
    double overlap = 0;  // points on the sheet shared by neighbouring tiles
    bool cut_marks = false;

    bool operator==(const PosterMode&) const = default;
};

// One label per sheet: the page's printed area, turned to fit the sheet.
struct LabelMode {
    bool upside_down = false;

    bool operator==(const LabelMode&) const = default;
};

using LayoutMode = std::variant<SizeMode, MultipleMode, BookletMode, PosterMode, LabelMode>;

struct PaperDimensions {
    double width = 612;
    double height = 792;

    bool operator==(const PaperDimensions&) const = default;
};

// One print request as the planner and the imposition read it.
struct Layout {
    std::vector<std::uint64_t> pages;                       // 0-based, in print order
    std::vector<std::optional<PrintedArea>> printed_areas{};  // by page index; may be short
    std::optional<ImagePrintOptions> as_image{};
    LayoutMode mode = SizeMode{};
    PaperDimensions paper{};  // either side first
    Orientation orientation = Orientation::Auto;
    AnnotationChoice annotations = AnnotationChoice::Document;
    bool grayscale = false;  // every sheet turned to grey

    bool operator==(const Layout&) const = default;
};

// A page drawn on a sheet: the part of it shown and where it goes.
struct Placement {
    Rect clip;  // page space
    PlacementMatrix matrix;
    std::uint64_t page = 0;

    bool operator==(const Placement&) const = default;
};

// One printed sheet side.
struct Sheet {
    std::vector<Placement> placements;  // in drawing order
    std::vector<Rect> frames;           // page borders to stroke
    std::vector<Segment> marks;         // cut lines to stroke
    double width = 0;
    double height = 0;

    bool operator==(const Sheet&) const = default;
};

}  // namespace folionix::print
