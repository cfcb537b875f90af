/*
 * Checks that collecting the changes of a properties dialog yields a patch holding just what
 * differs from the snapshot taken when it opened. Each test edits a freshly opened state and
 * collects from it; no patch at all means nothing changed. Names are compared after trimming and
 * sizes with a small tolerance.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ui/field_props/field_changes.hpp"
#include "ui/field_props/field_dialog.hpp"
#include "ui/field_props/field_rules.hpp"

namespace folionix::ui::field_props {
namespace {

// A dialog as opened on a 12-point text field, with its snapshot.
FieldPropsState opened_field_dialog() {
    FieldPropsState d;
    d.full_name = "address.city";
    d.name = "city";
    d.font_size = 12;
    d.rect = {100, 200, 80, 20};
    // The snapshot has to be taken after the fields above are set, since any later difference
    // counts as an edit.
    d.snapshot = std::make_shared<const FieldPropsState>(d);
    return d;
}

TEST(FieldChangeSet, OnlyWhatTheUserChanged) {
    FieldPropsState d = opened_field_dialog();
    EXPECT_FALSE(collect_changes(d).has_value());

    d.name = " city ";  // trimmed, the old name: no change
    d.font_size = 12.0000001;
    EXPECT_FALSE(collect_changes(d).has_value());

    d.name = " town ";
    d.font_size = 12.01;
    const auto patch = collect_changes(d);
    ASSERT_TRUE(patch.has_value());
    EXPECT_EQ(patch->name, "town");
    EXPECT_EQ(patch->font_size, 12.01);
}

TEST(FieldChangeSet, WidgetsStayPickableAndFlagsComeInDialogOrder) {
    FieldPropsState d = opened_field_dialog();
    // The dialog's rect is x, y, width, height, while the patch holds corners; the width of 2 is
    // raised to 4.
    d.rect[2] = 2;  // width
    d.flags = kCombFlag | kPasswordFlag | 0x8000;  // 0x8000 is not the dialog's to change
    const auto patch = collect_changes(d);
    ASSERT_TRUE(patch.has_value());
    ASSERT_TRUE(patch->rect.has_value());
    EXPECT_DOUBLE_EQ(patch->rect->corners[2] - patch->rect->corners[0], 4);
    EXPECT_DOUBLE_EQ(patch->rect->corners[3] - patch->rect->corners[1], 20);
    const std::vector<std::pair<std::uint32_t, bool>> flags = {{kPasswordFlag, true},
                                                               {kCombFlag, true}};
    EXPECT_EQ(patch->flag_changes, flags);
}

}  // namespace
}  // namespace folionix::ui::field_props
