/*
 * Checks how rectangles, rotation, user unit and display geometry are read from PDF objects
 * written as text. Each test walks a table of such texts, parses each one and passes the result on
 * with a document, because a value may be a reference that has to be looked up there. The table
 * text is printed on failure, so it names the failing case. The last test also checks the display
 * size, display matrix and crop box against each other.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "page_tree_fixture.hpp"
#include "pages/page_geometry.hpp"
#include "pages/rect_value.hpp"

namespace folionix::pages {
namespace {

using testing::document_of;
using testing::object_of;

// The text must parse to a dictionary, since the pointer from as_dict() is dereferenced unchecked.
cos::Dictionary dict_of(std::string_view text) {
    return *object_of(text).as_dict();
}

TEST(RectValue, ReadsFourFiniteNumbers) {
    // Objects 5 and 6 are the targets of the references below; 9 is left out on purpose.
    const cos::Document document = document_of({{5, "[0 0 100 50]"}, {6, "72"}});
    struct Case {
        std::string text;
        std::optional<geom::Rect> expected;
    };
    // Corners may come in either order. Elements that are not numbers don't count: [0 0 /Foo 612
    // 792] still has four numbers, while [0 0 1 2 3] has five and is refused.
    const Case cases[] = {
        {"[612 792 0 0]", geom::Rect{0, 0, 612, 792}},
        {"[0 0 612]", std::nullopt},
        {"[0 0 1 2 3]", std::nullopt},
        {"[0 0 /Foo 612 792]", geom::Rect{0, 0, 612, 792}},
        {"[0.5 -1 6 0 R 2]", geom::Rect{0.5, -1, 72, 2}},  // element by reference
        {"5 0 R", geom::Rect{0, 0, 100, 50}},              // array by reference
        {"[0 0 1e400 1]", std::nullopt},                   // infinity
        {"<< /A 1 >>", std::nullopt},
        {"9 0 R", std::nullopt},  // missing object
    };
    for (const auto& c : cases) {
        const cos::Object value = object_of(c.text);
        EXPECT_EQ(rect_value(document, &value), c.expected) << c.text;
    }
    // Dictionary lookups give a null pointer for an absent key, so null has to read as no
    // rectangle.
    EXPECT_FALSE(rect_value(document, nullptr));
}

TEST(PageGeometry, CropBoxIsTheMediaBoxCutToTheCropBox) {
    const cos::Document document = document_of({});
    struct Case {
        std::string page;
        geom::Rect expected;
    };
    // Without a usable /MediaBox the crop is cut to the default 0 0 612 792: [-10 500 300 900]
    // loses its left 10 and everything above 792. An overlap without area counts as none.
    const Case cases[] = {
        {"<< >>", kDefaultMediaBox},
        {"<< /MediaBox [0 0 612] >>", kDefaultMediaBox},
        {"<< /MediaBox [0 0 0 100] >>", geom::Rect{0, 0, 0, 100}},  // kept as read
        {"<< /CropBox [100 100 200 200] >>", geom::Rect{100, 100, 200, 200}},
        {"<< /CropBox [-10 500 300 900] >>", geom::Rect{0, 500, 300, 792}},
        {"<< /CropBox [700 0 800 100] >>", kDefaultMediaBox},  // no overlap
        {"<< /CropBox [612 0 800 100] >>", kDefaultMediaBox},  // an edge in common
        {"<< /MediaBox [0 0 10 10] /CropBox (x) >>", geom::Rect{0, 0, 10, 10}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(crop_box(dict_of(c.page), document), c.expected) << c.page;
    }
}

TEST(PageGeometry, RotationAndUserUnitAreNormalised) {
    const cos::Document document = document_of({{5, "-90"}, {6, "3"}});
    // Whole turns are taken off or added (450 - 360 = 90, -90 + 360 = 270), and what is no
    // multiple of 90 gives 0 instead of being rounded. The smallest 64-bit integer has no positive
    // counterpart, so negating it would overflow.
    const std::pair<std::string, std::uint32_t> rotations[] = {
        {"<< >>", 0},
        {"<< /Rotate -90 >>", 270},
        {"<< /Rotate 450 >>", 90},
        {"<< /Rotate 45 >>", 0},
        {"<< /Rotate 90.0 >>", 90},
        {"<< /Rotate 90.5 >>", 0},
        {"<< /Rotate 1e300 >>", 0},  // the largest 64-bit integer is no multiple of 90
        {"<< /Rotate -9223372036854775808 >>", 0},
        {"<< /Rotate 5 0 R >>", 270},
        {"<< /Rotate /R90 >>", 0},
    };
    for (const auto& [page, expected] : rotations) {
        EXPECT_EQ(page_rotation(dict_of(page), document), expected) << page;
    }
    // Values are held within 1 to 75000; a missing or non-numeric unit counts as 1.
    const std::pair<std::string, double> units[] = {
        {"<< >>", 1},
        {"<< /UserUnit 0.5 >>", 1},
        {"<< /UserUnit 100000 >>", 75000},
        {"<< /UserUnit 1e999 >>", 75000},
        {"<< /UserUnit 2.5 >>", 2.5},
        {"<< /UserUnit 6 0 R >>", 3},
        {"<< /UserUnit (2) >>", 1},
    };
    for (const auto& [page, expected] : units) {
        EXPECT_EQ(user_unit(dict_of(page), document), expected) << page;
    }
}

// The display matrix takes the displayed page's lower-left corner to the corner named for each
// rotation, and its upper-right corner (the display size) to the opposite corner of the box.
TEST(PageGeometry, DisplaySizeAndMatrixForEveryRotation) {
    const cos::Document document = document_of({});
    struct Case {
        std::string page;
        DisplaySize size;
        geom::Matrix matrix;
    };
    // In the last row the default box is turned to 792 by 612 and doubled to 1584 by 1224, so the
    // matrix scales by 0.5 to get back to page units.
    const Case cases[] = {
        {"<< /MediaBox [10 20 110 220] >>", {100, 200}, {1, 0, 0, 1, 10, 20}},
        {"<< /MediaBox [10 20 110 220] /Rotate 90 >>", {200, 100}, {0, 1, -1, 0, 110, 20}},
        {"<< /MediaBox [10 20 110 220] /Rotate 180 >>", {100, 200}, {-1, 0, 0, -1, 110, 220}},
        {"<< /MediaBox [10 20 110 220] /Rotate 270 >>", {200, 100}, {0, -1, 1, 0, 10, 220}},
        {"<< /UserUnit 2 /Rotate 90 >>", {1584, 1224}, {0, 0.5, -0.5, 0, 612, 0}},
    };
    for (const auto& c : cases) {
        const cos::Dictionary page = dict_of(c.page);
        const DisplaySize size = page_display_size(page, document);
        const geom::Matrix matrix = page_display_matrix(page, document);
        EXPECT_EQ(size, c.size) << c.page;
        EXPECT_EQ(matrix, c.matrix) << c.page;
        const geom::Rect box = crop_box(page, document);
        // For /Rotate 90 in the second row, (0, 0) goes to (110, 20) and (200, 100) to (10, 220),
        // which span the box 10 20 110 220 again.
        const geom::Rect mapped = matrix.transform_rect({0, 0, size.width, size.height});
        EXPECT_EQ(mapped, box) << c.page;
    }
}

}  // namespace
}  // namespace folionix::pages
