// The texts of the measurement panel's list.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "ui/panels/measurement_rows.hpp"

namespace folionix::ui::panels {
namespace {

TEST(MeasurementRows, CountPagesFromOneAndListEveryUnsupportedOne) {
    annot::measure::SavedMeasurement m;
    m.page_index = 4;
    m.result.text = "2.50 in";
    m.label = "Door";
    EXPECT_EQ(measurement_row(m), "Page 5: 2.50 in Door");
    m.page_index = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(measurement_row(m), "Page 18446744073709551615: 2.50 in Door") << "saturates";

    const std::vector<annot::measure::UnsupportedMeasurement> unsupported{
        {"no /Measure dictionary", 1, 0}, {"unknown kind", 0, 3}};
    EXPECT_EQ(unsupported_lines(unsupported), "Page 2: no /Measure dictionary\nPage 1: unknown kind");
    EXPECT_EQ(unsupported_lines({}), "");
}

}  // namespace
}  // namespace folionix::ui::panels
