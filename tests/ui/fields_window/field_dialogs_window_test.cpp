// Field Properties and Duplicate Field in headless frames: opened from the command, drawn by
// the dialog host, confirmed through the widget registry and applied to the document.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>

#include "forms/field_list.hpp"
#include "support/corpus.hpp"
#include "support/dialog_frames.hpp"
#include "support/headless_toolkit.hpp"
#include "ui/field_props/shared_field_props.hpp"
#include "ui/widgets/property_row.hpp"
#include "ui/widgets/widget_registry.hpp"
#include "ui/widgets/widgets.hpp"
#include "ui/window/app.hpp"
#include "ui/window/dialogs/fields/field_dialogs.hpp"

namespace folionix::ui {
namespace {

// The prompt pump's frames; a widget is found by its label alone unless a role is named.
class FieldDialogsWindow : public folionix::testing::DialogFrames {
  protected:
    // A node matches when its label is exactly `label`; an empty `role` accepts whatever role the
    // node has. The first match in the order of `tree.nodes` wins, so where two widgets share a
    // label, as the two "No color" boxes do, a test has to search the nodes itself.
    static std::optional<std::uint64_t> find(const WidgetTree& tree, std::string_view label,
                                             std::string_view role = "") {
        for (const auto& [id, node] : tree.nodes) {
            if (node.label == label && (role.empty() || node.role == role))
                return id;
        }
        return std::nullopt;
    }
    // Draws one frame to learn the widget's id from its label, then a second one that carries the
    // click. The tree of that second frame is not handed back, so a caller who wants to see the
    // effect calls show() again. A label that isn't found ends this helper but not the test
    // calling it, since ASSERT_TRUE returns from the enclosing function alone.
    void click(std::string_view label, std::string_view role = "") {
        const WidgetTree tree = show();
        const auto id = find(tree, label, role);
        ASSERT_TRUE(id) << "nothing labelled " << label;
        frame({{WidgetAction::Click, *id}});
    }

    // Loads a file from the corpus's forms folder through the application's own finish_open, so it
    // gets a tab as well as an engine document. A failure is recorded without stopping the test,
    // and the id handed back is then 0.
    std::uint64_t open(const char* name) {
        auto opened = app_.finish_open(name,
                                       cos::make_buffer(folionix::testing::read_file_bytes(
                                           folionix::testing::kCorpus / "forms" / name)),
                                       false);
        EXPECT_TRUE(opened) << (opened ? "" : opened.error());
        return opened.value_or(0);
    }
    // Reads the fields anew from the document as it stands. A list taken before an edit keeps the
    // old values, which is how tests compare before and after. `id` must belong to an open
    // document, because the result of the lookup is dereferenced unchecked.
    std::vector<folionix::forms::Field> fields(std::uint64_t id) {
        return folionix::forms::fields(*app_.engine.find(id)->document).fields;
    }
    const engine::OpenDocument& document(std::uint64_t id) { return *app_.engine.find(id); }

    // Field Properties opened by the command with this field of the first tab's document
    // selected, turned to `tab` when one is named; false when no dialog record was made.
    bool open_properties_of(std::string field,
                            std::optional<field_props::TabByte> tab = std::nullopt) {
        // A document must have been opened before this, or there is no first tab to take the id
        // from. Just `primary` is set: a selection that also held other fields would lead the
        // command to the shared dialog instead of this one.
        app_.field_dialogs.selections[app_.tabs[0].document_id].primary =
            forms::SelectedWidget{std::move(field), 0};
        dialogs::open_field_properties(app_, app_.field_dialogs);
        if (!app_.field_dialogs.dialog) return false;
        // The tab can be chosen only now, because the command has just made the record that holds
        // it. The next frame drawn reads it from there.
        if (tab) app_.field_dialogs.dialog->tab = *tab;
        return true;
    }

    // Shared Field Properties opened by the command on a selection of several fields of document
    // `id`, `primary` selected first; false when no shared record was made.
    bool open_shared_properties_of(std::uint64_t id, std::string primary,
                                   std::vector<forms::SelectedWidget> others) {
        // Both parts of the selection are overwritten, so nothing from an earlier step leaks in.
        // `others` may name the primary field again; the record still lists that field once.
        auto& selection = app_.field_dialogs.selections[id];
        selection.primary = forms::SelectedWidget{std::move(primary), 0};
        selection.others = std::move(others);
        dialogs::open_field_properties(app_, app_.field_dialogs);
        return app_.field_dialogs.shared.has_value();
    }

    // Shared Field Properties on these fields of document `id` as the reader makes their record,
    // opened at `tab`; false, with the reader's complaint, when it makes none.
    bool show_shared_record(std::uint64_t id, const std::vector<std::string>& names,
                            field_props::SharedTab tab) {
        // This goes round the command and the selection: the names go straight to the reader, so a
        // test can combine fields of different kinds and start at any tab.
        auto shared = field_props::read_shared_props(*document(id).document, fields(id), names, id);
        if (!shared) {
            // ADD_FAILURE can be used in a function that returns a value, where an ASSERT macro
            // would not compile. The false result then lets the caller's own ASSERT_TRUE stop the
            // test.
            ADD_FAILURE() << shared.error();
            return false;
        }
        shared->tab = tab;
        // The record has to be in place before the next frame is drawn, since a shared dialog that
        // finds no record closes itself in its first frame.
        app_.field_dialogs.shared = std::move(*shared);
        app_.dialog.open(Dialog::BulkFieldProps);
        return true;
    }
};

// Takes the one-field dialog through its whole course: some values are written straight into the
// record, one is changed by a click, and OK turns the difference into an edit. The fields are then
// read back from the document rather than from the record.
TEST_F(FieldDialogsWindow, ConfirmedChangesBecomeOneEditAndTheRenamedFieldStaysSelected) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::uint64_t id = open("field-types.pdf");
    ASSERT_TRUE(open_properties_of("text"));
    EXPECT_EQ(app_.dialog.id, static_cast<std::uint8_t>(Dialog::FieldProps));
    const std::string picked = app_.field_dialogs.dialog->full_name;
    EXPECT_EQ(picked, "text");

    const WidgetTree tree = show();
    EXPECT_TRUE(find(tree, "Text Field Properties", "Label"));
    EXPECT_TRUE(find(tree, "Name:", "TextInput"));
    EXPECT_TRUE(find(tree, "Format")) << "text fields offer the Format tab";

    // This reference points into the optional held by the application. OK empties that optional,
    // so `d` must not be touched after the click on OK; the checks below go through `app_` again.
    field_props::FieldPropsState& d = *app_.field_dialogs.dialog;
    // The spaces around the name are deliberate: the document is expected to hold "full_name", so
    // they have to be dropped on the way from the record to the field.
    d.name = " full_name ";
    d.tooltip = "Your full name";
    click("Read Only", "CheckBox");
    EXPECT_TRUE(app_.field_dialogs.dialog->read_only);
    click("OK", "Button");

    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_FALSE(app_.field_dialogs.dialog) << "confirming takes the record out";
    EXPECT_TRUE(document(id).modified);
    const auto now = fields(id);
    const auto renamed = std::ranges::find(now, "full_name", &folionix::forms::Field::name);
    ASSERT_NE(renamed, now.end());
    EXPECT_EQ(renamed->tooltip, "Your full name");
    EXPECT_TRUE(renamed->read_only());
    // The selection remembers a field by its name. Had the rename not been carried over, it would
    // still say "text", which names no field any more, and the next command would find nothing to
    // open.
    const auto& selection = app_.field_dialogs.selections[id];
    ASSERT_TRUE(selection.primary);
    EXPECT_EQ(selection.primary->field, "full_name");
}

// A request by name opens that field whatever else is selected, and the shared dialog only when
// the selection holds the named field among others.
TEST_F(FieldDialogsWindow, PropertiesAskedForByNameOpenThatField) {
    FOLIONIX_REQUIRE_CORPUS();
    struct Case {
        const char* primary;  // none when empty
        std::vector<forms::SelectedWidget> others;
        const char* asked;
        const char* single;  // the one-field dialog's field; none when empty
        bool shared;
    };
    // With "text" and "text2" selected, asking for "text2" gives the shared dialog, since the name
    // is part of the selection, while asking for "checkbox1" gives that field's own dialog. The
    // last row asks for a name the document lacks and expects neither record.
    const std::vector<Case> cases{
        {"checkbox1", {}, "text", "text", false},
        {"text", {{"text2", 0}}, "text2", "", true},
        {"text", {{"text2", 0}}, "checkbox1", "checkbox1", false},
        {"", {}, "no-such-field", "", false},
    };
    const std::uint64_t id = open("field-types.pdf");
    for (const Case& c : cases) {
        // The cases share one application, so the open dialog and both records are cleared first.
        // Otherwise a record left by the previous case could pass for the result of this one.
        app_.dialog.close();
        app_.field_dialogs.dialog.reset();
        app_.field_dialogs.shared.reset();
        auto& selection = app_.field_dialogs.selections[id];
        selection = {};
        // An empty string in the table means no primary at all. Storing it would make a selection
        // whose field has an empty name, which is a different state.
        if (*c.primary != 0) selection.primary = forms::SelectedWidget{c.primary, 0};
        selection.others = c.others;
        dialogs::field_properties(app_, app_.field_dialogs, c.asked);
        const std::string opened =
            app_.field_dialogs.dialog ? app_.field_dialogs.dialog->full_name : std::string();
        EXPECT_EQ(opened, c.single) << c.asked;
        EXPECT_EQ(app_.field_dialogs.shared.has_value(), c.shared) << c.asked;
        // The dialog host has to agree with the records: a dialog is open exactly when the case
        // expects one of the two, and stays closed for the unknown field.
        EXPECT_EQ(app_.dialog.is_open(), *c.single != 0 || c.shared) << c.asked;
    }
}

// The record is confirmed just as it was read. OK still closes the dialog, but it must not mark
// the document as modified, or looking at a field's properties would leave the user with unsaved
// changes.
TEST_F(FieldDialogsWindow, OkWithoutChangesLeavesTheDocumentAlone) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::uint64_t id = open("field-types.pdf");
    ASSERT_TRUE(open_properties_of("text"));
    click("OK", "Button");
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_FALSE(document(id).modified);
}

TEST_F(FieldDialogsWindow, CheckBoxesOfferNoFormatTabAndLockedFieldsWaitForUnlocking) {
    FOLIONIX_REQUIRE_CORPUS();
    open("field-types.pdf");
    ASSERT_TRUE(open_properties_of("checkbox1"));
    field_props::FieldPropsState& d = *app_.field_dialogs.dialog;
    EXPECT_EQ(d.kind, field_props::kCheckBox);
    WidgetTree tree = show();
    EXPECT_TRUE(find(tree, "Check Box Properties", "Label"));
    EXPECT_TRUE(find(tree, "Options"));
    EXPECT_FALSE(find(tree, "Format"));

    // As if the field had been locked when the dialog opened.
    auto snapshot = std::make_shared<field_props::FieldPropsState>(*d.snapshot);
    // The lock is set in the snapshot as well as in the record. With the record alone locked, the
    // two would differ, and the lock would look like a change made in this dialog rather than the
    // state the field was opened in.
    snapshot->locked = true;
    d.snapshot = snapshot;
    d.locked = true;
    tree = show();
    const char* notice = "This field is locked. Unlock it to change its properties.";
    EXPECT_TRUE(find(tree, notice, "Label"));
    const auto name = find(tree, "Name:", "TextInput");
    ASSERT_TRUE(name);
    EXPECT_TRUE(tree.nodes.at(*name).disabled);
    // The Locked box has to keep working while the other inputs are disabled, as it is the way out
    // of this state. One click lifts the notice and enables the name again before anything is
    // applied to the document.
    click("Locked", "CheckBox");
    tree = show();
    EXPECT_FALSE(find(tree, notice, "Label"));
    EXPECT_FALSE(tree.nodes.at(*find(tree, "Name:", "TextInput")).disabled);
}

TEST_F(FieldDialogsWindow, CurrencySymbolIsPickedFromTheOfferedSymbols) {
    FOLIONIX_REQUIRE_CORPUS();
    open("field-types.pdf");
    ASSERT_TRUE(open_properties_of("text"));
    field_props::FieldPropsState& d = *app_.field_dialogs.dialog;
    d.tab = field_props::kFormatTab;
    d.format = folionix::forms::NumberFormat{.decimals = 2, .currency = "Fr."};
    // The format is a variant, and std::get throws when it holds another kind. Reading it this way
    // therefore also checks that picking a symbol leaves the number format in place.
    const auto currency = [&] { return std::get<folionix::forms::NumberFormat>(d.format).currency; };
    // A new frame is drawn at each call, so the text reflects the record as it is at that moment.
    // A combo box that reports no value counts as an empty string.
    const auto closed_text = [&] {
        const WidgetTree tree = show();
        const auto combo = find(tree, "Currency symbol:", "ComboBox");
        EXPECT_TRUE(combo);
        return combo ? tree.nodes.at(*combo).value.value_or("") : "";
    };

    // A symbol from the document that is not offered is shown as it is, no entry marked.
    EXPECT_EQ(closed_text(), "Fr.");
    click("Currency symbol:", "ComboBox");
    const WidgetTree open_list = show();
    // The labels are compared exactly, so the space at the end of "CHF " is part of the entry's
    // name and has to be given in the click below as well.
    for (const char* entry : {"None", "$", "€", "£", "¥", "CHF "}) {
        const auto item = find(open_list, entry, "ListItem");
        ASSERT_TRUE(item) << entry;
        // The default of true makes an entry that reports no selected state fail too: an entry has
        // to say plainly that it is not the current one.
        EXPECT_FALSE(open_list.nodes.at(*item).selected.value_or(true)) << entry;
    }
    click("CHF ", "ListItem");
    EXPECT_EQ(currency(), "CHF ") << "stored with its space";

    click("Currency symbol:", "ComboBox");
    click("None", "ListItem");
    // "None" is the name shown for an empty currency string; the word itself is not stored. The
    // closed combo translates it back, so "" reads as "None" again.
    EXPECT_EQ(currency(), "");
    EXPECT_EQ(closed_text(), "None");
}

// A style number read from a document that the drop-down does not offer (a border 1.5 wide, a
// quadding of 5, a separator of 7) shows the nearest offered name but marks no entry, and picking
// that name stores its own value.
TEST_F(FieldDialogsWindow, OutOfRangeStylesShowTheNearestNameAndPickingItStoresIt) {
    FOLIONIX_REQUIRE_CORPUS();
    open("field-types.pdf");
    namespace af = folionix::forms;
    using Setup = void (*)(field_props::FieldPropsState&);
    using Read = double (*)(const field_props::FieldPropsState&);
    // One row for each drop-down: `setup` puts the odd number into a fresh record, `shown` is the
    // name expected on the closed combo, and `stored` reads back the number once that name is
    // picked. The lambdas capture nothing, which is what lets them convert to plain function
    // pointers.
    struct Case {
        const char* combo;
        Setup setup;
        const char* shown;
        const char* entries[5];
        Read stored;
        double picked;
    };
    const Case cases[] = {
        {"Line Thickness:",
         [](field_props::FieldPropsState& d) {
             d.tab = field_props::kAppearanceTab;
             // A new appearance is put in place first, so that the border width can be set and
             // later read through the optional whatever the field of the document had.
             d.appearance = field_props::FieldAppearance{};
             d.appearance->border_width = 1.5;
         },
         "Medium", {"Thin", "Medium", "Thick"},
         [](const field_props::FieldPropsState& d) { return d.appearance->border_width; }, 2},
        {"Alignment:",
         [](field_props::FieldPropsState& d) {
             d.tab = field_props::kOptionsTab;
             // The names stand for 0, 1 and 2. A value of 5 lies past the end, so the last one,
             // "Right", is shown, and picking it replaces 5 with 2.
             d.alignment = 5;
         },
         "Right", {"Left", "Center", "Right"},
         [](const field_props::FieldPropsState& d) { return double(d.alignment); }, 2},
        {"Separator style:",
         [](field_props::FieldPropsState& d) {
             d.tab = field_props::kFormatTab;
             // Five styles are offered, numbered 0 to 4. A style of 7 shows the last of them, and
             // picking that entry stores 4.
             d.format = af::NumberFormat{.decimals = 2, .separator_style = 7, .negative_style = 0, .currency = "", .currency_prepend = true};
         },
         "1'234.56", {"1,234.56", "1234.56", "1.234,56", "1234,56", "1'234.56"},
         [](const field_props::FieldPropsState& d) {
             return double(std::get<af::NumberFormat>(d.format).separator_style);
         },
         4},
        {"Negative number style:",
         [](field_props::FieldPropsState& d) {
             d.tab = field_props::kFormatTab;
             d.format = af::NumberFormat{.decimals = 2, .separator_style = 0, .negative_style = 9, .currency = "", .currency_prepend = true};
         },
         "(1,234.01) (red)", {"-1,234.01", "1,234.01 (red)", "(1,234.01)", "(1,234.01) (red)"},
         [](const field_props::FieldPropsState& d) {
             return double(std::get<af::NumberFormat>(d.format).negative_style);
         },
         3},
    };
    for (const Case& c : cases) {
        // The dialog is opened again for each case, because Cancel at the end of the loop throws
        // the record away. No odd number from one case can reach the next, and the document itself
        // stays as it was.
        ASSERT_TRUE(open_properties_of("text")) << c.combo;
        c.setup(*app_.field_dialogs.dialog);
        const WidgetTree closed = show();
        const auto combo = find(closed, c.combo, "ComboBox");
        ASSERT_TRUE(combo) << c.combo;
        EXPECT_EQ(closed.nodes.at(*combo).value.value_or(""), c.shown) << c.combo;
        click(c.combo, "ComboBox");
        const WidgetTree list = show();
        for (const char* entry : c.entries) {
            // Rows with fewer than five names leave the rest of the array null, and the first null
            // ends the list. The separator row fills all five places and ends with the array.
            if (!entry)
                break;
            const auto item = find(list, entry, "ListItem");
            ASSERT_TRUE(item) << c.combo << " " << entry;
            // Here an entry without a selected state passes and only one that claims to be
            // selected fails. Opening the list must not mark the nearest name, because the record
            // still holds the odd number until something is picked.
            EXPECT_FALSE(list.nodes.at(*item).selected.value_or(false)) << c.combo << " " << entry;
        }
        // Picking the name already shown has to count as a choice. If the combo ignored it as no
        // change, the border would stay at 1.5 instead of becoming 2.
        click(c.shown, "ListItem");
        EXPECT_EQ(c.stored(*app_.field_dialogs.dialog), c.picked) << c.combo;
        click("Cancel", "Button");
    }
}

// A date or time picture is picked from "Format:" or typed into "Custom:" beside it, in one row.
// A quarter turn keeps the widget's centre, a half turn its box; the closed text is the angle.
TEST_F(FieldDialogsWindow, RotationTurnsTheWidgetAboutItsCentre) {
    FOLIONIX_REQUIRE_CORPUS();
    open("field-types.pdf");
    ASSERT_TRUE(open_properties_of("text", field_props::kPositionTab));
    field_props::FieldPropsState& d = *app_.field_dialogs.dialog;
    // The box is x, y, width and height, so its centre is (125, 210). A quarter turn swaps the
    // sides to 20 by 50, and keeping the centre puts the corner at 125 - 10 = 115 and 210 - 25 =
    // 185.
    d.rect = {100, 200, 50, 20};
    d.rotation = 0;
    const auto closed_text = [&] {
        const WidgetTree tree = show();
        const auto combo = find(tree, "Rotation:", "ComboBox");
        // "(none)" tells a combo box that was not found from one that is there without a value, so
        // a failed comparison shows which of the two happened.
        return combo ? tree.nodes.at(*combo).value.value_or("") : std::string("(none)");
    };
    EXPECT_EQ(closed_text(), "0\u00b0");
    click("Rotation:", "ComboBox");
    click("90\u00b0", "ListItem");
    EXPECT_EQ(d.rotation, 90);
    EXPECT_EQ(d.rect, (std::array<double, 4>{115, 185, 20, 50}));
    click("Rotation:", "ComboBox");
    // Going from 90 to 270 is a turn by 180 degrees, so the sides are not swapped again. Treating
    // the new angle as a turn from 0 would swap them back to 50 by 20.
    click("270\u00b0", "ListItem");
    EXPECT_EQ(d.rotation, 270);
    EXPECT_EQ(d.rect, (std::array<double, 4>{115, 185, 20, 50})) << "a half turn keeps the box";
    EXPECT_EQ(closed_text(), "270\u00b0");
    click("Cancel", "Button");
}

// "Auto" stands for size 0: unticking it gives 12 points, ticking it again 0; a field without an
// appearance to edit shows the size row alone.
TEST_F(FieldDialogsWindow, AutoFontSizeTogglesBetweenZeroAndTwelve) {
    FOLIONIX_REQUIRE_CORPUS();
    open("field-types.pdf");
    ASSERT_TRUE(open_properties_of("text", field_props::kAppearanceTab));
    field_props::FieldPropsState& d = *app_.field_dialogs.dialog;
    // Size 0 is what makes the Auto box start out ticked, so the first click unticks it and the
    // second ticks it again. Starting from another size would reverse the two results.
    d.font_size = 0;
    click("Auto", "CheckBox");
    EXPECT_EQ(d.font_size, 12);
    click("Auto", "CheckBox");
    EXPECT_EQ(d.font_size, 0);
    // The size is a member of the record itself, while the text colour and line style rows depend
    // on the appearance. That is why Auto is still found after the appearance is taken away.
    d.appearance.reset();
    const WidgetTree tree = show();
    EXPECT_TRUE(find(tree, "Auto", "CheckBox"));
    EXPECT_FALSE(find(tree, "Text Color:")) << "no appearance, no text style rows";
    EXPECT_FALSE(find(tree, "Line Style:", "ComboBox"));
    click("Cancel", "Button");
}

TEST_F(FieldDialogsWindow, PictureChoiceAndCustomPictureShareOneRow) {
    FOLIONIX_REQUIRE_CORPUS();
    open("field-types.pdf");
    // Both formats are wrapped in the same variant type, which the list in the loop header needs.
    // Each gets a dialog of its own, so the date picture cannot linger while the time picture is
    // checked.
    for (const folionix::forms::FieldFormat& format :
         {folionix::forms::FieldFormat{folionix::forms::DateFormat{"mm/dd/yyyy"}},
          folionix::forms::FieldFormat{folionix::forms::TimeFormat{"HH:MM"}}}) {
        ASSERT_TRUE(open_properties_of("text", field_props::kFormatTab));
        app_.field_dialogs.dialog->format = format;
        const WidgetTree tree = show();
        const auto choice = find(tree, "Format:", "ComboBox");
        const auto custom = find(tree, "Custom:", "TextInput");
        ASSERT_TRUE(choice && custom);
        // A widget without bounds turns into an all-zero box here. Its width is then 0, so the
        // check for 170 below fails instead of an empty optional being dereferenced.
        const WidgetRect a = tree.nodes.at(*choice).bounds.value_or(WidgetRect{});
        const WidgetRect b = tree.nodes.at(*custom).bounds.value_or(WidgetRect{});
        EXPECT_NEAR(a.x1 - a.x0, 170, 1);
        EXPECT_NEAR(a.y0, b.y0, 1) << "one row";
        EXPECT_GT(b.x0, a.x1) << "Custom: follows Format:";
        click("Cancel", "Button");
    }
}

TEST_F(FieldDialogsWindow, EntryFieldsHaveTheirRowsWidths) {
    FOLIONIX_REQUIRE_CORPUS();
    open("field-types.pdf");
    namespace af = folionix::forms;
    using Setup = void (*)(field_props::FieldPropsState&);
    // Each case brings up one text entry: `setup` selects the tab and, where the entry depends on
    // it, the format or the kind of action, and `entry` is the label to look for. The width is
    // compared to within one point.
    struct Case {
        const char* field;
        Setup setup;
        const char* entry;
        double width;
    };
    const Case cases[] = {
        {"text", [](field_props::FieldPropsState& d) { d.tab = field_props::kOptionsTab; },
         "Default Value:", 260},
        {"drop1", [](field_props::FieldPropsState& d) { d.tab = field_props::kOptionsTab; },
         "Item:", 240},
        {"text",
         [](field_props::FieldPropsState& d) {
             d.tab = field_props::kFormatTab;
             d.format = af::DateFormat{"mm/dd/yyyy"};
         },
         "Custom:", 120},
        {"text",
         [](field_props::FieldPropsState& d) {
             d.tab = field_props::kFormatTab;
             d.format = af::MaskFormat{"999-999"};
         },
         "Mask:", 160},
        {"text",
         [](field_props::FieldPropsState& d) {
             d.tab = field_props::kActionsTab;
             // The draft action's kind decides which entry is drawn beneath it: 1 gives the one
             // labelled "Value:" and 0, used in the next case, the one labelled "Script:".
             d.action_draft.kind = 1;
         },
         "Value:", 340},
        {"text",
         [](field_props::FieldPropsState& d) {
             d.tab = field_props::kActionsTab;
             d.action_draft.kind = 0;
         },
         "Script:", 340},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(open_properties_of(c.field)) << c.entry;
        c.setup(*app_.field_dialogs.dialog);
        const WidgetTree tree = show();
        const auto entry = find(tree, c.entry, "TextInput");
        ASSERT_TRUE(entry) << c.entry;
        const WidgetRect box = tree.nodes.at(*entry).bounds.value_or(WidgetRect{});
        EXPECT_NEAR(box.x1 - box.x0, c.width, 1) << c.entry;
        if (std::string_view(c.entry) == "Script:") {
            // The height is measured in text lines of the current font, so the check holds at any
            // font size. Three lines and the frame's padding must stay below four lines: with a
            // line of 13 points, the box has to be taller than 39 and lower than 52.
            const double line = ImGui::GetTextLineHeight();
            EXPECT_GT(box.y1 - box.y0, 3 * line) << "three lines of script";
            EXPECT_LT(box.y1 - box.y0, 4 * line);
        }
        if (std::string_view(c.entry) == "Default Value:") {
            // The alignment combo is recognised by its role and its current value, "Left", which
            // the field's own alignment gives it. A field aligned differently would not be found
            // this way.
            const auto alignment = std::ranges::find_if(tree.nodes, [](const auto& item) {
                return item.second.role == "ComboBox" && item.second.value == "Left";
            });
            ASSERT_NE(alignment, tree.nodes.end());
            EXPECT_LT(alignment->second.bounds->y0, box.y0) << "Alignment comes first";
        }
        click("Cancel", "Button");
    }
}

// Each item of a list has its Delete and Up buttons; Up on the first item is there but off.
TEST_F(FieldDialogsWindow, EveryListItemHasDeleteAndTheFirstNoUp) {
    FOLIONIX_REQUIRE_CORPUS();
    open("field-types.pdf");
    ASSERT_TRUE(open_properties_of("drop1", field_props::kOptionsTab));
    // With fewer than two items no Up button would be expected, and the comparison of the first
    // rows further down would have nothing to compare.
    const std::size_t items = app_.field_dialogs.dialog->items.size();
    ASSERT_GE(items, 2u);
    const WidgetTree tree = show();
    std::vector<double> ups;
    std::vector<double> deletes;
    for (const auto& [id, node] : tree.nodes) {
        if (node.role != "Button" || !node.bounds)
            continue;
        if (node.label == "Up") {
            // An Up button that is drawn must also work. The first item is not given a disabled
            // one: it has none, as the counts below require.
            EXPECT_FALSE(node.disabled);
            ups.push_back(node.bounds->y0);
        }
        if (node.label == "Delete")
            deletes.push_back(node.bounds->y0);
    }
    // The order of the nodes in the tree need not be the order on the screen, so both lists of top
    // edges are sorted before the first entries are taken as the uppermost buttons.
    std::ranges::sort(ups);
    std::ranges::sort(deletes);
    ASSERT_EQ(deletes.size(), items);
    // Three items, for example, need three Deletes and two Ups. A button without bounds was
    // skipped in the loop above and so makes a count fall short.
    ASSERT_EQ(ups.size(), items - 1) << "every item but the first can go up";
    EXPECT_GT(ups.front(), deletes.front() + 1) << "the first row has no Up";
    click("Cancel", "Button");
}

// An action's row: the trigger's name and the action's summary as two texts side by side,
// nothing joined between them, and Delete at the right.
TEST_F(FieldDialogsWindow, AnActionRowShowsItsTriggerThenItsSummary) {
    FOLIONIX_REQUIRE_CORPUS();
    namespace af = folionix::forms;
    open("field-types.pdf");
    ASSERT_TRUE(open_properties_of("text", field_props::kActionsTab));
    const struct {
        af::ActionTrigger trigger;
        af::FieldAction action;
        const char* name;
    } cases[] = {
        {af::ActionTrigger::MouseUp, {af::UriFieldAction{"https://example.org/"}}, "Mouse Up"},
        {af::ActionTrigger::Focus, {af::GoToPageFieldAction{2}}, "On Focus"},
    };
    auto& actions = app_.field_dialogs.dialog->actions;
    // The field's own actions are removed from the record, so the rows drawn are the two from the
    // table and a label found belongs to one of them.
    actions.clear();
    for (const auto& c : cases)
        actions.push_back({c.trigger, c.action});
    const WidgetTree tree = show();
    for (const auto& c : cases) {
        // The expected text comes from the action's own describe(), so this test fixes the layout
        // of the row but not the wording of the summary.
        const std::string summary = c.action.describe();
        SCOPED_TRACE(summary);
        const auto trigger = find(tree, c.name, "Label");
        const auto described = find(tree, summary, "Label");
        ASSERT_TRUE(trigger && described) << "two texts, not one joined line";
        const WidgetRect t = tree.nodes.at(*trigger).bounds.value_or(WidgetRect{});
        const WidgetRect d = tree.nodes.at(*described).bounds.value_or(WidgetRect{});
        EXPECT_NEAR(t.y0, d.y0, 1) << "one row";
        EXPECT_LT(t.x1, d.x0) << "the trigger first";
        // Finding the two texts is not enough, since a row could show them joined as well. This
        // rules out a single label with a colon between the trigger and the summary.
        EXPECT_FALSE(find(tree, std::string(c.name) + ": " + summary, "Label"));
    }
    click("Cancel", "Button");
}

TEST_F(FieldDialogsWindow, TheRangeBoundsStandSideBySideInOneRow) {
    FOLIONIX_REQUIRE_CORPUS();
    open("field-types.pdf");
    ASSERT_TRUE(open_properties_of("text", field_props::kValidateTab));
    // The range condition is picked first, and the two bounds are looked up in a frame drawn after
    // that click. No role is given, so the label alone decides what is clicked.
    click("Field value is in range:");
    const WidgetTree tree = show();
    const auto from = find(tree, "From:", "CheckBox");
    const auto to = find(tree, "To:", "CheckBox");
    ASSERT_TRUE(from && to);
    const WidgetRect a = tree.nodes.at(*from).bounds.value_or(WidgetRect{});
    const WidgetRect b = tree.nodes.at(*to).bounds.value_or(WidgetRect{});
    EXPECT_NEAR(a.y0, b.y0, 1) << "one horizontal row";
    EXPECT_GT(b.x0, a.x1) << "To: after From:";
    click("Cancel", "Button");
}

TEST_F(FieldDialogsWindow, DuplicateFieldCopiesOntoTheChosenRange) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::uint64_t id = open("manual-appearances-rotated.pdf");
    const auto before = fields(id);
    ASSERT_FALSE(before.empty());
    const std::string name = before.front().name;
    // The dialog is opened directly here, not through a command, so the selection must be set
    // first: the first frame builds the request from it, and without one there would be nothing to
    // duplicate.
    app_.field_dialogs.selections[id].primary = forms::SelectedWidget{name, 0};
    app_.dialog.open(Dialog::DuplicateField);
    WidgetTree tree = show();
    ASSERT_TRUE(app_.field_dialogs.duplicate) << "opening fills the request from the selection";
    EXPECT_TRUE(app_.field_dialogs.duplicate->all_pages);
    EXPECT_EQ(app_.field_dialogs.duplicate->to, 9u);
    EXPECT_TRUE(find(tree, "Duplicate \"" + name + "\" onto:", "Label"));
    EXPECT_TRUE(find(tree, "of 9", "Label"));

    app_.field_dialogs.duplicate->all_pages = false;
    app_.field_dialogs.duplicate->from = 8;
    // The range is put the wrong way round on purpose, from 8 to 2. Drawing a frame raises the end
    // to 8, which leaves a range of a single page rather than an empty one.
    app_.field_dialogs.duplicate->to = 2;
    show();
    EXPECT_EQ(app_.field_dialogs.duplicate->to, 8u) << "the end follows the start";
    const std::size_t widgets_before = before.front().widgets.size();
    click("OK", "Button");
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_FALSE(app_.field_dialogs.duplicate);
    const auto after = fields(id);
    const auto copied = std::ranges::find(after, name, &folionix::forms::Field::name);
    ASSERT_NE(copied, after.end());
    // A range from 8 to 8 covers one page, so the field gains one widget. The copy belongs to the
    // same field and is not a new field under another name.
    EXPECT_EQ(copied->widgets.size(), widgets_before + 1);
    EXPECT_TRUE(std::ranges::any_of(copied->widgets, [](const folionix::forms::Widget& w) {
        // The dialog counts pages from 1 and a widget's page counts from 0, so the copy made on
        // page 8 is found at 7.
        return w.page == std::optional<std::uint64_t>(7);
    }));
}

// Opening one kind of properties dialog drops the other's record, also when the one-field
// path finds no field to show, which it does without a word.
TEST_F(FieldDialogsWindow, OpeningOnePropertiesDialogDropsTheOthersRecord) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::uint64_t id = open("field-types.pdf");
    auto& selection = app_.field_dialogs.selections[id];
    selection.primary = forms::SelectedWidget{"text", 0};
    dialogs::open_field_properties(app_, app_.field_dialogs);
    ASSERT_TRUE(app_.field_dialogs.dialog);

    selection.others = {{"text2", 0}};
    dialogs::open_field_properties(app_, app_.field_dialogs);
    ASSERT_TRUE(app_.field_dialogs.shared);
    EXPECT_FALSE(app_.field_dialogs.dialog) << "the one-field record is dropped";

    // The whole selection is replaced, which also empties `others`. With "text2" still among them,
    // the command would take the shared path, and this step is about the path for one field.
    selection = forms::FieldSelection{forms::SelectedWidget{"no such field", 0}, {}};
    // The text is cleared beforehand, so that a message found afterwards can only have come from
    // this command.
    app_.status_text.reset();
    dialogs::open_field_properties(app_, app_.field_dialogs);
    EXPECT_FALSE(app_.field_dialogs.shared) << "dropped even though no dialog opens";
    EXPECT_FALSE(app_.field_dialogs.dialog);
    // Reading the optional in the message is fine: the streamed part of an EXPECT macro is
    // evaluated only when the check fails, and here that means there is a text to print.
    EXPECT_FALSE(app_.status_text) << *app_.status_text;
}

// With no field selected the command does nothing: no dialog, no message, and no field of the
// page becomes selected behind the user's back.
TEST_F(FieldDialogsWindow, TheCommandWithNoFieldSelectedDoesNothing) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::uint64_t id = open("field-types.pdf");
    app_.status_text.reset();
    dialogs::open_field_properties(app_, app_.field_dialogs);
    EXPECT_FALSE(app_.field_dialogs.dialog);
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_FALSE(app_.status_text) << *app_.status_text;
    // Looking up a document without a selection creates an empty one, so this check works whether
    // or not the command left an entry behind. It must not have filled in a primary.
    EXPECT_FALSE(app_.field_dialogs.selections[id].primary);
}

// Cancel leaves nothing of the shared dialog behind: its record of the fields goes with it.
TEST_F(FieldDialogsWindow, CancellingSharedPropertiesDropsTheirRecord) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::uint64_t id = open("field-types.pdf");
    ASSERT_TRUE(open_shared_properties_of(id, "text", {{"text2", 0}}));
    click("Cancel", "Button");
    // One more frame without input follows the click, so the dialog and its record are examined
    // after a frame that began with Cancel already handled.
    frame();
    EXPECT_FALSE(app_.dialog.is_open());
    EXPECT_FALSE(app_.field_dialogs.shared);
}

TEST_F(FieldDialogsWindow, SharedPropertiesChangeEveryTickedFieldAsOneStep) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::uint64_t id = open("field-types.pdf");
    // "text" is given twice, as the primary field and among the others. The record has to list it
    // once with the primary first, and the count on the dialog must say 2 and not 3.
    ASSERT_TRUE(open_shared_properties_of(id, "text", {{"text2", 0}, {"text", 0}}));
    EXPECT_EQ(app_.dialog.id, static_cast<std::uint8_t>(Dialog::BulkFieldProps));
    EXPECT_EQ(app_.field_dialogs.shared->names, (std::vector<std::string>{"text", "text2"}));
    const WidgetTree tree = show();
    const auto title = find(tree, "Shared Field Properties", "Label");
    const auto count = find(tree, "2 fields selected", "Label");
    ASSERT_TRUE(title && count);
    ASSERT_TRUE(tree.nodes.at(*title).bounds && tree.nodes.at(*count).bounds);
    // The toolkit puts its item spacing between two items that follow each other, so a gap of
    // exactly that size shows that no extra spacer stands between title and count.
    EXPECT_NEAR(tree.nodes.at(*count).bounds->y0 - tree.nodes.at(*title).bounds->y1,
                ImGui::GetStyle().ItemSpacing.y, 0.5)
        << "the count right under the title";
    const auto note = find(tree, "Only checked properties will change. Mixed means the selected "
                                 "fields have different values.", "Label");
    const auto general = find(tree, "General");
    ASSERT_TRUE(note && general);
    ASSERT_TRUE(tree.nodes.at(*note).bounds && tree.nodes.at(*general).bounds);
    // The spacer is an item too, so the toolkit's spacing comes both before and after it. With a
    // spacing of 4 points, the distance from note to tabs is 8 + 4 + 4 = 16.
    EXPECT_NEAR(tree.nodes.at(*general).bounds->y0 - tree.nodes.at(*note).bounds->y1,
                8 + ImGui::GetStyle().ItemSpacing.y * 2, 0.5)
        << "8 points between the note and the tabs";

    click("OK", "Button");
    EXPECT_FALSE(app_.dialog.is_open()) << "nothing ticked: closes without a change";
    EXPECT_FALSE(document(id).modified);

    // The first OK closed the dialog, so the command has to be run again to get a new record. The
    // selection is still in place from before.
    dialogs::open_field_properties(app_, app_.field_dialogs);
    ASSERT_TRUE(app_.field_dialogs.shared);
    // The value to write comes first and the row's tick comes last; without the tick, the value
    // would be ignored by OK.
    app_.field_dialogs.shared->read_only = {true, false, true};
    click("OK", "Button");
    EXPECT_FALSE(app_.dialog.is_open());
    for (const auto& field : fields(id)) {
        if (field.name == "text" || field.name == "text2") {
            EXPECT_TRUE(field.read_only()) << field.name;
        }
    }
    // The count of one covers both confirmations: the first OK, with nothing ticked, must not have
    // left a step either. A single undo then takes the change back from both fields.
    ASSERT_EQ(document(id).undo.size(), 1u) << "one undoable step for both fields";
    EXPECT_EQ(document(id).undo.back().label, "Change field properties");
}

// The active tab's grid scrolls in an area of its own between the tabs and the OK row: as tall
// as its rows while they fit in 430 points, else 430 points high and scrolling; the separator
// under it shows.
TEST_F(FieldDialogsWindow, TheSharedGridScrollsInAnAreaOfItsOwn) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::uint64_t id = open("field-types.pdf");
    // The grid's area does not appear by a label of its own, so it is looked up in ImGui's
    // internal list of windows. ImGui builds the name of a child window from its parent's name and
    // an id, hence the search for a part of the name. Windows stay in that list after they stop
    // being drawn, which is why `Active` is checked as well.
    const auto grid_area = []() -> const ImGuiWindow* {
        for (const ImGuiWindow* window : GImGui->Windows) {
            if (window->Active && std::string_view(window->Name).find("##shared-grid") !=
                                      std::string_view::npos)
                return window;
        }
        return nullptr;
    };
    struct Case {
        float font_scale;  // larger type makes the same rows taller than the area
        bool scrolls;
    };
    for (const Case c : {Case{1, false}, Case{3, true}}) {
        SCOPED_TRACE(c.font_scale);
        // Tripling the type makes the same few rows higher than 430 points, so the scrolling case
        // needs no larger selection of fields. The display grows along with it, from 1200 to 1800
        // points high.
        ImGui::GetIO().FontGlobalScale = c.font_scale;
        // A window tall enough for the whole dialog: only the grid's own area may scroll.
        ImGui::GetIO().DisplaySize = ImVec2(1200, 300 * c.font_scale + 900);
        ASSERT_TRUE(show_shared_record(id, {"text", "text2"}, field_props::SharedTab::Options));
        show();
        const WidgetTree tree = frame();  // the area takes its rows' height from the frame before
        const ImGuiWindow* area = grid_area();
        ASSERT_NE(area, nullptr) << "the grid has no area of its own";
        if (c.scrolls) {
            EXPECT_FLOAT_EQ(area->Size.y, 430);
            EXPECT_GT(area->ScrollMax.y, 0);
        } else {
            EXPECT_LT(area->Size.y, 430);
            EXPECT_NEAR(area->Size.y, area->ContentSize.y, 0.5) << "as tall as its rows";
            EXPECT_FLOAT_EQ(area->ScrollMax.y, 0);
        }
        const auto general = find(tree, "General", "Button");
        const auto ok = find(tree, "OK", "Button");
        ASSERT_TRUE(general && ok);
        // Together with the next check, this fixes the order from top to bottom: the tabs end
        // before the area begins, and OK begins after it ends. So neither of them moves when the
        // grid is scrolled.
        EXPECT_LE(tree.nodes.at(*general).bounds->y1, area->Pos.y) << "the tabs above it";
        EXPECT_GE(tree.nodes.at(*ok).bounds->y0, area->Pos.y + area->Size.y) << "OK below it";
        // Between the area and the OK row a separator shows: drawn inside its clip rectangle.
        const ImU32 line = ImGui::GetColorU32(ImGuiCol_Separator);
        const float below = area->Pos.y + area->Size.y;
        const float above = tree.nodes.at(*ok).bounds->y0;
        bool separator_shown = false;
        // A separator is not a widget in the tree, so the test looks for it in the vertices of the
        // finished frame. ImGui keeps this data valid until the next frame begins, so it has to be
        // read before anything else is drawn.
        const ImDrawData* data = ImGui::GetDrawData();
        for (int l = 0; data != nullptr && l < data->CmdListsCount; ++l) {
            const ImDrawList& list = *data->CmdLists[l];
            for (const ImDrawCmd& cmd : list.CmdBuffer) {
                for (unsigned e = 0; e < cmd.ElemCount; ++e) {
                    // An index counts from the command's own vertex offset, and its position in
                    // the index buffer from the command's index offset. Leaving out either one
                    // would read vertices that belong to another command.
                    const ImDrawVert& v = list.VtxBuffer[static_cast<int>(
                        cmd.VtxOffset + list.IdxBuffer[static_cast<int>(cmd.IdxOffset + e)])];
                    // The vertex must have the separator's colour and lie between the bottom of
                    // the area and the top of OK. It must also lie inside the clip rectangle,
                    // whose y and w are its top and bottom: a line that is drawn but clipped away
                    // is in the buffer yet not visible.
                    if (v.col == line && v.pos.y >= below && v.pos.y <= above &&
                        v.pos.y >= cmd.ClipRect.y && v.pos.y <= cmd.ClipRect.w)
                        separator_shown = true;
                }
            }
        }
        EXPECT_TRUE(separator_shown);
        app_.dialog.close();
    }
    // Scale and display size belong to the ImGui context and not to the dialog, so closing the
    // dialog does not undo them. They are set back for whatever is drawn next.
    ImGui::GetIO().FontGlobalScale = 1;
    ImGui::GetIO().DisplaySize = ImVec2(1200, 900);
}

// Each OK asks for its own outcome: the shared dialog for the properties of the selected fields,
// the one field's window for the edit of that field; neither asks for the other's.
TEST_F(FieldDialogsWindow, EachOkAsksForItsOwnOutcome) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::uint64_t id = open("field-types.pdf");
    // One frame of a dialog's body alone in a plain window: what it asked for.
    const auto body_frame = [](auto&& body, const std::optional<std::uint64_t>& click,
                               WidgetTree& tree) {
        // The order of calls matters. The registry needs the click before the widgets are drawn,
        // since a widget learns of it while it is being drawn, and the tree is complete only once
        // the frame is rendered and ended. The outcome is returned without being applied, so the
        // document and the record stay as they are.
        std::vector<std::pair<WidgetAction, std::uint64_t>> actions;
        if (click) actions.emplace_back(WidgetAction::Click, *click);
        widgets::registry().begin_frame(std::move(actions));
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1100, 850));
        widgets::begin_window("Body##ok-outcome");
        dialogs::DialogOutcome outcome;
        body(outcome);
        widgets::end_window();
        ImGui::Render();
        tree = widgets::registry().end_frame();
        return outcome;
    };
    struct Case {
        const char* dialog;
        bool shared;
        bool apply_field_properties;
        bool apply_field_edit;
    };
    for (const Case& c : {Case{"selected fields", true, true, false},
                          Case{"one field", false, false, true}}) {
        SCOPED_TRACE(c.dialog);
        // Both records are emptied, so each case starts with the one it makes itself and the body
        // drawn below cannot pick up the other's.
        app_.field_dialogs.dialog.reset();
        app_.field_dialogs.shared.reset();
        if (c.shared) {
            ASSERT_TRUE(show_shared_record(id, {"text", "text2"}, field_props::SharedTab::General));
        } else {
            ASSERT_TRUE(open_properties_of("text"));
        }
        const auto body = [&](dialogs::DialogOutcome& outcome) {
            if (c.shared) {
                forms::shared_properties_body(app_.field_dialogs, outcome);
            } else {
                dialogs::field_props_body(app_.field_dialogs, outcome);
            }
        };
        WidgetTree tree;
        // The first frame only lets the layout settle, and its outcome is dropped. The second has
        // to show that drawing alone asks for nothing, and it supplies the id of OK for the third.
        body_frame(body, std::nullopt, tree);
        const dialogs::DialogOutcome unclicked = body_frame(body, std::nullopt, tree);
        EXPECT_FALSE(unclicked.apply_field_properties || unclicked.apply_field_edit);
        const auto ok = find(tree, "OK", "Button");
        ASSERT_TRUE(ok);
        // The id found in the earlier frame is used for a click in this one, which relies on a
        // widget keeping its id from frame to frame. `ok` is a copy, so it survives `tree` being
        // overwritten by the call.
        const dialogs::DialogOutcome confirmed = body_frame(body, ok, tree);
        EXPECT_EQ(confirmed.apply_field_properties, c.apply_field_properties);
        EXPECT_EQ(confirmed.apply_field_edit, c.apply_field_edit);
    }
}

// The rows a tab offers follow what the selection is made of, top to bottom.
TEST_F(FieldDialogsWindow, SharedRowsFollowTheKindsSelected) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::uint64_t id = open("field-types.pdf");
    struct Case {
        std::vector<std::string> names;
        field_props::SharedTab tab;
        std::vector<std::string> rows;
        // Tells whether the tab row offers Options for this selection. It is true unless a case
        // says otherwise, as the two that mix a text field with a check box do.
        bool options_tab = true;
    };
    using Tab = field_props::SharedTab;
    const Case cases[] = {
        {{"text", "checkbox1"}, Tab::General, {"Tooltip:", "Read Only", "Required", "Locked"}, false},
        {{"checkbox1", "checkbox2"},
         Tab::Appearance,
         {"Border Color:", "Fill Color:", "Line Thickness:", "Line Style:"}},
        {{"checkbox1", "checkbox2"}, Tab::Options, {"Button Style:"}},
        {{"text", "text2"},
         Tab::Options,
         {"Alignment:", "Multi-line", "Character limit:", "Scroll long text", "Check spelling",
          "Password", "Comb of characters", "Field is used for file selection"}},
        {{"drop1", "combolist1"},
         Tab::Options,
         {"Alignment:", "Sort items", "Commit selected value immediately",
          "Allow user to enter custom text"}},
        {{"list1", "drop1"}, Tab::Options,
         {"Alignment:", "Sort items", "Commit selected value immediately"}},
        // Text fields with check boxes: no Options tab; an Options tab left active still shows
        // its grid, which has no rows for them.
        {{"text", "checkbox1"}, Tab::Options, {}, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(show_shared_record(id, c.names, c.tab));
        const WidgetTree tree = show();
        std::vector<std::pair<double, std::string>> ticks;
        for (const auto& [node_id, node] : tree.nodes) {
            // A row begins with a check box that carries the property's name, so these boxes give
            // the list of rows. "No color" is also a check box, but it is part of a colour row's
            // editor and would be counted as a row of its own.
            if (node.role == "CheckBox" && node.label != "No color" && node.bounds)
                ticks.emplace_back(node.bounds->y0, node.label.value_or(""));
        }
        // Sorting by the top edge gives the order seen on the screen, which the expected lists
        // follow. The tree's own order is not relied on.
        std::ranges::sort(ticks);
        std::vector<std::string> rows;
        for (const auto& tick : ticks)
            rows.push_back(tick.second);
        EXPECT_EQ(rows, c.rows) << c.names[0] << " + " << c.names[1];
        EXPECT_EQ(find(tree, "Options", "").has_value(), c.options_tab) << c.names[0];
        // Only the active tab is marked, none when the row does not offer it.
        const std::array<std::string_view, 3> tab_names{"General", "Appearance", "Options"};
        for (std::size_t t = 0; t < tab_names.size(); ++t) {
            // A tab that isn't offered has no button, and there is nothing to check for it. In the
            // last case, where Options is active but not offered, General and Appearance must
            // therefore both report that they are not selected.
            if (const auto tab_button = find(tree, tab_names[t], "Button")) {
                EXPECT_EQ(tree.nodes.at(*tab_button).selected,
                          std::optional<bool>(static_cast<std::size_t>(c.tab) == t))
                    << tab_names[t];
            }
        }
        app_.dialog.close();
    }
}

// Every editor sits in an area of its own, one line high, greyed out and deaf while its row is
// unticked: a wide editor cannot spill into the "Mixed" column, and no two rows share editor state.
TEST_F(FieldDialogsWindow, EachSharedEditorHasAnAreaOfItsOwn) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::uint64_t id = open("field-types.pdf");
    using Tab = field_props::SharedTab;
    const std::pair<std::vector<std::string>, Tab> cases[] = {
        {{"text", "text2"}, Tab::General},
        {{"text", "text2"}, Tab::Appearance},
        {{"text", "text2"}, Tab::Options},
        {{"checkbox1", "checkbox2"}, Tab::Options},
    };
    for (const auto& [names, tab] : cases) {
        // These are the steps of show_shared_record written out, because the ticks have to be set
        // on the record before it is handed to the application. The check boxes' Options tab has
        // Button Style as its one row, which none of the three ticks touches, so it covers a tab
        // where nothing is ticked.
        auto shared = field_props::read_shared_props(*document(id).document, fields(id), names, id);
        ASSERT_TRUE(shared) << shared.error();
        shared->tab = tab;
        shared->tooltip.apply = true;  // one ticked row among the unticked ones
        shared->font_size.apply = true;
        shared->alignment.apply = true;
        app_.field_dialogs.shared = std::move(*shared);
        app_.dialog.open(Dialog::BulkFieldProps);
        const WidgetTree tree = show();
        std::vector<const WidgetNode*> ticks;
        std::vector<const WidgetNode*> areas;
        for (const auto& [node_id, node] : tree.nodes) {
            if (node.role == "CheckBox" && node.label != "No color" && node.bounds)
                ticks.push_back(&node);
            // Groups without children are passed over, as they hold no editor. The pointers
            // collected here lead into `tree`, which lives until the end of this case.
            if (node.role == "Group" && node.bounds && !node.children.empty())
                areas.push_back(&node);
        }
        ASSERT_FALSE(ticks.empty());
        for (const WidgetNode* tick : ticks) {
            const WidgetRect& t = *tick->bounds;
            const auto same_line = [&](const WidgetNode* area) {
                // An area belongs to a row when it starts to the right of the tick box and the two
                // overlap in height. For a box from 100 to 120, an area from 100 to 120 counts,
                // while one that starts at 124 belongs to the row below.
                return area->bounds->x0 >= t.x1 && area->bounds->y0 < t.y1 && area->bounds->y1 > t.y0;
            };
            const auto area = std::ranges::find_if(areas, same_line);
            ASSERT_NE(area, areas.end()) << *tick->label << ": the editor has no area of its own";
            // Finding one area is not enough: a second on the same line would mean that the row's
            // editor is split up or that a neighbour reaches into it.
            EXPECT_EQ(std::ranges::count_if(areas, same_line), 1) << *tick->label;
            EXPECT_NEAR((*area)->bounds->y1 - (*area)->bounds->y0, t.y1 - t.y0, 0.5)
                << *tick->label << ": one line high";
            const bool ticked = tick->toggled == Toggled::True;
            for (const std::uint64_t child : (*area)->children) {
                const WidgetNode& editor = tree.nodes.at(child);
                // The check works both ways: an unticked row's widgets must be disabled, and a
                // ticked row's must not be.
                EXPECT_EQ(editor.disabled, !ticked) << *tick->label << " / " << editor.role;
                if (editor.bounds) {
                    EXPECT_LE(editor.bounds->x1, (*area)->bounds->x1 + 0.5) << *tick->label;
                }
            }
        }
        app_.dialog.close();
    }
}

// The Font row names the selection's own font until ticked, then the standard font to write;
// "No color" unticked gives black.
TEST_F(FieldDialogsWindow, SharedFontAndColourRowsShowWhatWillBeWritten) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::uint64_t id = open("field-types.pdf");
    ASSERT_TRUE(show_shared_record(id, {"text", "text2"}, field_props::SharedTab::Appearance));
    field_props::SharedFieldProps& shared = *app_.field_dialogs.shared;
    // The values are put into the record by hand, so the test does not depend on which fonts and
    // colours the two fields of the document have. The font's last member is its tick, off at
    // first, and the fill row's is on, so that its "No color" box can be clicked.
    shared.font_name = "Mixed";
    shared.font = {1, true, false};
    shared.fill_colour = {{}, false, true};
    const auto font_value = [&] {
        const WidgetTree tree = show();
        for (const auto& [node_id, node] : tree.nodes) {
            // The combo box is recognised by its value, one of the two names the test expects.
            // Should it show something else, the result is "none" and the comparison fails.
            if (node.role == "ComboBox" && (node.value == "Mixed" || node.value == "Times Roman"))
                return node.value.value_or("");
        }
        return std::string("none");
    };
    EXPECT_EQ(font_value(), "Mixed");
    app_.field_dialogs.shared->font.apply = true;
    // Ticking the row switches the text from the name read from the selection to the entry chosen
    // for writing; entry 1 is Times Roman.
    EXPECT_EQ(font_value(), "Times Roman");

    WidgetTree tree = show();
    std::vector<std::pair<double, std::uint64_t>> no_colour;
    for (const auto& [node_id, node] : tree.nodes) {
        if (node.label == "No color" && node.bounds)
            no_colour.emplace_back(node.bounds->y0, node_id);
    }
    // The border row and the fill row each have such a box, and a search by label would return
    // just one of them. Sorted by height, the second is the fill row's, and it is clicked by its
    // id.
    ASSERT_EQ(no_colour.size(), 2u);
    std::ranges::sort(no_colour);
    frame({{WidgetAction::Click, no_colour[1].second}});  // the fill row's, while ticked
    EXPECT_EQ(app_.field_dialogs.shared->fill_colour.value, (widgets::OptionalColour{true, {0, 0, 0}}));
}

TEST_F(FieldDialogsWindow, SharedPropertiesStayOpenWhenTheTabChanged) {
    FOLIONIX_REQUIRE_CORPUS();
    const std::uint64_t id = open("field-types.pdf");
    ASSERT_TRUE(open_shared_properties_of(id, "text", {{"text2", 0}}));
    app_.field_dialogs.shared->required = {true, false, true};
    // Opening a second document makes it the active one, while the record still belongs to the
    // first. OK compares nothing but refuses: applying the record now could change fields of the
    // wrong document.
    open("listbox.pdf");
    click("OK", "Button");
    EXPECT_TRUE(app_.dialog.is_open());
    // The complaint is kept in the record, so both the dialog and the record have to outlive the
    // refused OK; the user does not lose what was entered.
    EXPECT_EQ(app_.field_dialogs.shared->message,
              "The document changed while you were editing field properties.");
    EXPECT_FALSE(document(id).modified);
}

// The dialogs are opened by their ids without anything to show, and no document is open that a
// record could be made from. One frame has to be enough to close each of them, as its body would
// have no record to draw.
TEST_F(FieldDialogsWindow, ADialogWithoutItsRecordClosesAtOnce) {
    app_.dialog.open(Dialog::FieldProps);
    show();
    EXPECT_FALSE(app_.dialog.is_open());
    app_.dialog.open(Dialog::DuplicateField);
    show();
    EXPECT_FALSE(app_.dialog.is_open());
    app_.dialog.open(Dialog::BulkFieldProps);
    show();
    EXPECT_FALSE(app_.dialog.is_open());
}

// The frame's spaces: the tab row stands 6 points below the title and the tab's first row 6
// points below the tabs, with nothing between; "Borders and Colors" follows the text-style rows
// with its heading's own space only, where "Common Properties" has 12 points more.
TEST_F(FieldDialogsWindow, TheFramesSpacesAreTheOnesTheDialogNames) {
    FOLIONIX_REQUIRE_CORPUS();
    open("field-types.pdf");
    // Unlike find(), this goes on to the last node with the label and passes over nodes without
    // bounds, so a result always carries a box that can be measured.
    const auto box = [](const WidgetTree& tree, std::string_view label) {
        std::optional<WidgetRect> found;
        for (const auto& [id, node] : tree.nodes) {
            if (node.label == label && node.bounds) found = node.bounds;
        }
        return found;
    };
    ASSERT_TRUE(open_properties_of("checkbox1", field_props::kOptionsTab));
    WidgetTree tree = show();
    const auto title = box(tree, "Check Box Properties");
    const auto tab = box(tree, "Options");
    const auto first_row = box(tree, "Export Value: Yes");
    ASSERT_TRUE(title && tab && first_row);
    // The two gaps are compared with each other and not with a fixed number, so whatever spacing
    // the toolkit adds to both cancels out.
    EXPECT_NEAR(first_row->y0 - tab->y1, tab->y0 - title->y1, 1.5);
    click("Cancel", "Button");

    ASSERT_TRUE(open_properties_of("text", field_props::kGeneralTab));
    tree = show();
    const auto tooltip = box(tree, "Tooltip:");
    const auto common = box(tree, "COMMON PROPERTIES");
    // The tab is changed in the open record, so both headings are measured in the same dialog. The
    // positions taken from the General tab are copies and stay valid when `tree` is replaced.
    app_.field_dialogs.dialog->tab = field_props::kAppearanceTab;
    tree = show();
    const auto colour = box(tree, "Text Color:");
    const auto borders = box(tree, "BORDERS AND COLORS");
    ASSERT_TRUE(tooltip && common && colour && borders);
    // The 12 points are a spacer, which takes the toolkit's item spacing after it as well.
    EXPECT_NEAR((common->y0 - tooltip->y1) - (borders->y0 - colour->y1),
                12 + ImGui::GetStyle().ItemSpacing.y, 1.5);
    click("Cancel", "Button");
}

}  // namespace
}  // namespace folionix::ui
