// Remove hidden information: rows from the counts, what "Remove" takes and the texts it shows.
#include <gtest/gtest.h>

#include "ui/dialogs/hidden_info.hpp"

namespace folionix::ui::dialogs {
namespace {

TEST(HiddenInfo, FoundKindsStartCheckedAndOnlyCheckedFoundKindsAreRemoved) {
    // Three bookmarks and two attachments, nothing else.
    const std::array<std::uint64_t, hidden_info_kind_count> counts{0, 2, 0, 0, 0, 0, 3, 0, 0};
    std::vector<HiddenItem> items = hidden_items(counts);
    ASSERT_EQ(items.size(), hidden_info_kind_count);
    EXPECT_TRUE(items[1].checked);
    EXPECT_TRUE(items[6].checked);
    EXPECT_FALSE(items[0].checked);

    items[1].checked = false;
    items[0].checked = true;  // a row without items never counts, even when checked
    const auto edit = remove_hidden_edit(items);
    ASSERT_TRUE(edit);
    EXPECT_EQ(std::get<engine::EditOp::RemoveHiddenInformation>(edit->data).options,
              std::vector<std::uint8_t>{6});
    EXPECT_EQ(checked_hidden_total(items), 3u);
    EXPECT_EQ(removed_hidden_status(3),
              "Removed 3 hidden items. Save to remove them from the file.");

    items[6].checked = false;
    EXPECT_FALSE(can_remove_hidden(items));
    EXPECT_FALSE(remove_hidden_edit(items));
}

TEST(HiddenInfo, CountLabelsAndTheSingularStatus) {
    EXPECT_EQ(hidden_info_count_text(0), "None found");
    EXPECT_EQ(hidden_info_count_text(1), "1");
    EXPECT_EQ(hidden_info_count_text(1000000), "1000000");
    EXPECT_EQ(removed_hidden_status(1), "Removed 1 hidden item. Save to remove them from the file.");
    EXPECT_EQ(hidden_info_label(HiddenInfoKind::LinksActionsScripts), "Links, actions and JavaScripts");
}

}  // namespace
}  // namespace folionix::ui::dialogs
