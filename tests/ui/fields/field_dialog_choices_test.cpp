// A list's items edited in the properties dialog: the option pairs the user did not touch keep
// their export values, also when a shown text is empty or shared by two options, and the
// default names an option by its export value.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/session/engine.hpp"
#include "forms/field_list.hpp"
#include "support/command_output.hpp"
#include "support/pdf_text.hpp"
#include "support/temp_path.hpp"
#include "ui/field_props/field_changes.hpp"
#include "ui/field_props/field_rules.hpp"

namespace folionix::ui::field_props {
namespace {

// Covers the awkward pairs: "b" shows an empty text, "c" and "d" both show "Same", and "Plain" is
// a bare string with no separate export value.
constexpr std::string_view kOptions = "[[(a) (Apple)] [(b) ()] [(c) (Same)] [(d) (Same)] (Plain)]";

// The field and its widget are one object, the fourth, which is the number the test later asks
// qpdf for. The value is "d" and the default "c", two options that look the same in the dialog.
std::string list_pdf() {
    return folionix::testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /DA (/Helv 0 Tf 0 g) >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R] >>",
        fmt::format("<< /FT /Ch /T (fruit) /Type /Annot /Subtype /Widget /Rect [50 600 200 700] "
                    "/P 3 0 R /Opt {} /V (d) /DV (c) >>",
                    kOptions),
    });
}

// qpdf's view of one object, white space squeezed.
std::string shown_object(const std::filesystem::path& file, int number) {
    std::string text = folionix::testing::command_output(
        fmt::format("qpdf --show-object={} '{}' 2>&1", number, file.string()));
    std::erase(text, '\n');
    return text;
}

// Drops spaces at the start, after "[" and before "]", and folds runs into one, so "[ [ (a)
// (Apple) ] ]" becomes "[[(a) (Apple)]]". Expected and saved text both go through it, so the
// spacing qpdf prints does not matter.
std::string squeezed(std::string text) {
    std::string out;
    for (const char c : text) {
        if (c == ' ' && (out.empty() || out.back() == '[' || out.back() == ' '))
            continue;
        if (c == ']' && !out.empty() && out.back() == ' ')
            out.pop_back();
        out += c;
    }
    return out;
}

TEST(FieldDialogChoices, EditingOneItemKeepsEveryOtherPair) {
    struct Case {
        const char* what;
        void (*edit)(FieldPropsState&);
        std::string opt_after;
        std::string dv_after;
    };
    // Swapping the two "Same" items must carry their export values along, which the shown text
    // alone could not tell apart. Picking "Apple" as the default has to be written as its export
    // value "a", with the options untouched.
    const Case cases[] = {
        {"an item added",
         [](FieldPropsState& d) {
             d.item_draft = "New";
             add_item(d);
         },
         "[[(a) (Apple)] [(b) ()] [(c) (Same)] [(d) (Same)] (Plain) (New)]", "/DV (c)"},
        {"the second of two equal texts moved up",
         [](FieldPropsState& d) { std::swap(d.items[2], d.items[3]); },
         "[[(a) (Apple)] [(b) ()] [(d) (Same)] [(c) (Same)] (Plain)]", "/DV (c)"},
        {"the first item deleted",
         [](FieldPropsState& d) { d.items.erase(d.items.begin()); },
         "[[(b) ()] [(c) (Same)] [(d) (Same)] (Plain)]", "/DV (c)"},
        {"another default picked",
         [](FieldPropsState& d) { d.default_value = "Apple"; }, std::string(kOptions), "/DV (a)"},
    };
    // Every case opens its own document in a new engine, so no edit carries over to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Engine engine;
        const std::string original = list_pdf();
        const auto id = engine.open_bytes(
            "list.pdf", std::nullopt,
            cos::make_buffer(std::vector<std::uint8_t>(original.begin(), original.end())));
        ASSERT_TRUE(id);
        const auto fields = folionix::forms::fields(*engine.find(*id)->document).fields;
        std::optional<FieldPropsState> dialog = read_field_dialog(
            *engine.find(*id)->document, fields, "fruit", 0, kOptionsTab);
        ASSERT_TRUE(dialog);
        // The default is stored as "c" but the dialog holds its shown text. As "d" shows the same
        // text, the cases that leave the default alone also check that it does not turn into "d".
        EXPECT_EQ(dialog->default_value, "Same");
        c.edit(*dialog);
        const std::optional<engine::EditOp> edit = field_dialog_edit(*dialog);
        ASSERT_TRUE(edit);
        ASSERT_TRUE(engine.apply_change(*id, *edit));

        const auto saved = engine.write_document(*id);
        ASSERT_TRUE(saved);
        const auto file = folionix::testing::unique_temp_path("folionix-list-items.pdf");
        folionix::testing::write_bytes(file, (*saved)->bytes());
        EXPECT_EQ(std::system(("qpdf --check '" + file.string() + "' >/dev/null 2>&1").c_str()), 0);
        // Reads the field back from the saved file, so the check covers applying the edit and
        // writing the document, not just the edit itself.
        const std::string field = squeezed(shown_object(file, 4));
        EXPECT_NE(field.find("/Opt " + squeezed(c.opt_after)), std::string::npos) << field;
        EXPECT_NE(field.find(c.dv_after), std::string::npos) << field;
        // The field's current value is not part of any of these edits and must come through
        // unchanged.
        EXPECT_NE(field.find("/V (d)"), std::string::npos) << field;
        std::filesystem::remove(file);
    }
}

}  // namespace
}  // namespace folionix::ui::field_props
