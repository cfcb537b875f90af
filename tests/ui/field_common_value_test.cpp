/*
 * Checks how the properties of several selected form fields are merged into one value to show. An
 * answer holds the first field's value and a mixed mark that is set when a later field differs,
 * and there is no answer when no field is selected. The same rule is tried on background colours,
 * on a flag bit and on the button symbols read from a real document.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "forms/field_list.hpp"
#include "support/corpus.hpp"
#include "ui/field_props/common_value.hpp"

namespace folionix::ui::field_props {
namespace {

TEST(FieldCommonValue, BackgroundIsTheFirstFieldsWithMixedWhenAnyLaterDiffers) {
    using Colors = std::vector<std::optional<FieldColor>>;
    using Answer = std::optional<CommonValue<std::optional<FieldColor>>>;
    const FieldColor white{1, 1, 1};
    // Components are compared without tolerance, so 0.999 against 1 already makes the selection
    // mixed.
    const FieldColor almost{1, 1, 0.999};
    const FieldColor nan{std::numeric_limits<double>::quiet_NaN(), 1, 1};
    // Two levels of optional are at work: an empty answer means no fields, while an empty colour
    // inside an answer means that the first field has no background.
    const std::pair<Colors, Answer> cases[] = {
        {{}, std::nullopt},
        {{std::nullopt, white}, CommonValue<std::optional<FieldColor>>{std::nullopt, true}},
        {{white, white}, CommonValue<std::optional<FieldColor>>{white, false}},
        {{white, std::nullopt}, CommonValue<std::optional<FieldColor>>{white, true}},
        {{white, white, almost}, CommonValue<std::optional<FieldColor>>{white, true}},
        {{std::nullopt, std::nullopt}, CommonValue<std::optional<FieldColor>>{std::nullopt, false}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(common_background(cases[i].first), cases[i].second) << i;
    }
    // A component that is not a number differs even from itself.
    const Colors nans = {nan, nan};
    const auto answer = common_background(nans);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->mixed);
    // A single field has no later one to differ from it, so even a NaN component does not make it
    // mixed.
    EXPECT_FALSE(common_background(Colors{nan})->mixed);
}

TEST(FieldCommonValue, MultilineReadsOnlyItsFlagBit) {
    constexpr std::uint32_t kReadOnly = 1;
    // Multiline is the bit worth 4096. With 0 and then 4096 the answer is the first field's false,
    // marked as mixed.
    const std::pair<std::vector<std::uint32_t>, std::optional<CommonValue<bool>>> cases[] = {
        {{}, std::nullopt},
        {{4096}, CommonValue<bool>{true, false}},
        {{4096 | kReadOnly, 4096}, CommonValue<bool>{true, false}},
        {{0, 4096}, CommonValue<bool>{false, true}},
        {{8192, 2048}, CommonValue<bool>{false, false}},  // neighbouring bits are not Multiline
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(common_multiline(cases[i].first), cases[i].second) << i;
    }
}

TEST(FieldCommonValue, ButtonStyleCountsOtherFieldsAsCheck) {
    FOLIONIX_REQUIRE_CORPUS();
    auto document = cos::Document::open(
        cos::make_buffer(folionix::testing::read_file_bytes(folionix::testing::kCorpus / "forms" /
                                                            "button-set.pdf")),
        cos::PasswordCredentials{});
    ASSERT_TRUE(document);
    const folionix::forms::FieldList list = folionix::forms::fields(*document);
    const auto style = [&](std::vector<std::string> names, const cos::Document* doc) {
        return common_button_style(names, doc, list.fields);
    };
    EXPECT_FALSE(style({}, &*document));
    EXPECT_EQ(style({"checkbox1"}, &*document), (CommonValue<std::uint8_t>{0, false}));
    const auto radio = style({"r1"}, &*document);
    ASSERT_TRUE(radio);
    EXPECT_FALSE(radio->mixed);
    EXPECT_NE(radio->value, 0) << "radio buttons draw another symbol than a check";
    // A text field, a missing field and every field without the document count as a check.
    EXPECT_EQ(style({"r1", "text"}, &*document), (CommonValue<std::uint8_t>{radio->value, true}));
    EXPECT_EQ(style({"checkbox1", "text"}, &*document), (CommonValue<std::uint8_t>{0, false}));
    EXPECT_EQ(style({"text", "no such field"}, &*document), (CommonValue<std::uint8_t>{0, false}));
    // Without the document the radio button counts as a check too, so the pair that would
    // otherwise differ is not mixed.
    EXPECT_EQ(style({"checkbox1", "r1"}, nullptr), (CommonValue<std::uint8_t>{0, false}));
}

}  // namespace
}  // namespace folionix::ui::field_props
