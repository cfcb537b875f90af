// Shared Field Properties read from corpus fields: which rows each selection offers, "Mixed",
// the refusals of the reader, and the edits a confirmation makes (only ticked rows that differ).
#include <gtest/gtest.h>

#include <algorithm>

#include "cos/document.hpp"
#include "forms/author/patch_field.hpp"
#include "forms/field_list.hpp"
#include "i18n/language.hpp"
#include "support/corpus.hpp"
#include "ui/field_props/field_rules.hpp"
#include "ui/field_props/shared_field_props.hpp"

namespace folionix::ui::field_props {
namespace {

namespace af = folionix::forms;

class SharedFieldPropsRead : public ::testing::Test {
  protected:
    void SetUp() override {
        FOLIONIX_REQUIRE_CORPUS();
        auto opened = cos::Document::open(
            cos::make_buffer(folionix::testing::read_file_bytes(
                folionix::testing::kCorpus / "forms" / "field-types.pdf")),
            cos::PasswordCredentials{});
        ASSERT_TRUE(opened);
        document_ = std::move(*opened);
        fields_ = af::fields(*document_).fields;
    }
    std::expected<SharedFieldProps, std::string> read(std::vector<std::string> names) {
        return read_shared_props(*document_, fields_, std::move(names), 7);
    }
    static std::vector<std::string_view> flag_names(const SharedFieldProps& props) {
        std::vector<std::string_view> names;
        for (const SharedFlag& flag : props.flags) names.push_back(flag.name);
        return names;
    }
    std::optional<cos::Document> document_;
    std::vector<af::Field> fields_;
};

TEST_F(SharedFieldPropsRead, TheSelectionDecidesTheOptionRows) {
    struct Case {
        std::vector<std::string> names;
        std::vector<std::string_view> flags;
        bool text, choice, check, text_style;
    };
    const std::vector<Case> cases{
        {{"text", "text2"},
         {"Scroll long text", "Check spelling", "Password", "Comb of characters",
          "Field is used for file selection"},
         true, false, false, true},
        {{"checkbox1", "checkbox2", "r1"}, {}, false, false, true, false},
        {{"drop1", "combodrop1"},
         {"Sort items", "Commit selected value immediately", "Allow user to enter custom text"},
         false, true, false, true},
        {{"list1", "drop1"}, {"Sort items", "Commit selected value immediately"}, false, true,
         false, true},
        {{"text", "checkbox1"}, {}, false, false, false, false},
    };
    for (const Case& c : cases) {
        const auto props = read(c.names);
        ASSERT_TRUE(props) << c.names.front() << ": " << props.error();
        EXPECT_EQ(flag_names(*props), c.flags) << c.names.front();
        EXPECT_EQ(props->all_text, c.text) << c.names.front();
        EXPECT_EQ(props->all_choice, c.choice) << c.names.front();
        EXPECT_EQ(props->all_check_or_radio, c.check) << c.names.front();
        EXPECT_EQ(props->has_text_style, c.text_style) << c.names.front();
        EXPECT_EQ(has_option_rows(*props), c.text || c.choice || c.check) << c.names.front();
        EXPECT_EQ(props->tab, SharedTab::General);
    }
}

TEST_F(SharedFieldPropsRead, FlagsShowTheirSenseAndMixedValuesAreMarked) {
    const auto props = read({"drop1", "combodrop1"});
    ASSERT_TRUE(props);
    // combodrop1 allows custom text (Edit), drop1 does not.
    ASSERT_EQ(props->flags.size(), 3u);
    EXPECT_TRUE(props->flags[2].mixed);
    EXPECT_FALSE(props->flags[0].mixed);

    const auto text = read({"text", "text2"});
    ASSERT_TRUE(text);
    // Neither field sets DoNotScroll or DoNotSpellCheck, so the inverted rows read "Yes".
    EXPECT_TRUE(text->flags[0].value);
    EXPECT_TRUE(text->flags[1].value);
    EXPECT_FALSE(text->flags[2].value);
}

TEST_F(SharedFieldPropsRead, RefusesWhatCannotBeEditedTogether) {
    EXPECT_EQ(read({"text"}).error(), "The selected fields could not be found. Select them again.");
    EXPECT_EQ(read({"text", "nothing"}).error(),
              "The selected fields could not be found. Select them again.");
}

// Sizes are kept to the last digit the file gives: 10.1 stays 10.1, and 10.1 beside 10.1000001
// is mixed (a float holds both as one number).
TEST_F(SharedFieldPropsRead, FontSizesKeepEveryDigit) {
    for (const auto& [second, mixed] : {std::pair<const char*, bool>{"/Helv 10.1 Tf 0 g", false},
                                        {"/Helv 10.1000001 Tf 0 g", true}}) {
        for (af::Field& field : fields_) {
            if (field.name == "text") field.da = "/Helv 10.1 Tf 0 g";
            if (field.name == "text2") field.da = second;
        }
        const auto props = read({"text", "text2"});
        ASSERT_TRUE(props);
        EXPECT_EQ(props->font_size.value, 10.1) << second;
        EXPECT_EQ(props->font_size.mixed, mixed) << second;
    }
}

// A field gone before OK is named in the interface's language: the text is translated before
// the name goes in.
TEST_F(SharedFieldPropsRead, AVanishedFieldIsNamedInTheInterfaceLanguage) {
    static const i18n::Language pretend(
        "xx", "Pretend",
        "\tThe field {name} no longer exists.\tDas Feld {name} gibt es nicht mehr.\n",
        [](std::uint64_t) -> std::size_t { return 0; }, false);
    auto props = read({"text", "text2"});
    ASSERT_TRUE(props);
    props->names.push_back("gone");
    i18n::set_current_language(pretend);
    const auto edits = shared_edits(*props, *document_, fields_);
    i18n::set_current_language(i18n::english());
    ASSERT_FALSE(edits);
    EXPECT_EQ(edits.error(), "Das Feld gone gibt es nicht mehr.");
}

TEST_F(SharedFieldPropsRead, OnlyTickedRowsThatDifferBecomeEdits) {
    auto props = read({"text", "text2"});
    ASSERT_TRUE(props);
    auto none = shared_edits(*props, *document_, fields_);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty()) << "nothing ticked";

    // Ticked but equal to what both fields hold: still nothing to write.
    props->read_only.apply = true;
    props->flags[0].apply = true;
    auto same = shared_edits(*props, *document_, fields_);
    ASSERT_TRUE(same);
    EXPECT_TRUE(same->empty());

    // "Scroll long text" off sets the DoNotScroll bit; the tooltip and limit go to both fields.
    props->flags[0].value = false;
    props->tooltip = {"Your answer", false, true};
    props->character_limit = {12, false, true};
    auto edits = shared_edits(*props, *document_, fields_);
    ASSERT_TRUE(edits);
    ASSERT_EQ(edits->size(), 2u);
    const auto& change = std::get<engine::EditOp::ChangeFieldProperties>(edits->front().data);
    const af::FieldPatch& patch = *change.patch->full;
    EXPECT_EQ(patch.tooltip, std::optional<std::string>("Your answer"));
    EXPECT_EQ(patch.max_len, std::optional<std::optional<std::uint64_t>>(12));
    ASSERT_EQ(patch.flag_changes.size(), 1u);
    EXPECT_EQ(patch.flag_changes[0], (std::pair<std::uint32_t, bool>{kDoNotScrollFlag, true}));
    EXPECT_FALSE(patch.read_only);

    fields_.erase(std::ranges::find(fields_, "text2", &af::Field::name));
    EXPECT_EQ(shared_edits(*props, *document_, fields_).error(),
              "The field text2 no longer exists.");
}

// The fields agree on the font only when the style's font and the default appearance's font
// resource are the same for all of them.
TEST_F(SharedFieldPropsRead, TheFontRowIsMixedUnlessTheFontResourcesAgree) {
    struct Case {
        const char* first_da;
        const char* second_da;
        const char* shown;
    };
    const Case cases[] = {
        {"/Helv 12 Tf 0 g", "/Helv 10 Tf 0 g", "Helvetica"},
        {"/F1 12 Tf 0 g", "/F1 12 Tf 0 g", "Custom font"},
        {"/F1 12 Tf 0 g", "/F2 12 Tf 0 g", "Mixed"},
        {"/Helv 12 Tf 0 g", "/Helvetica 12 Tf 0 g", "Mixed"},
        {"/Helv 12 Tf 0 g", "/Cour 12 Tf 0 g", "Mixed"},
    };
    const auto field = [&](const char* name) -> af::Field& {
        return *std::ranges::find(fields_, name, &af::Field::name);
    };
    for (const Case& c : cases) {
        field("text").da = c.first_da;
        field("text2").da = c.second_da;
        const auto props = read({"text", "text2"});
        ASSERT_TRUE(props) << c.second_da;
        EXPECT_EQ(props->font_name, c.shown) << c.first_da << " / " << c.second_da;
        EXPECT_EQ(props->font.mixed, std::string_view(c.shown) == "Mixed") << c.second_da;
    }
}

// Border and fill colours are compared as the fields store them: colours a byte apart or less
// are still different colours.
TEST_F(SharedFieldPropsRead, ColoursAreMixedWhenAnyComponentDiffers) {
    const auto set_colours = [&](const char* name, double red) {
        const auto field = std::ranges::find(fields_, name, &af::Field::name);
        ASSERT_NE(field, fields_.end());
        const cos::ObjectId id = field->widgets.front().id;
        cos::Object widget = document_->get_object(id.number)->clone();
        cos::Dictionary* dict = widget.as_dict();
        ASSERT_NE(dict, nullptr);
        dict->set("MK", cos::Dictionary{{"BC", cos::Array{red, 0.0, 0.0}},
                                        {"BG", cos::Array{red, 0.0, 0.0}}});
        document_->replace_object(id.number, id.generation, std::move(widget));
    };
    struct Case {
        double first, second;
        bool mixed;
    };
    for (const Case c : {Case{0.5, 0.5, false}, Case{0.5, 0.501, true}, Case{0.2, 0.8, true}}) {
        set_colours("text", c.first);
        set_colours("text2", c.second);
        const auto props = read({"text", "text2"});
        ASSERT_TRUE(props);
        EXPECT_EQ(props->border_colour.mixed, c.mixed) << c.first << " / " << c.second;
        EXPECT_EQ(props->fill_colour.mixed, c.mixed) << c.first << " / " << c.second;
    }
}

// An edited size and look reach every field of the selection, also one that already has them;
// a selection that is not all of text style gets no size.
TEST_F(SharedFieldPropsRead, EditedSizeAndLookGoToEveryFieldEvenWhereEqual) {
    auto props = read({"text", "text2"});
    ASSERT_TRUE(props);
    props->font_size.apply = true;        // the value read: the first field's own size
    props->line_thickness.apply = true;   // likewise the first field's border width
    auto edits = shared_edits(*props, *document_, fields_);
    ASSERT_TRUE(edits);
    ASSERT_EQ(edits->size(), 2u);
    for (const engine::EditOp& op : *edits) {
        const af::FieldPatch& patch = *std::get<engine::EditOp::ChangeFieldProperties>(op.data).patch->full;
        EXPECT_EQ(patch.font_size, std::optional<double>(props->font_size.value));
        ASSERT_TRUE(patch.look);
        EXPECT_EQ(patch.look->border_width, std::optional<double>(props->line_thickness.value));
    }

    auto mixed = read({"text", "checkbox1"});
    ASSERT_TRUE(mixed);
    mixed->font_size = {30, false, true};
    auto none = shared_edits(*mixed, *document_, fields_);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty()) << "no size for a selection with a check box";
}

// The alignment is read and compared as stored: a quadding past 2 is not a right alignment, and a
// value past 2 kept unedited is written as the left it is shown and drawn as.
TEST_F(SharedFieldPropsRead, AlignmentIsReadAndComparedAsStored) {
    struct Case {
        std::int64_t first, second;
        bool mixed;
        std::optional<std::uint64_t> picked;  // ticked with this value, or ticked untouched
        std::optional<std::uint64_t> first_patch, second_patch;
    };
    const std::vector<Case> cases{
        {5, 2, true, 2, 2, std::nullopt},
        {5, 5, false, 2, 2, 2},
        {2, 2, false, 0, 0, 0},
        {5, 1, true, std::nullopt, std::nullopt, 0},
        {1, 5, true, std::nullopt, std::nullopt, 1},
    };
    const auto set_quadding = [&](const char* name, std::int64_t q) {
        const auto field = std::ranges::find(fields_, name, &af::Field::name);
        ASSERT_NE(field, fields_.end());
        field->quadding = q;
    };
    const auto alignment_of = [](const engine::EditOp& op) {
        return std::get<engine::EditOp::ChangeFieldProperties>(op.data).patch->full->alignment;
    };
    for (const Case& c : cases) {
        set_quadding("text", c.first);
        set_quadding("text2", c.second);
        auto props = read({"text", "text2"});
        ASSERT_TRUE(props);
        const std::string at = std::to_string(c.first) + " / " + std::to_string(c.second);
        EXPECT_EQ(props->alignment.mixed, c.mixed) << at;
        EXPECT_EQ(props->alignment.value, static_cast<std::uint64_t>(c.first)) << at;
        props->alignment.apply = true;
        if (c.picked)
            props->alignment.value = *c.picked;
        auto edits = shared_edits(*props, *document_, fields_);
        ASSERT_TRUE(edits) << at;
        std::optional<std::uint64_t> first, second;
        for (const engine::EditOp& op : *edits) {
            const auto& change = std::get<engine::EditOp::ChangeFieldProperties>(op.data);
            (change.name == "text" ? first : second) = alignment_of(op);
        }
        EXPECT_EQ(first, c.first_patch) << at;
        EXPECT_EQ(second, c.second_patch) << at;
    }
}

TEST_F(SharedFieldPropsRead, RowsOfAnotherKindAreNotWrittenToAField) {
    auto props = read({"text", "checkbox1"});
    ASSERT_TRUE(props);
    props->multiline = {true, false, true};
    props->button_style = {4, false, true};
    props->required = {true, false, true};
    auto edits = shared_edits(*props, *document_, fields_);
    ASSERT_TRUE(edits);
    ASSERT_EQ(edits->size(), 2u);
    const auto& text = *std::get<engine::EditOp::ChangeFieldProperties>(edits->at(0).data).patch->full;
    const auto& check = *std::get<engine::EditOp::ChangeFieldProperties>(edits->at(1).data).patch->full;
    EXPECT_EQ(text.multiline, std::optional<bool>(true));
    EXPECT_FALSE(text.check_style);
    EXPECT_FALSE(check.multiline);
    EXPECT_EQ(check.check_style, std::optional<af::CheckStyle>(af::CheckStyle::Square));
    EXPECT_EQ(check.required, std::optional<bool>(true));
}

}  // namespace
}  // namespace folionix::ui::field_props
