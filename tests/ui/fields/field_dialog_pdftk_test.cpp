// Every field of the corpus's AcroForm files read into the properties dialog agrees with what
// pdftk reports of it: full name, tooltip, flags and, for lists, the items.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "forms/field_list.hpp"
#include "support/command_output.hpp"
#include "support/corpus.hpp"
#include "ui/field_props/field_changes.hpp"

namespace folionix::ui::field_props {
namespace {

// One record of the dump. The defaults stand for lines pdftk leaves out, so a field without a
// FieldFlags line compares as flags 0 and one without a FieldNameAlt line as an empty tooltip.
struct DumpedField {
    std::string type;
    std::string tooltip;
    std::uint32_t flags = 0;
    std::vector<std::string> options;  // the shown text of each, its display where one is given
};

// Keyed by the full field name, which is what the test looks up. Error output is discarded, so a
// run that prints nothing gives an empty map, the same result as a file without fields.
std::map<std::string, DumpedField> pdftk_fields(const std::filesystem::path& file) {
    std::istringstream lines(folionix::testing::command_output(
        "pdftk '" + file.string() + "' dump_data_fields_utf8 2>/dev/null"));
    std::map<std::string, DumpedField> fields;
    DumpedField current;
    std::string name;
    // Stores the record read so far and resets both variables, so that no flag or option leaks
    // into the next field. A record without a name is dropped.
    const auto finish = [&] {
        if (!name.empty())
            fields[name] = current;
        current = {};
        name.clear();
    };
    for (std::string line; std::getline(lines, line);) {
        // The separator comes before a record, so at the first one the name is still empty and
        // nothing is stored.
        if (line == "---") {
            finish();
            continue;
        }
        // Splitting at the first separator keeps later ones in the value: "FieldNameAlt: Note: x"
        // gives the tooltip "Note: x".
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos)
            continue;
        const std::string key = line.substr(0, colon);
        const std::string value = line.substr(colon + 2);
        if (key == "FieldName")
            name = value;
        else if (key == "FieldType")
            current.type = value;
        else if (key == "FieldNameAlt")
            current.tooltip = value;
        else if (key == "FieldFlags")
            current.flags = static_cast<std::uint32_t>(std::stoul(value));
        else if (key == "FieldStateOption")
            current.options.push_back(value);
        else if (key == "FieldStateOptionDisplay" && !current.options.empty())
            current.options.back() = value;
    }
    // No separator follows the last record, so without this call the last field would be lost.
    finish();
    return fields;
}

TEST(FieldDialogPdftk, EveryCorpusFieldReadsAsPdftkSeesIt) {
    FOLIONIX_REQUIRE_CORPUS();
    std::size_t compared = 0;
    for (const auto& item :
         std::filesystem::directory_iterator(folionix::testing::kCorpus / "forms")) {
        if (item.path().extension() != ".pdf")
            continue;
        const std::map<std::string, DumpedField> dumped = pdftk_fields(item.path());
        if (dumped.empty())
            continue;  // XFA only: no AcroForm fields
        SCOPED_TRACE(item.path().filename().string());
        auto document =
            cos::Document::open(cos::make_buffer(folionix::testing::read_file_bytes(item.path())),
                                cos::PasswordCredentials{});
        ASSERT_TRUE(document);
        const auto fields = folionix::forms::fields(*document).fields;
        for (const folionix::forms::Field& field : fields) {
            if (field.widgets.empty())
                continue;  // the dialog edits fields through a widget
            SCOPED_TRACE(field.name);
            const auto found = dumped.find(field.name);
            ASSERT_NE(found, dumped.end()) << "pdftk does not list it";
            const std::optional<FieldPropsState> dialog =
                read_field_dialog(*document, fields, field.name, 0);
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->full_name, field.name);
            // pdftk leaves out the tooltip of a radio group, whose widgets are its kids.
            constexpr std::uint32_t radio = 1u << 15;
            // Bit 15 has the value 32768. The tooltip is the one comparison skipped for such a
            // field; the checks below still run.
            if ((found->second.flags & radio) == 0) {
                EXPECT_EQ(dialog->tooltip, found->second.tooltip);
            }
            EXPECT_EQ(dialog->flags, found->second.flags);
            // The dialog keeps these two bits as separate booleans beside the whole flags word,
            // and both must agree with pdftk. Flags of 3 mean read-only and required.
            EXPECT_EQ(dialog->read_only, (found->second.flags & 1) != 0);
            EXPECT_EQ(dialog->required, (found->second.flags & 2) != 0);
            if (found->second.type == "Choice") {
                // Comparing whole vectors checks the number and order of the items as well as
                // their texts.
                std::vector<std::string> shown;
                for (const folionix::forms::ChoiceOption& item : dialog->items)
                    shown.push_back(item.shown());
                EXPECT_EQ(shown, found->second.options);
            }
            ++compared;
        }
    }
    // If every dump came back empty, each file would be skipped without a failed check; this count
    // keeps such a run from passing.
    EXPECT_GT(compared, 50u) << "the corpus's forms were not read";
}

}  // namespace
}  // namespace folionix::ui::field_props
