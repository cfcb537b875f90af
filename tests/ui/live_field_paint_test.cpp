// What the canvas paints for a field whose value its page image does not show yet.
#include <gtest/gtest.h>

#include "ui/canvas/tools/live_field_paint.hpp"

namespace folionix::ui::canvas {
namespace {

using folionix::forms::Field;
using folionix::forms::FieldKind;
using folionix::forms::Widget;

TEST(LiveFieldPaint, CheckMarksDotsAndBullets) {
    Field check;
    check.kind = FieldKind::CheckBox;
    EXPECT_FALSE(shows_check_mark(check)) << "no value";
    check.value = {"Off"};
    EXPECT_FALSE(shows_check_mark(check));
    check.value = {"Yes"};
    EXPECT_TRUE(shows_check_mark(check));

    Field radio;
    radio.kind = FieldKind::Radio;
    Widget a;
    a.on_state = "a";
    Widget unnamed;
    EXPECT_FALSE(shows_radio_dot(radio, a));
    EXPECT_TRUE(shows_radio_dot(radio, unnamed)) << "both absent count as equal";
    radio.value = {"a"};
    EXPECT_TRUE(shows_radio_dot(radio, a));
    EXPECT_FALSE(shows_radio_dot(radio, unnamed));

    EXPECT_EQ(masked_value("abc"), "\u2022\u2022\u2022");
    EXPECT_EQ(masked_value("\u00e9\u4e2d"), "\u2022\u2022") << "characters, not bytes";
    EXPECT_EQ(masked_value(""), "");
}

Field list_of(std::size_t options, std::vector<std::string> value) {
    Field f;
    f.kind = FieldKind::List;
    for (std::size_t i = 0; i < options; ++i) f.options.push_back({std::to_string(i), ""});
    f.value = std::move(value);
    return f;
}

TEST(LiveFieldPaint, ListRowsKeepTheSelectionInView) {
    // Three rows of 13.8 under a 2-unit margin: 2 + 3 × 13.8 = 43.4 units high.
    Widget w;
    w.rect = {0, 0, 100, 44};
    const struct {
        std::size_t options;
        std::vector<std::string> value;
        std::uint64_t first;
    } cases[] = {
        {5, {}, 0},
        {5, {"4"}, 2},       // the last option selected: shown at the bottom row
        {5, {"0", "4"}, 0},  // a span wider than the rows: from its first row
        {5, {"1"}, 0},
        {2, {"1"}, 0},  // fewer options than rows
    };
    for (const auto& c : cases) {
        const LiveListRows rows = live_list_rows(list_of(c.options, c.value), w);
        EXPECT_EQ(rows.visible, 3u);
        EXPECT_EQ(rows.first, c.first) << c.options << " options, " << c.value.size() << " chosen";
        EXPECT_EQ(rows.selected.size(), c.options);
    }
    // A widget one unit high still counts one row; a turned widget counts across its width.
    Widget low;
    low.rect = {0, 0, 100, 1};
    EXPECT_EQ(live_list_rows(list_of(5, {"4"}), low).visible, 1u);
    EXPECT_EQ(live_list_rows(list_of(5, {"4"}), low).first, 4u);
    Widget turned = low;
    turned.rotation = 90;
    turned.rect = {0, 0, 44, 1};
    EXPECT_EQ(live_list_rows(list_of(5, {}), turned).visible, 3u);
    // The widget's own layout: first row 1, rows of 10 under no margin.
    Widget own = w;
    own.list_layout = folionix::forms::ListLayout{1, 0, 10, 9};
    const LiveListRows rows = live_list_rows(list_of(8, {"2"}), own);
    EXPECT_EQ(rows.visible, 4u);
    EXPECT_EQ(rows.first, 1u);
    EXPECT_TRUE(rows.selected[2]);
    EXPECT_FALSE(rows.selected[1]);
}

}  // namespace
}  // namespace folionix::ui::canvas
