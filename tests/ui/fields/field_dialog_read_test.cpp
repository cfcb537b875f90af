// Reading corpus fields into the properties dialog and writing the dialog's changes back: an
// untouched dialog changes nothing, and each edited property reaches the document.
#include <gtest/gtest.h>

#include <algorithm>

#include "cos/document.hpp"
#include "forms/author/patch_field.hpp"
#include "forms/field_list.hpp"
#include "support/corpus.hpp"
#include "ui/field_props/field_changes.hpp"
#include "ui/field_props/field_rules.hpp"

namespace folionix::ui::field_props {
namespace {

namespace af = folionix::forms;

// Holds one open document for a test to read, edit and read again. open() has to come first, since
// the other helpers dereference document_ without checking it.
class FieldDialogRead : public ::testing::Test {
  protected:
    void open(const char* name) {
        auto opened = cos::Document::open(cos::make_buffer(folionix::testing::read_file_bytes(
                                              folionix::testing::kCorpus / "forms" / name)),
                                          cos::PasswordCredentials{});
        ASSERT_TRUE(opened) << name;
        document_ = std::move(*opened);
    }
    // The list is built anew from the document on each call, so it shows what write() has changed.
    // A list taken before a write is not updated by it.
    std::vector<af::Field> fields() const { return af::fields(*document_).fields; }
    // Reads through the field's first widget. A failed read is reported and gives a default state,
    // so the caller can go on without dereferencing an empty result.
    FieldPropsState read(std::string_view name) {
        const auto list = fields();
        auto dialog = read_field_dialog(*document_, list, name, 0);
        EXPECT_TRUE(dialog) << name;
        return dialog ? std::move(*dialog) : FieldPropsState{};
    }
    // The pointer leads into list_, a member because the list fields() returns would otherwise die
    // with this call. The next find() replaces list_ and ends the life of earlier pointers. Null
    // means that no field has the name.
    const af::Field* find(std::string_view name) {
        list_ = fields();
        const auto at = std::ranges::find(list_, name, &af::Field::name);
        return at == list_.end() ? nullptr : &*at;
    }
    // Writes the dialog's changes the way the confirmed edit does.
    void write(const FieldPropsState& dialog) {
        // An untouched dialog yields no changes and fails here, so callers must edit something
        // first.
        const auto changes = collect_changes(dialog);
        ASSERT_TRUE(changes);
        af::NoScripts no_scripts;
        // The field is looked up by full_name, the name it was read under. An edit of the dialog's
        // name therefore still reaches the old field and renames it.
        auto written = af::patch_field(*document_, dialog.full_name, *changes, no_scripts);
        ASSERT_TRUE(written) << written.error().to_string();
    }

    std::optional<cos::Document> document_;
    std::vector<af::Field> list_;
};

TEST_F(FieldDialogRead, FieldTypesReadAsTheDialogShowsThem) {
    FOLIONIX_REQUIRE_CORPUS();
    open("field-types.pdf");
    const FieldPropsState text = read("text");
    EXPECT_EQ(text.kind, kText);
    EXPECT_EQ(text.name, "text");
    ASSERT_TRUE(text.appearance);
    EXPECT_FALSE(collect_changes(text)) << "an untouched dialog changes nothing";

    EXPECT_EQ(read("checkbox1").kind, kCheckBox);
    EXPECT_EQ(read("r1").kind, kRadio);
    EXPECT_EQ(read("list1").kind, kListBox);
    const FieldPropsState drop = read("drop1");
    EXPECT_EQ(drop.kind, kDropdown);
    EXPECT_FALSE(drop.items.empty());
    EXPECT_EQ(std::ranges::count(drop.field_names, "drop1"), 0) << "a field can't use itself";

    // The fonts this file's fields name: a custom font, and the size the DA leaves automatic.
    bool custom = false, automatic = false;
    // Each property need only turn up in some field of the file, so the results are gathered with
    // "or" over the whole list. A font size of 0 is how the dialog holds automatic sizing.
    for (const af::Field& field : fields()) {
        const FieldPropsState d = read(field.name);
        custom = custom || (d.appearance && d.appearance->custom_font);
        automatic = automatic || d.font_size == 0;
    }
    EXPECT_TRUE(custom) << "/F2 12 Tf names no standard font";
    EXPECT_TRUE(automatic) << "/ZaDi 0 Tf sizes automatically";
}

TEST_F(FieldDialogRead, AWidgetIndexPastTheFieldsWidgetsReadsNoWidget) {
    FOLIONIX_REQUIRE_CORPUS();
    open("field-types.pdf");
    const auto list = fields();
    for (const char* name : {"text", "checkbox1"}) {
        const auto field = std::ranges::find(list, name, &af::Field::name);
        ASSERT_NE(field, list.end());
        // Widget indices start at 0, so the count itself is the first index out of range: with one
        // widget, index 1.
        const std::uint64_t past = field->widgets.size();
        const auto dialog = read_field_dialog(*document_, list, name, past);
        ASSERT_TRUE(dialog) << name;
        // Not the first widget in its place: the dialog edits the widget it was asked for.
        EXPECT_EQ(dialog->widget, past) << name;
        EXPECT_EQ(dialog->rect, (std::array<double, 4>{})) << name;
        EXPECT_EQ(dialog->rotation, 0) << name;
        EXPECT_EQ(dialog->export_value, "") << name;
        EXPECT_EQ(dialog->caption, "") << name;
        // The blank rectangle, rotation and texts must not count as edits, or confirming the
        // dialog would write them to the field.
        EXPECT_FALSE(collect_changes(*dialog)) << name;
    }
}

// Changes one property of each sort in a single dialog, writes them together, then reads them back
// from the field list and from a second dialog.
TEST_F(FieldDialogRead, EditedPropertiesReachTheDocument) {
    FOLIONIX_REQUIRE_CORPUS();
    open("field-types.pdf");
    FieldPropsState d = read("text");
    d.name = "  renamed ";
    d.tooltip = "Your name";
    d.read_only = true;
    // The bit has to be set before the rules run, because they act on a comb that is already
    // chosen. They also supply the limit of 10 expected below, which nothing here sets by hand.
    d.flags |= kCombFlag;
    apply_comb_rules(d);
    d.format = category_default(1);
    d.range = af::RangeCheck{1.0, 9.0};
    // The draft holds trigger, kind and text; kind 1 is the URL action.
    d.action_draft = {0, 1, "https://example.com/help"};
    add_draft_action(d);
    write(d);

    EXPECT_FALSE(find("text"));
    const af::Field* field = find("renamed");
    ASSERT_TRUE(field) << "the name is stored without surrounding spaces";
    EXPECT_EQ(field->tooltip, "Your name");
    EXPECT_TRUE(field->read_only());
    EXPECT_NE(field->flags & kCombFlag, 0u);
    EXPECT_EQ(field->max_len, 10u);
    EXPECT_TRUE(std::holds_alternative<af::NumberFormat>(field->format));
    EXPECT_EQ(field->validate, (af::RangeCheck{1.0, 9.0}));
    // The actions are checked through a fresh dialog, which also shows that the field can be read
    // under its new name.
    const FieldPropsState again = read("renamed");
    ASSERT_EQ(again.actions.size(), 1u);
    EXPECT_EQ(again.actions[0].action,
              af::FieldAction{af::UriFieldAction{"https://example.com/help"}});
}

// A quadding the dialog does not offer is read as the file has it, so "Right" shows but is not
// the stored value: picking it writes a valid one. A negative one, drawn left, reads as 0.
TEST_F(FieldDialogRead, AlignmentIsReadAsTheFileHasIt) {
    FOLIONIX_REQUIRE_CORPUS();
    open("field-types.pdf");
    // 300 does not fit in a byte, where it would become 44, so that case fails if the value is
    // narrowed on the way.
    for (const auto& [quadding, read_as] :
         {std::pair<std::int64_t, std::uint64_t>{5, 5}, {1, 1}, {-3, 0}, {300, 300}}) {
        std::vector<af::Field> list = fields();
        const auto text = std::ranges::find(list, "text", &af::Field::name);
        ASSERT_NE(text, list.end());
        // Set in this copy of the list and not in the document: the dialog takes the alignment
        // from the list it is given, and the next round starts from a fresh one.
        text->quadding = quadding;
        const auto dialog = read_field_dialog(*document_, list, "text", 0);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->alignment, read_as) << quadding;
        EXPECT_FALSE(collect_changes(*dialog)) << quadding << ": untouched, nothing changes";
        FieldPropsState picked = *dialog;
        picked.alignment = 2;
        const auto changes = collect_changes(picked);
        // Were 5 read as 2, picking Right would look like no edit and nothing would be written.
        EXPECT_EQ(changes ? changes->alignment : std::nullopt, std::optional<std::uint64_t>(2))
            << quadding << ": picking Right writes it";
    }
}

TEST_F(FieldDialogRead, ChoiceItemsAndFlagsOfAListBox) {
    FOLIONIX_REQUIRE_CORPUS();
    open("listbox.pdf");
    FieldPropsState d = read("Listbox_MultiSelect");
    ASSERT_EQ(d.kind, kListBox);
    EXPECT_TRUE(flag_ticked(d.flags, kMultiSelectFlag, false));
    d.item_draft = "Added";
    add_item(d);
    // The third argument says whether the box is inverted, the last whether it is ticked. A plain
    // box that is unticked clears its bit.
    set_flag(d.flags, kMultiSelectFlag, false, false);
    write(d);
    const af::Field* field = find(d.full_name);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->flags & kMultiSelectFlag, 0u);
    ASSERT_FALSE(field->options.empty());
    // An option can come back with an empty display, and then its export value is the text shown.
    // The new item is looked for at the end because add_item appends.
    EXPECT_EQ(field->options.back().display.empty() ? field->options.back().export_value
                                                    : field->options.back().display,
              "Added");
}

}  // namespace
}  // namespace folionix::ui::field_props
