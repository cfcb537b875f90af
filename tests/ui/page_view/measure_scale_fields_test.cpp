// The measurement panel's drawing-scale fields: filled from the page, stored as its scale.
#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "annot/measure/measurement.hpp"
#include "cos/lexer.hpp"
#include "cos/parser.hpp"
#include "engine/commands/measure_scale_record.hpp"
#include "ui/canvas/tools/measure_scale_fields.hpp"

namespace folionix::ui::canvas {
namespace {

cos::Object object_of(std::string_view text) {
    cos::parser::Lexer lexer(cos::as_bytes(text));
    auto object = cos::parser::parse_object(lexer, 0);
    EXPECT_TRUE(object) << text;
    return object ? std::move(*object) : cos::Object();
}

// One page (object 3) of 612 by 792 points under catalog 1 and tree 2.
cos::Document one_page(std::string_view page) {
    cos::Document document;
    document.replace_object(1, 0, object_of("<< /Pages 2 0 R >>"));
    document.replace_object(
        2, 0, object_of("<< /Type /Pages /Kids [3 0 R] /Count 1 /MediaBox [0 0 612 792] >>"));
    document.replace_object(3, 0, object_of(page));
    document.trailer.set("Root", object_of("1 0 R"));
    return document;
}

TEST(MeasureScaleFields, FilledFromThePageOncePerPage) {
    const cos::Document plain = one_page("<< /Type /Page /Parent 2 0 R >>");
    struct Case {
        double factor;
        const char* unit;
        double real;
    };
    for (const Case c : {Case{25.4 / 72, "mm", 25.4}, Case{1.0 / 72, "in", 1}}) {
        MeasureScaleFields fields;
        fields.page_distance = 10;
        fill_scale_fields(fields, plain, 0, c.factor, c.unit);
        EXPECT_EQ(fields.page_distance, 72) << c.unit;
        EXPECT_NEAR(fields.real_distance, c.real, 1e-9) << c.unit;
        EXPECT_EQ(fields.unit, c.unit);
        // The user's edits stay until another page is current.
        fields.real_distance = 5;
        fill_scale_fields(fields, plain, 0, c.factor, c.unit);
        EXPECT_EQ(fields.real_distance, 5) << c.unit;
    }
}

TEST(MeasureScaleFields, ApplyScaleCoversTheShownPageInUserSpace) {
    MeasureScaleFields fields;  // 72 points are 1 in
    const cos::Document plain = one_page("<< /Type /Page /Parent 2 0 R >>");
    auto edit = scale_edit(fields, plain, 0, 612, 792);
    ASSERT_TRUE(edit) << edit.error();
    EXPECT_EQ(edit->name, "Drawing scale");
    EXPECT_EQ(edit->area, (engine::Rect{0, 0, 612, 792}));
    const annot::measure::Scale scale = engine::scale_of_record(edit->scale);
    const std::array<geom::Point, 2> inch{geom::Point{0, 0}, geom::Point{72, 0}};
    const auto measured =
        annot::measure::compute(annot::measure::MeasureKind::Distance, inch, scale);
    ASSERT_TRUE(measured);
    EXPECT_NEAR(measured->value, 1, 1e-9);
    EXPECT_EQ(measured->unit, "in");

    // Turned a quarter, the shown page is 792 wide: its corners change places in user space.
    const cos::Document turned = one_page("<< /Type /Page /Parent 2 0 R /Rotate 90 >>");
    edit = scale_edit(fields, turned, 0, 792, 612);
    ASSERT_TRUE(edit) << edit.error();
    EXPECT_EQ(edit->area, (engine::Rect{0, 0, 612, 792}));

    // A viewport given from the shown page's top-left corner, y down.
    fields.entire_page = false;
    fields.viewport_rect = {10, 20, 100, 50};
    edit = scale_edit(fields, plain, 0, 612, 792);
    ASSERT_TRUE(edit) << edit.error();
    EXPECT_EQ(edit->area, (engine::Rect{10, 722, 110, 772}));

    fields.unit.clear();
    edit = scale_edit(fields, plain, 0, 612, 792);
    ASSERT_FALSE(edit);
    EXPECT_EQ(edit.error(), "unit labels must be 1 to 24 printable characters");
}

}  // namespace
}  // namespace folionix::ui::canvas
