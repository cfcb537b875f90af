#include <gtest/gtest.h>

#include "ui/forms/fields_panel_rows.hpp"

namespace folionix::ui::forms {
namespace {

using folionix::forms::Field;
using folionix::forms::Widget;

Field make_field(std::string name, std::vector<std::pair<std::optional<std::uint64_t>, std::optional<std::uint64_t>>> widgets) {
    Field f;
    f.name = std::move(name);
    for (auto [page, tab] : widgets) {
        Widget w;
        w.page = page;
        w.tab_order = tab;
        f.widgets.push_back(w);
    }
    return f;
}

render::inspect::FieldInfo entry(std::string name, std::optional<std::uint64_t> page) {
    render::inspect::FieldInfo e;
    e.name = std::move(name);
    e.page = page;
    return e;
}

std::vector<std::string> listed(const std::vector<FieldsPanelGroup>& groups) {
    std::vector<std::string> out;
    for (const FieldsPanelGroup& g : groups) {
        out.push_back(g.page ? "page " + std::to_string(*g.page) : "unplaced");
        for (const FieldsPanelRow& r : g.rows)
            out.push_back(r.entry->name + (r.widget ? "#" + std::to_string(r.widget->widget) : ""));
    }
    return out;
}

TEST(FieldsPanelRows, UnplacedFirstThenPagesInTabOrderUnmatchedLast) {
    const std::vector<Field> fields = {
        make_field("late", {{0, 5}}),
        make_field("early", {{0, 1}}),
        make_field("both", {{1, 9}, {0, 3}}),  // the widget on page 0 answers for that page's row
        make_field("twice", {{0, 4}}),
        make_field("twice", {{0, 0}}),  // a later field of a name already listed is never matched
        make_field("loose", {{std::nullopt, std::nullopt}}),
        make_field("bare", {}),
    };
    const std::vector<render::inspect::FieldInfo> entries = {
        entry("late", 0),  entry("unknown", 0), entry("early", 0), entry("both", 0),
        entry("both", 1),  entry("twice", 0),   entry("loose", std::nullopt),
        entry("bare", 0),  entry("far", 7),
    };
    const std::vector<std::string> expected = {
        "unplaced", "loose#0",
        "page 0",   "early#0", "both#1", "twice#0", "late#0", "unknown", "bare",
        "page 1",   "both#0",
        "page 7",   "far",
    };
    const auto groups = fields_panel_groups(entries, fields);
    EXPECT_EQ(listed(groups), expected);
    const std::vector<render::inspect::PageEntry> pages(2, render::inspect::PageEntry{"iv"});
    EXPECT_EQ(group_header(groups[0], pages).english, "Unplaced");
    EXPECT_EQ(group_header(groups[1], pages).english, "Page {label}");
    EXPECT_EQ(group_header(groups[1], pages).label, "iv");
    EXPECT_EQ(group_header(groups[3], pages).english, "Unplaced");  // beyond the page list
    EXPECT_TRUE(fields_panel_groups({}, fields).empty());
}

TEST(FieldsPanelRows, ValueSummariesCountCharactersNotBytes) {
    EXPECT_EQ(value_summary("ééééééééééééééééé1"), "ééééééééééééééééé1");  // 18
    EXPECT_EQ(value_summary("ééééééééééééééééé12"), "ééééééééééééééééé…");  // 19
    EXPECT_EQ(value_summary(""), "");
}

TEST(FieldsPanelRows, ClicksSelectExtendAndOpenProperties) {
    const SelectedWidget a{"a", 0}, a1{"a", 1}, b{"b", 0};
    const FieldsPanelRow row_a{nullptr, a}, row_a1{nullptr, a1}, row_b{nullptr, b}, unmatched{nullptr, {}};
    FieldSelection selection;

    // Outside edit mode nothing is selected or returned.
    EXPECT_FALSE(click_row(selection, row_a, false, 2, false));
    EXPECT_EQ(selection, FieldSelection{});
    EXPECT_TRUE(distinct_names(selection).empty());

    // A double click: the first click selects alone, the second opens it.
    EXPECT_FALSE(click_row(selection, row_b, true, 1, false));
    EXPECT_FALSE(click_row(selection, row_a, true, 1, false));
    EXPECT_EQ(click_row(selection, row_a, true, 2, false), a);
    EXPECT_EQ(selection, (FieldSelection{a, {}}));

    // Shift and Ctrl extend alike, double clicks included, and nothing opens.
    EXPECT_FALSE(click_row(selection, row_a1, true, 1, true));
    EXPECT_FALSE(click_row(selection, row_b, true, 1, true));
    EXPECT_EQ(selection, (FieldSelection{a, {a1, b}}));
    EXPECT_EQ(distinct_names(selection), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(click_row(selection, row_b, true, 2, true));
    EXPECT_EQ(selection, (FieldSelection{a, {a1}}));
    EXPECT_EQ(distinct_names(selection).size(), 1u);  // two widgets of one field

    // Taking out the primary hands its place to the next; a double click on a selected widget
    // keeps the whole selection.
    prepare::select_field(selection, b, true);
    prepare::select_field(selection, a, true);
    EXPECT_EQ(selection, (FieldSelection{a1, {b}}));
    EXPECT_EQ(click_row(selection, row_b, true, 2, false), b);
    EXPECT_EQ(selection, (FieldSelection{a1, {b}}));

    EXPECT_FALSE(click_row(selection, unmatched, true, 2, false));
    EXPECT_EQ(selection, (FieldSelection{a1, {b}}));

    // Without a primary widget a modifier click starts afresh: what else was listed goes.
    selection = FieldSelection{std::nullopt, {b}};
    prepare::select_field(selection, a, true);
    EXPECT_EQ(selection, (FieldSelection{a, {}}));
}

}  // namespace
}  // namespace folionix::ui::forms
