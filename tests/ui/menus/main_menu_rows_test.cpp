/*
 * Builds menu rows from an engine and an optional document id, then checks their number, order,
 * labels, shortcuts and availability. Documents are made in memory and added to the engine's list;
 * the id that comes back is what the row builder receives, so a row's state depends on what the
 * engine holds under that id. Rows are looked up by action name, not by position, wherever order
 * is not the point. The scroll height and theme rows are plain functions of a number and need no
 * engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/document_fixtures.hpp"
#include "support/menu_rows.hpp"
#include "ui/menus/command_group.hpp"
#include "ui/menus/view_menu.hpp"

namespace folionix::ui::menus {
namespace {

// Opens a generated PDF, adds it to the engine and returns its id. The document is moved into the
// list, so callers keep the id and not a reference, which a later push_back could leave dangling.
std::uint64_t open_fixture(engine::Engine& engine, const engine::testing::FixtureSpec& spec,
                           std::optional<std::string_view> password = std::nullopt) {
    auto doc = engine::Engine::open(engine.open_options(), "fixture.pdf", std::nullopt,
                                    engine::testing::build_fixture(spec), password);
    EXPECT_TRUE(doc.has_value());
    // The id must be set before the move, since the last line reads it back from the stored
    // document and the rows are later asked for by it.
    doc->id = engine.next_document_id();
    engine.documents.push_back(std::move(*doc));
    return engine.documents.back().id;
}

// A missing row fails the test by itself, so it cannot pass for a disabled one. The pointer leads
// into rows, which lives through the call even when the caller passes a temporary.
bool enabled(const MenuEntries& rows, std::string_view action) {
    const MenuEntry* row = find_action(rows, action);
    EXPECT_NE(row, nullptr) << action;
    return row != nullptr && row->enabled;
}

TEST(MainMenuRows, EveryGroupListsItsRegistryRowsInOrder) {
    engine::Engine engine;
    // The sizes are exact, so adding or removing a command in one of these groups means changing
    // its number here. They are counted with no document open: rows that cannot be used are still
    // listed.
    const std::vector<std::pair<std::string_view, std::size_t>> sizes = {
        {"File", 30}, {"Edit", 9}, {"Pages", 17}, {"Help", 2}};
    for (const auto& [group, size] : sizes) {
        EXPECT_EQ(command_group_entries(group, engine, std::nullopt).size(), size) << group;
    }
    const MenuEntries file = command_group_entries("File", engine, std::nullopt);
    EXPECT_EQ(file.front().label, "Open…");
    EXPECT_EQ(file.front().shortcut, "Ctrl+O");
    EXPECT_EQ(file.back().action, "protect.properties");
    // An unknown group name gives an empty list.
    EXPECT_TRUE(command_group_entries("Nothing", engine, std::nullopt).empty());
}

TEST(MainMenuRows, AvailabilityFollowsTheShownDocument) {
    engine::Engine engine;
    const std::uint64_t plain = open_fixture(engine, {});
    engine::testing::FixtureSpec locked;
    locked.algorithm = crypt::Algorithm::Aes128;
    // -4 has all bits set but the lowest two; clearing 8 and 1024 as well leaves -1036.
    locked.permissions = -4 & ~(8 | 1024);  // no changes, no page assembly
    const std::uint64_t restricted = open_fixture(engine, locked, "user");

    struct Case {
        std::optional<std::uint64_t> document;
        bool save, open, delete_pages, column_select;
    };
    // An id the engine does not hold gives the same rows as no document at all. The restricted
    // document loses page deletion but can still be saved, and opening a file is possible in every
    // case.
    const Case cases[] = {
        {std::nullopt, false, true, false, false},
        {plain, true, true, true, true},
        {restricted, true, true, false, true},
        {std::uint64_t{999}, false, true, false, false},  // a tab whose document is gone
    };
    for (const Case& c : cases) {
        // No document shows as 0 in the trace.
        SCOPED_TRACE(c.document.value_or(0));
        EXPECT_EQ(enabled(command_group_entries("File", engine, c.document), "file.save"), c.save);
        EXPECT_EQ(enabled(command_group_entries("File", engine, c.document), "file.open"), c.open);
        EXPECT_EQ(enabled(command_group_entries("Pages", engine, c.document), "page.delete"),
                  c.delete_pages);
        EXPECT_EQ(enabled(command_group_entries("Edit", engine, c.document), "edit.column_select"),
                  c.column_select);
    }
}

TEST(MainMenuRows, SpecialRows) {
    engine::Engine engine;
    // find_action returns a pointer into this list, so the list is kept in a local while its rows
    // are read.
    const MenuEntries edit = command_group_entries("Edit", engine, std::nullopt);
    EXPECT_EQ(find_action(edit, "edit.copy")->shortcut, "Ctrl+C");
    EXPECT_EQ(find_action(edit, "edit.redo")->shortcut, "Ctrl+Shift+Z");

    // "Open Recent" is a submenu only when there is something to list.
    for (const bool recent : {false, true}) {
        // The last argument alone tells whether there are recent files. Without them the row stays
        // in the menu as a plain disabled item.
        const MenuEntries file = command_group_entries("File", engine, std::nullopt, recent);
        const MenuEntry* row = find_action(file, "file.open_recent");
        EXPECT_EQ(row->kind, recent ? MenuEntry::Kind::Submenu : MenuEntry::Kind::Item);
        EXPECT_EQ(row->enabled, recent);
    }
}

TEST(MainMenuRows, ScrollHeightFollowsTheWindowWithAFloor) {
    // The height is the window's less 24, but at least 40: 800 gives 776, 64 lands exactly on 40,
    // 60 would give 36 and is raised, and 0 would be negative.
    EXPECT_FLOAT_EQ(menu_scroll_max_height(800), 776);
    EXPECT_FLOAT_EQ(menu_scroll_max_height(64), 40);
    EXPECT_FLOAT_EQ(menu_scroll_max_height(60), 40);
    EXPECT_FLOAT_EQ(menu_scroll_max_height(0), 40);
}

TEST(ThemeMenu, MarksTheSettingAndLeadsToAppearance) {
    for (std::uint8_t setting = 0; setting < 3; ++setting) {
        const MenuEntries rows = theme_menu_entries(setting);
        // The size is asserted because the loop below indexes the rows, and a shorter list would
        // be read past its end.
        ASSERT_EQ(rows.size(), 5u);
        // The first three rows stand in the order of the setting's values, so the row index is the
        // setting, and exactly one of them is marked.
        for (std::uint8_t i = 0; i < 3; ++i) EXPECT_EQ(rows[i].selected, i == setting);
    }
    const MenuEntries rows = theme_menu_entries(0);
    // Five rows give four labels: one row adds none to this list.
    EXPECT_EQ(labels_of(rows), (std::vector<std::string>{"Use system setting", "Light gray",
                                                        "Dark gray", "Appearance settings…"}));
    EXPECT_EQ(rows[2].action, "view.theme.dark");
    EXPECT_EQ(permission_text(true), "Allowed");
    EXPECT_EQ(permission_text(false), "Not allowed");
}

}  // namespace
}  // namespace folionix::ui::menus
