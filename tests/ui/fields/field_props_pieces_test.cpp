/*
 * Checks two pieces of the field dialogs on plain values, with no document opened: editing the
 * list of names a calculation uses, and choosing the note that goes with a tab of the shared
 * dialog.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/field_props/field_rules.hpp"
#include "ui/field_props/shared_field_props.hpp"

namespace folionix::ui::field_props {
namespace {

TEST(CalculationFields, TickedNamesJoinAtTheEndAndClearedOnesLeaveEveryCopy) {
    std::vector<std::string> fields;
    tick_calculation_field(fields, "Total", true);
    tick_calculation_field(fields, "Price", true);
    EXPECT_EQ(fields, (std::vector<std::string>{"Total", "Price"}));
    // "Price" stands at both ends, so removing just the first match would leave a copy behind. The
    // other names keep their order.
    fields = {"Price", "Total", "Tax", "Price"};
    tick_calculation_field(fields, "Price", false);
    EXPECT_EQ(fields, (std::vector<std::string>{"Total", "Tax"}));
    tick_calculation_field(fields, "total", false);  // names are compared exactly
    EXPECT_EQ(fields, (std::vector<std::string>{"Total", "Tax"}));
}

TEST(SharedFieldHints, EachTabShowsItsNoteOnlyWhereItsRowsApply) {
    struct Case {
        SharedTab tab;
        bool text_style, all_text;
        std::optional<std::string_view> hint;
    };
    // An empty hint means that the tab shows no note. The last row has text style without being
    // all text, which proves that the limit note depends on all_text alone.
    const Case cases[] = {
        {SharedTab::General, false, false, "To change locked fields, also set Locked to No."},
        {SharedTab::Appearance, true, false, "Font size 0 uses automatic sizing."},
        {SharedTab::Appearance, false, false, std::nullopt},
        {SharedTab::Options, false, true,
         "Character limit 0 means no limit. A comb of characters needs a limit."},
        {SharedTab::Options, true, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SharedFieldProps props;
        props.tab = c.tab;
        props.has_text_style = c.text_style;
        props.all_text = c.all_text;
        EXPECT_EQ(shared_tab_hint(props), c.hint) << static_cast<int>(c.tab);
    }
}

}  // namespace
}  // namespace folionix::ui::field_props
