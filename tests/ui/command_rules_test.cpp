/*
 * Checks small conversion rules that sit between stored data and the interface: form fields, tag
 * properties, saved signatures, page sizes and the corner handles of a page. Each takes plain
 * values and returns a result, often an empty optional when there is nothing to do or to show. The
 * tests share no state, and the expected values pin down details such as rounding, property order
 * and treating empty text as no value.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "fonts/signature_outlines.hpp"
#include "ui/commands/field_tools.hpp"
#include "ui/commands/page_lookups.hpp"
#include "ui/commands/page_size_label.hpp"
#include "ui/commands/selected_field.hpp"
#include "ui/fill_sign/signature_graphic.hpp"

namespace folionix::ui {
namespace {

TEST(SelectedField, IsTheReferenceWidgetOfTheTabsOwnDocument) {
    std::vector<settings::DocumentTab> tabs(2);
    tabs[0].document_id = 7;
    tabs[1].document_id = 9;
    std::map<std::uint64_t, forms::FieldSelection> selections;
    // Selections are looked up by document id and not by tab position: tab 0 finds its field under
    // 7. The reference widget is returned, and the other selected widget is left out.
    selections[7] = forms::FieldSelection{forms::SelectedWidget{"Name", 2}, {{"Other", 0}}};
    selections[9] = forms::FieldSelection{};
    EXPECT_EQ(commands::selected_field(tabs, 0, selections), (forms::SelectedWidget{"Name", 2}));
    // A document with an empty selection, and one never selected in, have no field.
    EXPECT_FALSE(commands::selected_field(tabs, 1, selections));
    // Id 11 has no entry in the map, unlike 9, whose entry is there but empty.
    tabs[1].document_id = 11;
    EXPECT_FALSE(commands::selected_field(tabs, 1, selections));
}

TEST(FieldTools, CommandsAndNewFields) {
    EXPECT_EQ(forms::field_tool_kind("form.add.text"), 0);
    EXPECT_EQ(forms::field_tool_kind("form.add.radio"), 2);
    EXPECT_EQ(forms::field_tool_kind("form.add.signature"), 8);
    // The id has to match in full and in case: one letter too many, one too few or a bare prefix
    // gives kNoFieldTool, not the nearest kind.
    for (const char* id : {"form.add.radiox", "form.add.radi", "Form.add.radio", "", "form.add"})
        EXPECT_EQ(forms::field_tool_kind(id), forms::kNoFieldTool) << id;

    using Radio = engine::NewField::RadioButton;
    // A new button joins the clicked group under the first free number. Choice1 and Choice3 are
    // taken, so it becomes Choice2; counting the existing values instead could repeat a name
    // already in use.
    const forms::ClickedRadioGroup group{"Size", {"Choice1", "Choice3", "Off"}};
    const auto joined = forms::new_field_kind(2, group);
    ASSERT_TRUE(joined);
    EXPECT_EQ(std::get<Radio>(joined->kind).group, "Size");
    EXPECT_EQ(std::get<Radio>(joined->kind).export_value, "Choice2");
    // Without a clicked group the name is left empty and numbering starts at 1.
    const auto alone = forms::new_field_kind(2, std::nullopt);
    EXPECT_EQ(std::get<Radio>(alone->kind).group, "");
    EXPECT_EQ(std::get<Radio>(alone->kind).export_value, "Choice1");

    EXPECT_FALSE(std::get<engine::NewField::Text>(forms::new_field_kind(0, {})->kind).multiline);
    EXPECT_TRUE(
        std::holds_alternative<engine::NewField::Signature>(forms::new_field_kind(8, {})->kind));
    EXPECT_FALSE(forms::new_field_kind(forms::kNoFieldTool, {}));
}

TEST(TagPropertyChanges, OnlyRealChangesInPropertyOrder) {
    const tags::TagProperties current{{12, 0},      "Figure",  std::nullopt,
                                      std::nullopt, "A chart", std::nullopt};
    // The edited texts are plain strings, so an absent property shows up as empty text. The two
    // must compare equal, or opening and leaving the panel would record changes nobody made.
    const tags::EditedTagTexts unchanged{"Figure", "", "", "A chart", ""};
    EXPECT_FALSE(tags::property_changes(current, unchanged));

    auto cleared = unchanged;
    cleared.alternate_text = "";
    const auto one = tags::property_changes(current, cleared);
    ASSERT_TRUE(one);
    const auto& change = std::get<engine::EditOp::ChangeTagProperties>(one->data);
    EXPECT_EQ(change.property, 3);
    // Emptied text removes the property, so the change carries no value rather than an empty
    // string. A single change is returned by itself, not wrapped in a batch.
    EXPECT_EQ(change.text, std::nullopt);
    EXPECT_EQ(change.element, (engine::TagId{12, 0}));

    const tags::TagProperties no_alt{{12, 0}, "Figure", {}, {}, {}, {}};
    // The property is absent and the text is empty, so there is nothing to clear.
    EXPECT_FALSE(tags::property_changes(no_alt, cleared));

    auto two = unchanged;
    // Language is set before title here, but the batch follows the property numbers: title is 1
    // and comes first, language is 4.
    two.language = "de-DE";
    two.title = "Sales";
    const auto batch = tags::property_changes(current, two);
    ASSERT_TRUE(batch);
    const auto& b = std::get<engine::EditOp::Batch>(batch->data);
    EXPECT_EQ(b.name, "Change tag properties");
    ASSERT_EQ(b.operations.size(), 2u);
    const auto& first = std::get<engine::EditOp::ChangeTagProperties>(b.operations[0].data);
    const auto& second = std::get<engine::EditOp::ChangeTagProperties>(b.operations[1].data);
    EXPECT_EQ(first.property, 1);
    EXPECT_EQ(first.text, "Sales");
    EXPECT_EQ(second.property, 4);
    EXPECT_EQ(second.text, "de-DE");
}

TEST(SavedSignatureGraphic, EachKindOfSavedSignature) {
    // A float cannot hold 16777217, which is 2^24 + 1, so the literal already becomes 16777216 and
    // the test expects that value. The empty stroke in the middle must survive so that the strokes
    // after it keep their positions.
    const settings::Strokes strokes = {{{0.1f, 16777217.0f}, {2.5f, -3.0f}}, {}, {{7.0f, 8.0f}}};
    const auto drawn = fill_sign::saved_signature_graphic(settings::Drawn{strokes});
    ASSERT_TRUE(drawn);
    const auto& graphic = std::get<fill_sign::StrokesGraphic>(*drawn);
    ASSERT_EQ(graphic.strokes.size(), 3u);
    EXPECT_EQ(graphic.strokes[0][0][0], static_cast<double>(0.1f));  // widened, not 0.1
    EXPECT_EQ(graphic.strokes[0][0][1], 16777216.0);
    EXPECT_TRUE(graphic.strokes[1].empty());
    EXPECT_EQ(graphic.strokes[2][0][1], 8.0);
    EXPECT_TRUE(
        std::get<fill_sign::StrokesGraphic>(*fill_sign::saved_signature_graphic(settings::Drawn{}))
            .strokes.empty());

    // Blank and empty names give no graphic, and neither does one of 257 characters, so an
    // overlong name is refused rather than shortened.
    for (const std::string& text : {std::string("   "), std::string(), std::string(257, 'a')})
        EXPECT_FALSE(fill_sign::saved_signature_graphic(settings::Typed{text})) << text.size();

    // The typed name is drawn from its outlines in the signature typeface when the build has it.
    const auto laid_out = fonts::typed_signature_outlines("Jane Doe");
    const auto typed = fill_sign::saved_signature_graphic(settings::Typed{"Jane Doe"});
    // Without outlines there is nothing to draw, and the result has to be empty instead of a
    // graphic with no shapes. The test therefore passes with or without the typeface.
    if (laid_out.outlines.empty()) {
        EXPECT_FALSE(typed);
    } else {
        ASSERT_TRUE(typed);
        EXPECT_EQ(std::get<fill_sign::OutlinesGraphic>(*typed).outlines, laid_out.outlines);
    }

    settings::Picture picture;
    // One byte is not a valid PNG, which shows that the picture is passed along without being
    // decoded and that its size comes from the stored width and height.
    picture.png = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1});
    picture.width = 3;
    picture.height = 4;
    const auto image = fill_sign::saved_signature_graphic(settings::Image{picture});
    const auto& shown = std::get<fill_sign::ImageGraphic>(*image).picture;
    EXPECT_EQ(shown.png, picture.png);  // the same bytes, shared
    EXPECT_EQ(shown.width, 3u);
}

TEST(PageSizeLabel, UnitsAndRounding) {
    // There are 72 points to an inch: 612 / 72 = 8.50, and times 25.4 that is 215.9 mm. Inches and
    // centimetres get two decimals, millimetres and points one. An unknown unit such as 9 falls
    // back to points, and large sizes are written out without an exponent.
    const std::tuple<std::uint8_t, double, double, const char*> cases[] = {
        {0, 612, 792, "8.50 \u00D7 11.00 in"},     {1, 612, 792, "215.9 \u00D7 279.4 mm"},
        {2, 612, 792, "21.59 \u00D7 27.94 cm"},    {3, 612, 792, "612.0 \u00D7 792.0 pt"},
        {3, 0.04, 1e6, "0.0 \u00D7 1000000.0 pt"}, {9, 1, 2, "1.0 \u00D7 2.0 pt"},
    };
    for (const auto& [unit, w, h, text] : cases)
        EXPECT_EQ(format_page_size(unit, w, h), text) << int(unit);
}

TEST(CameraCorners, HandlesFollowTheDisplayedPage) {
    using Points = std::array<std::pair<float, float>, 4>;
    // The corners are in page space, where y grows upwards, in the order top left, top right,
    // bottom right, bottom left. The handles are in display space, where y grows downwards, so
    // without rotation (0, 792) becomes (0, 0).
    const std::array<std::pair<double, double>, 4> corners{{{0, 792}, {612, 792}, {612, 0}, {0, 0}}};
    struct Case {
        std::uint16_t rotation;
        float w, h;
        Points handles;
    };
    // The width and height are those of the page as displayed, so they are swapped at 90 and 270.
    // At 90 a corner (x, y) goes to (y, x), so (0, 792) lands at (792, 0). The order of the
    // corners is kept and does not start again at the new top left.
    const Case cases[] = {
        {0, 612, 792, {{{0, 0}, {612, 0}, {612, 792}, {0, 792}}}},
        {90, 792, 612, {{{792, 0}, {792, 612}, {0, 612}, {0, 0}}}},
        {180, 612, 792, {{{612, 792}, {0, 792}, {0, 0}, {612, 0}}}},
        {270, 792, 612, {{{0, 612}, {0, 0}, {792, 0}, {792, 612}}}},
    };
    for (const Case& c : cases) {
        engine::PageInfo info;
        info.x1 = 612;
        info.y1 = 792;
        info.width = c.w;
        info.height = c.h;
        info.rotation = c.rotation;
        const commands::CameraCorners got = commands::camera_corners(4, info, corners);
        EXPECT_EQ(got.page, 4u);
        EXPECT_EQ(got.points, c.handles) << c.rotation;
    }
    // A box without width: the handles stay finite.
    engine::PageInfo flat;
    flat.y1 = 792;
    flat.width = 10;
    flat.height = 792;
    for (const auto& [x, y] : commands::camera_corners(0, flat, corners).points) {
        EXPECT_TRUE(std::isfinite(x));
        EXPECT_TRUE(std::isfinite(y));
    }
}

}  // namespace
}  // namespace folionix::ui
