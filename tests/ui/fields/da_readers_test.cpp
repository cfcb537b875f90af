// The font and size the properties dialog reads from a default appearance text.
#include <gtest/gtest.h>

#include <string_view>

#include "ui/field_props/da_readers.hpp"

namespace folionix::ui::field_props {
namespace {

struct DaCase {
    std::string_view da;
    std::string_view font;
    double size;
};

TEST(DaReaders, FontAndSizeComeFromTheLastTf) {
    const DaCase cases[] = {
        {"/Helv 12 Tf 0 g", "Helv", 12},
        {"/TiRo 0 Tf", "TiRo", 0},  // automatic size
        {"/ZaDi 0 Tf 0 g", "ZaDi", 0},
        {"/F2 12 Tf", "F2", 12},                    // a font the dialog calls custom
        {"/Helv 12 Tf /Cour 9.5 Tf", "Cour", 9.5},  // the last Tf wins
        {"0 g", "Helv", 0},                         // no Tf at all
        {"12 Tf", "", 12},                          // no operand before the size
        {"Tf", "", 0},
        {"//F1 -4 Tf", "F1", 0},    // every leading slash goes; negative sizes are refused
        {"/F1 1e999 Tf", "F1", 0},  // out of range
        {"/F1 inf Tf", "F1", 0},    // parsed, then refused as not finite
        {"/F1 nan Tf", "F1", 0},
        {"/F1 +5 Tf", "F1", 5},     // a PDF number may carry a plus sign
        {"/F1 12pt Tf", "F1", 0},   // not a number as a whole
        {"/Cour 12Tf", "Helv", 0},  // the operator glued to its operand is no Tf token
        {"/Cour\t10\nTf", "Cour", 10},
        {"/Cour\u00a011\u2003Tf", "Cour", 11},  // no-break and em spaces separate tokens
    };
    for (const DaCase& c : cases) {
        SCOPED_TRACE(c.da);
        EXPECT_EQ(da_font_name(c.da), c.font);
        EXPECT_EQ(da_font_size(c.da), c.size);
    }
}

}  // namespace
}  // namespace folionix::ui::field_props
