/*
 * Checks the conversions between stored preferences and what their controls show: interface size,
 * default zoom, reading colours, language names and date patterns. The functions under test are
 * called with plain values and compared with exact results, so no window or settings file is
 * involved. An empty optional stands for "nothing chosen", and each group pins down what is shown
 * or used in that case. The size and zoom groups also fix the limits and the NaN results, while
 * the colour group feeds one call's result into the next to show what survives a change of choice.
 */
#include "ui/prefs/pref_choices.hpp"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace folionix::ui::prefs {
namespace {

using settings::ReadingParams;

TEST(InterfaceSize, AutomaticPercentageTrustsOnlySensibleInputs) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        std::optional<float> native;
        float factor;
        int percent;
    };
    // The result is native scale times factor as a percentage: 2 x 1.5 gives 300. A native scale
    // that is missing, zero, negative, NaN or infinite counts as 1. A factor counts only from 0.5
    // to 3 inclusive. The product is capped last: 500 x 3 would be 150000% and comes out as 1000.
    const Case cases[] = {
        {1.5f, 1, 150},          // a 1.5x display
        {std::nullopt, 1, 100},  // the toolkit gave no scale
        {0, 1, 100},
        {-2, 1, 100},
        {nan, 1, 100},
        {inf, 1, 100},
        {1, 1.25f, 125},
        {2, 1.5f, 300},
        {1, 0.5f, 50},
        {1, 3, 300},  // the factor's bounds are inside
        {1, 0.49f, 100},
        {1, 3.01f, 100},
        {1, nan, 100},
        {500, 3, 1000},  // clamped
    };
    for (const Case& c : cases) {
        EXPECT_EQ(automatic_percent(c.native, c.factor), c.percent)
            << c.native.value_or(-1) << " x " << c.factor;
    }
}

TEST(InterfaceSize, ClosedTextAndSelectionFollowTheRoundedExplicitSize) {
    // The second argument is the automatic percentage, which shows only when no explicit size is
    // set; with 1.0 the 150 has no effect.
    EXPECT_EQ(size_text(std::nullopt, 150), "Auto (150%)");
    EXPECT_EQ(size_text(1.0f, 150), "100%");
    // A size from the settings file that no entry offers selects none of them.
    EXPECT_EQ(size_text(1.234f, 150), "123%");
    for (const int percent : size_percents)
        EXPECT_FALSE(size_selected(1.234f, percent)) << percent;
    EXPECT_TRUE(size_selected(1.0f, 100));
    // Matching is done on the rounded percentage, not on the float, so a value slightly off 0.75
    // still selects the 75 entry.
    EXPECT_TRUE(size_selected(0.7500001f, 75));
    EXPECT_FALSE(size_selected(std::nullopt, 100));
    // Text is clamped to 0..1000%: 25.0 would be 2500%. NaN has no order to clamp by, so its
    // result of 0% is checked separately.
    EXPECT_EQ(size_text(25.0f, 100), "1000%");
    EXPECT_EQ(size_text(-1.0f, 100), "0%");
    EXPECT_EQ(size_text(std::numeric_limits<float>::quiet_NaN(), 100), "0%");
}

TEST(DefaultZoom, TheFieldAlwaysMeansAFixedZoomWithinItsRange) {
    struct Case {
        float percent;
        float factor;
    };
    // The field holds a percentage and the setting a factor, so 150 becomes 1.5. The factor stays
    // within 0.08 to 64: 5% is raised to 0.08 and 7000%, which is 70, is lowered to 64. NaN gives
    // 1, that is 100%.
    const Case cases[] = {{150, 1.5f}, {8, 0.08f}, {5, 0.08f}, {7000, 64}, {std::nanf(""), 1}};
    for (const Case& c : cases) {
        const settings::ZoomSetting zoom = zoom_from_field(c.percent);
        EXPECT_EQ(zoom.kind, settings::ZoomSetting::Kind::Fixed);
        EXPECT_FLOAT_EQ(zoom.factor, c.factor) << c.percent;
    }
}

constexpr ReadingParams black_on_white{{0, 0, 0}, {255, 255, 255}, false, true};
constexpr ReadingParams yellow_on_black{{255, 255, 0}, {0, 0, 0}, false, true};

TEST(ReadingColours, TheNameShownIsFoundFromTheValue) {
    struct Case {
        std::optional<ReadingParams> value;
        ReadingChoice choice;
    };
    // A preset is recognised only when both colours and both flags match; one channel off by 1 is
    // enough for Custom.
    const Case cases[] = {
        {std::nullopt, ReadingChoice::Off},
        {black_on_white, ReadingChoice::BlackOnWhite},
        {ReadingParams{{255, 255, 255}, {0, 0, 0}, false, true}, ReadingChoice::WhiteOnBlack},
        {yellow_on_black, ReadingChoice::YellowOnBlack},
        {ReadingParams{{0, 255, 0}, {0, 0, 0}, false, true}, ReadingChoice::GreenOnBlack},
        // A preset's colours with either flag changed are no longer the preset.
        {ReadingParams{{0, 0, 0}, {255, 255, 255}, true, true}, ReadingChoice::Custom},
        {ReadingParams{{0, 0, 0}, {255, 255, 255}, false, false}, ReadingChoice::Custom},
        {ReadingParams{{1, 0, 0}, {255, 255, 255}, false, true}, ReadingChoice::Custom},
    };
    for (const Case& c : cases) {
        // A failure prints the label of the expected choice, not of the one returned.
        EXPECT_EQ(reading_choice_of(c.value), c.choice) << reading_label(c.choice);
    }
}

TEST(ReadingColours, CustomStartsFromTheColoursInForce) {
    // Custom keeps the preset's colours, so the list still names the preset until one changes.
    const auto kept = reading_value_for(ReadingChoice::Custom, yellow_on_black);
    EXPECT_EQ(kept, yellow_on_black);
    EXPECT_EQ(reading_choice_of(kept), ReadingChoice::YellowOnBlack);
    // From off, black text on a white page with line art.
    const auto from_off = reading_value_for(ReadingChoice::Custom, std::nullopt);
    EXPECT_EQ(from_off, black_on_white);
    // Off forgets custom colours.
    const ReadingParams mine{{10, 20, 30}, {40, 50, 60}, true, false};
    // The result is passed on below as the current value. As it is empty, nothing of the earlier
    // colours is left for Custom to start from.
    const auto off = reading_value_for(ReadingChoice::Off, mine);
    EXPECT_EQ(off, std::nullopt);
    EXPECT_EQ(reading_value_for(ReadingChoice::Custom, off), black_on_white);
    // A preset replaces whatever was there.
    EXPECT_EQ(reading_value_for(ReadingChoice::YellowOnBlack, mine), yellow_on_black);
    EXPECT_EQ(render_colors(std::nullopt), std::nullopt);
    EXPECT_EQ(render_colors(mine),
              (render::ReadingColors{{10, 20, 30}, {40, 50, 60}, true, false}));
}

TEST(LanguageTexts, InterfaceTagsIgnoreCaseButDateTagsMustMatchExactly) {
    EXPECT_EQ(interface_language_text("de"), "Deutsch");
    EXPECT_EQ(interface_language_text("PT-BR"), "Português (Brasil)");
    EXPECT_EQ(interface_language_text("auto"), "Auto");
    // An unknown tag reads the same as "auto" instead of showing the raw tag.
    EXPECT_EQ(interface_language_text("xx"), "Auto");

    EXPECT_EQ(date_language_text(std::string("ru"), "English"), "Русский");
    // The uppercase tag misses the exact match and so falls back like an unset or unknown one,
    // naming the interface language passed in.
    EXPECT_EQ(date_language_text(std::string("RU"), "English"), "Same as interface (English)");
    EXPECT_EQ(date_language_text(std::nullopt, "Deutsch"), "Same as interface (Deutsch)");
    EXPECT_EQ(date_language_text(std::string("klingon"), "English"), "Same as interface (English)");
}

TEST(DatePatterns, TheFieldShowsTheTypedTextFirstThenTheSessionsThenTheDefault) {
    // Typed text is shown as it stands, even with three y's, and wins over the session's pattern.
    EXPECT_EQ(shown_pattern(std::string("dd.mm.yyy"), std::string("d/m/yyyy")), "dd.mm.yyy");
    EXPECT_EQ(shown_pattern(std::nullopt, std::string("d/m/yyyy")), "d/m/yyyy");
    EXPECT_EQ(shown_pattern(std::nullopt, std::nullopt), "m/d/yyyy");
    EXPECT_TRUE(is_offered_pattern("m/d/yyyy"));
    EXPECT_TRUE(is_offered_pattern("dddd, mmmm d, yyyy"));
    EXPECT_FALSE(is_offered_pattern("d.m.yy"));
}

TEST(DatePatterns, TheWarningNamesTheUnwritableCharactersOnlyWhenThereAreAny) {
    EXPECT_EQ(unwritable_date_warning(""), "");
    EXPECT_EQ(unwritable_date_warning("дек"),
              "дек can't be written into the PDF yet: Fill & Sign text is Western European only. "
              "Pick a numeric format such as dd.mm.yyyy.");
}

}  // namespace
}  // namespace folionix::ui::prefs
