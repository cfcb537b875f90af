/*
 * Takes a measurement scale through reading from a PDF /Measure dictionary, writing back,
 * validation, and derivation from a factor or from two calibration points. Most tests walk a table
 * whose rows pair an input with the expected value or the exact error message, so rewording a
 * message breaks its row. ASSERT checks inside the loops guard the access to a result or its
 * error, and end the whole test at the first row that fails them.
 */
#include <gtest/gtest.h>

#include "annot/measure/scale.hpp"
#include "annot/measure/scale_reading.hpp"
#include "annot_fixture.hpp"

namespace folionix::annot::measure {
namespace {

using testing::dict_of_text;
using testing::document_of;
using testing::object_of;

std::string error_text(const MeasureError& error) {
    return error.to_string();
}

// Each case is the one number format under X of a /Measure dictionary.
TEST(ReadNumberFormat, PrecisionUnitAndFactor) {
    struct Case {
        const char* x;
        std::variant<NumberFormat, std::string> expected;
    };
    // D is ten to the power of the decimals, so 100.0 gives 2 and 1000000 gives 6; without D, or
    // with 2.5, the result is 2. The integer 5 is no such power and 10000000 asks for 7 decimals,
    // so both are refused. F counts only as a name: /R gives 0 whatever D says, while the string
    // (T) is passed over and D 10 still gives 1. A unit that is a name reads as empty.
    const Case cases[] = {
        {"[<< /U (in) /C 2.5 /F /R /D 7 >>]", NumberFormat{"in", 2.5, 0}},
        {"[<< /U (in) /C 1 /D 100.0 >>]", NumberFormat{"in", 1, 2}},
        {"[<< /U (in) /C 1 /D 2.5 >>]", NumberFormat{"in", 1, 2}},
        {"[<< /U (in) /C 1 /D 1000000 /F /D >>]", NumberFormat{"in", 1, 6}},
        {"[<< /U (in) /C 1 >>]", NumberFormat{"in", 1, 2}},
        {"[<< /U (in) /C 1 /F (T) /D 10 >>]", NumberFormat{"in", 1, 1}},
        {"[<< /U /in /C 1 >>]", NumberFormat{"", 1, 2}},
        {"[<< /C 1 /D 5 >>]", "unsupported measurement precision"},
        {"[<< /C 1 /D 10000000 >>]", "unsupported measurement precision"},
        {"[<< /C 1 /F /T >>]", "fractional measurement formats are not supported yet"},
        {"[<< /C 1 /F /F >>]", "fractional measurement formats are not supported yet"},
        {"[]", "compound measurement units are not supported yet"},
        {"[<< /C 1 >> << /C 2 >>]", "compound measurement units are not supported yet"},
        {"<< /C 1 >>", "invalid measurement number format"},
        {"[5]", "invalid number format dictionary"},
        {"[<< /U (in) /C 9 0 R >>]", "missing conversion factor"},
        {"[<< /U (in) >>]", "missing conversion factor"},
        {"9 0 R", "compound measurement units are not supported yet"},
    };
    // Object 9 is an empty array, so X given as 9 0 R must end in the same message as [], which
    // shows that the reference is followed.
    const cos::Document document = document_of({{9, "[]"}}, "");
    for (const Case& c : cases) {
        const cos::Dictionary measure = dict_of_text(fmt::format("<< /X {} >>", c.x));
        const auto format = read_number_format(document, measure, "X");
        if (const auto* expected = std::get_if<NumberFormat>(&c.expected)) {
            ASSERT_TRUE(format) << c.x << ": " << error_text(format.error());
            EXPECT_EQ(*format, *expected) << c.x;
        } else {
            ASSERT_FALSE(format) << c.x;
            EXPECT_EQ(error_text(format.error()), std::get<std::string>(c.expected)) << c.x;
        }
    }
    const auto missing = read_number_format(document, cos::Dictionary(), "X");
    ASSERT_FALSE(missing);
    EXPECT_EQ(error_text(missing.error()), "measurement scale lacks a number format");
}

constexpr const char* kInch = "[<< /U (in) /C 0.5 /D 100 >>]";

TEST(ReadMeasureDict, ScalesAndRefusals) {
    const cos::Document document = document_of({}, "");
    struct Case {
        std::string measure;
        std::optional<std::string> error;
    };
    // The placeholder {0} puts the same text under X and D, because a scale whose two units differ
    // is refused. A has a unit of its own.
    const std::string xda = fmt::format("/X {0} /D {0} /A [<< /U (sq in) /C 1 >>]", kInch);
    // The first row has no Subtype and is still accepted. The last row shows that a dictionary
    // which parses must also pass the label rule, here broken by an empty area unit.
    const Case cases[] = {
        {fmt::format("<< {} >>", xda), std::nullopt},
        {fmt::format("<< /Subtype /GEO {} >>", xda),
         "only rectilinear measurement scales are supported"},
        {fmt::format("<< /Y [<< /U (ft) /C 2 >>] {} >>", xda),
         "Y scale requires CYX for lengths and areas"},
        {fmt::format("<< /X {} /D [<< /U (ft) /C 1 >>] /A {} >>", kInch, kInch),
         "different coordinate and distance units are not supported yet"},
        {fmt::format("<< /X {} /D {} >>", kInch, kInch), "measurement scale lacks a number format"},
        {"[1 2]", "invalid measure dictionary"},
        {fmt::format("<< /X {0} /D {0} /A [<< /U () /C 1 >>] >>", kInch),
         "unit labels must be 1 to 24 printable characters"},
    };
    for (const Case& c : cases) {
        const auto scale = read_measure_dict(document, object_of(c.measure));
        if (!c.error) {
            ASSERT_TRUE(scale) << c.measure << ": " << error_text(scale.error());
        } else {
            ASSERT_FALSE(scale) << c.measure;
            EXPECT_EQ(error_text(scale.error()), *c.error) << c.measure;
        }
    }

    const auto with_y = read_measure_dict(
        document, object_of(fmt::format("<< /Y [<< /U (ft) /C 2 /D 1 >>] /CYX 0.5 /X "
                                        "[<< /U (in) /C 3 /D 1000 >>] /D [<< /U (in) /C 1 /D 10 "
                                        ">>] /A {} /R (1:100) >>",
                                        kInch)));
    ASSERT_TRUE(with_y);
    // The Y factor is C of Y times CYX, 2 * 0.5 = 1. Precision 1 comes from the 10 under D, not
    // from the 1000 under X or the 100 under A. The differing unit of Y (ft) causes no refusal,
    // and kInch supplies the area unit and the factor 0.5.
    EXPECT_EQ(*with_y, (Scale{"in", "in", "1:100", 3, 1, 1, 0.5, 1}));
}

TEST(Scale, WrittenScaleReadsBackEqual) {
    const cos::Document document = document_of({}, "");
    const Scale scales[] = {
        {"in", "in^2", "1 pt = 0.013888888888888888 in", 1.0 / 72, 1.0 / 72, 1, 1, 2},
        {"mm", "mm^2", "", 25.4 / 72 * 100, 2, 3, 4, 0},
        {"m\xC3\xA8tre", "m\xC2\xB2", "1:50", 1e-12, 1e12, 1, 1, 6},
    };
    for (const Scale& scale : scales) {
        const auto dict = scale.to_measure_dict();
        ASSERT_TRUE(dict) << scale.unit;
        // Y and CYX are written together, and only if the axes differ: the reader refuses Y
        // without CYX, and with neither it takes the X factor for both axes.
        EXPECT_EQ(dict->contains_key("Y"), scale.y_factor != scale.x_factor);
        EXPECT_EQ(dict->contains_key("CYX"), scale.y_factor != scale.x_factor);
        const auto back = read_measure_dict(document, cos::Object(*dict));
        ASSERT_TRUE(back) << error_text(back.error());
        EXPECT_EQ(*back, scale);
    }
    // Precision 0 is written as F /R without D, and 3 as F /D with D = 10^3 = 1000. The arrays
    // stay in named objects because r and t refer to dictionaries inside them.
    const cos::Object rounded = number_format_array(0, "in", 1);
    const cos::Dictionary& r = *(*rounded.as_array())[0].as_dict();
    EXPECT_TRUE(r.get("F")->is_name("R"));
    EXPECT_FALSE(r.contains_key("D"));
    const cos::Object three = number_format_array(3, "in", 1);
    const cos::Dictionary& t = *(*three.as_array())[0].as_dict();
    EXPECT_TRUE(t.get("F")->is_name("D"));
    EXPECT_EQ(t.get("D")->as_integer(), 1000);
}

TEST(Scale, Validation) {
    // Rows start from a copy of this valid scale, so a refusal can only come from what the row
    // changed.
    const Scale good{"in", "in^2", "", 1, 1, 1, 1, 2};
    struct Case {
        const char* what;
        Scale scale;
        const char* error;  // null: valid
    };
    const auto with = [&](auto change) {
        Scale s = good;
        change(s);
        return s;
    };
    const char* kFactors = "scale factors must be finite and between 1e-12 and 1e12";
    const char* kLabels = "unit labels must be 1 to 24 printable characters";
    // Both factor limits are inclusive. NaN has its own row because it compares false with either
    // limit. Blanks may stand inside a label (1 + 22 + 1 = 24 characters pass), but a label of
    // blanks alone is refused. The ratio may be empty, as in good, and up to 256 characters long.
    const Case cases[] = {
        {"bounds", with([](Scale& s) {
             s.x_factor = 1e-12;
             s.area_factor = 1e12;
         }),
         nullptr},
        {"zero", with([](Scale& s) { s.y_factor = 0; }), kFactors},
        {"negative", with([](Scale& s) { s.distance_factor = -1; }), kFactors},
        {"nan", with([](Scale& s) { s.area_factor = std::nan(""); }), kFactors},
        {"infinite", with([](Scale& s) { s.x_factor = INFINITY; }), kFactors},
        {"precision 7", with([](Scale& s) { s.precision = 7; }),
         "precision must be between 0 and 6 decimal places"},
        {"25 characters", with([](Scale& s) { s.unit = std::string(25, 'u'); }), kLabels},
        {"24 with blanks", with([](Scale& s) { s.unit = "a" + std::string(22, ' ') + "b"; }),
         nullptr},
        {"empty", with([](Scale& s) { s.area_unit = ""; }), kLabels},
        {"blanks", with([](Scale& s) { s.unit = "   "; }), kLabels},
        {"line feed", with([](Scale& s) { s.unit = "i\nn"; }), kLabels},
        {"ratio 257", with([](Scale& s) { s.ratio = std::string(257, 'r'); }),
         "invalid scale ratio"},
        {"ratio 256", with([](Scale& s) { s.ratio = std::string(256, 'r'); }), nullptr},
    };
    for (const Case& c : cases) {
        const auto valid = c.scale.validate();
        if (!c.error) {
            EXPECT_TRUE(valid) << c.what;
        } else {
            ASSERT_FALSE(valid) << c.what;
            EXPECT_EQ(error_text(valid.error()), c.error) << c.what;
        }
    }
}

TEST(Scale, FromPointsAndCalibration) {
    const auto inch = scale_from_points(1.0 / 72, "in", 2);
    ASSERT_TRUE(inch);
    // The factor goes to both axes, the distance and area factors are 1, and the area unit is the
    // unit with ^2 added.
    EXPECT_EQ(*inch,
              (Scale{"in", "in^2", "1 pt = 0.013888888888888888 in", 1.0 / 72, 1.0 / 72, 1, 1, 2}));
    // The ratio text spells the factor out without an exponent, even at the lower limit of 1e-12.
    EXPECT_EQ(scale_from_points(72, "in", 2)->ratio, "1 pt = 72 in");
    EXPECT_EQ(scale_from_points(1e-12, "in", 2)->ratio, "1 pt = 0.000000000001 in");

    // 72 points that stand for 1 in give 1 / 72 in per point, on both axes although the line is
    // horizontal.
    const auto calibrated = calibrate({0, 0}, {72, 0}, 1, "in", 2);
    ASSERT_TRUE(calibrated);
    EXPECT_EQ(calibrated->x_factor, 1.0 / 72);
    EXPECT_EQ(calibrated->y_factor, 1.0 / 72);

    struct Refusal {
        geom::Point a, b;
        double distance;
        const char* error;
    };
    // The first row breaks two rules, and its message shows that the distance is tested before the
    // points. -0.0 counts as not positive.
    const Refusal refusals[] = {
        {{0, 0}, {0, 0}, 0, "calibration distance must be finite and positive"},
        {{0, 0}, {1, 0}, -0.0, "calibration distance must be finite and positive"},
        {{0, 0}, {1, 0}, std::nan(""), "calibration distance must be finite and positive"},
        {{0, 0}, {5e-7, 0}, 1, "calibration needs two distinct points"},
        {{1.0000001e9, 0},
         {0, 0},
         1,
         "measurement geometry must be finite, within 1e9 user units, and have at most 2048 "
         "vertices"},
    };
    for (const Refusal& r : refusals) {
        const auto scale = calibrate(r.a, r.b, r.distance, "in", 2);
        ASSERT_FALSE(scale) << r.error;
        EXPECT_EQ(error_text(scale.error()), r.error);
    }
    EXPECT_TRUE(calibrate({1e9, 0}, {0, 0}, 1, "in", 2));
    // The smallest positive double passes the distance test, but the factor 5e-324 / 1 lies far
    // below 1e-12, so the range check on scale factors refuses it.
    EXPECT_TRUE(calibrate({0, 0}, {1, 0}, 5e-324, "in", 2)
                    .error()
                    .to_string()
                    .starts_with("scale factors"));
}

}  // namespace
}  // namespace folionix::annot::measure
