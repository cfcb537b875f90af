/*
 * Checks the JSON form in which docking layouts are stored: the fixed text of the default layout,
 * a round trip of a fuller state, what is filled in for missing members, and the exact messages
 * for input that is refused. The readers return a result that holds either the value or an error,
 * and the tests call them for whole states as well as for single parts such as a node, a size or a
 * rect.
 */
#include "tolvo/ui/docking/dock_json.hpp"
#include "tolvo/ui/docking/layout_rules.hpp"
#include "tolvo/ui/json_read.hpp"

#include <gtest/gtest.h>

using namespace folionix::tolvo_ui;
using namespace folionix::tolvo_ui::docking;

namespace {

Json J(std::string_view text) {
    return Json::parse(text);
}

std::string dump_text(const Json& v) {
    return v.dump();
}

// Member names come in alphabetical order, and floats keep a decimal point (272.0) while the index
// active is a plain 0. A change to either breaks the exact comparison below.
constexpr std::string_view kDefaultText =
    R"({"hidden":[],"layout":{"floating":[],"root":{"Split":{"axis":"Horizontal","first":{"Tabs":{"active":0,"panels":["tools"]}},"second":{"Split":{"axis":"Horizontal","first":{"Tabs":{"active":0,"panels":["canvas"]}},"second":{"Tabs":{"active":0,"panels":["inspector"]}},"size":{"FixedSecond":330.0}}},"size":{"FixedFirst":272.0}}}}})";

// Covers the forms that the default layout lacks: a stack, an empty tab group, a floating window
// and a hidden panel with its full location. Inspector ends up both in the stack and among the
// hidden panels; reading has to return that as it stands, neither refusing nor repairing it.
DockState with_extras() {
    DockState s = default_layout();
    // Relies on the default being a split whose second child is a split too; std::get throws if
    // that changes.
    auto& root = std::get<Split>(s.layout.root->value);
    auto& inner = std::get<Split>(root.second->value);
    inner.second = std::make_unique<Node>(Node{Stack{{{PanelId::Inspector, false, 120.5f}}}});
    root.first = std::make_unique<Node>(Node{Tabs{{}, 0}});
    s.layout.floating.push_back({{PanelId::Tools}, 0, {1, 2, 300, 0.3f}});
    Location l;
    l.anchor = PanelId::Canvas;
    l.placement = {Placement::Kind::Split, std::nullopt, Zone::Left};
    l.size = SplitSize{SplitSize::Kind::Ratio, 0.25f};
    l.stack = std::pair{true, std::optional<float>{}};
    l.sibling = {PanelId::Canvas};
    s.hidden.emplace_back(PanelId::Inspector, l);
    return s;
}

}  // namespace

TEST(DockingForm, DefaultLayoutHasItsFixedText) {
    EXPECT_EQ(dump_text(to_value(default_layout())), kDefaultText);
    EXPECT_EQ(*dock_state_from_value(J(kDefaultText)), default_layout());
}

// 0.3f and 120.5f are among the values, so the text has to carry enough digits to give the same
// floats again.
TEST(DockingForm, WritingAndReadingGiveAnEqualState) {
    const DockState s = with_extras();
    auto back = dock_state_from_value(J(dump_text(to_value(s))));
    ASSERT_TRUE(back) << back.error().to_string();
    EXPECT_EQ(*back, s);
}

TEST(DockingForm, NonFiniteNumbersAreWrittenAsNull) {
    DockState s = default_layout();
    // JSON has no NaN. Such a state can be written, but the null put in its place is then refused
    // on reading.
    std::get<Split>(s.layout.root->value).size.value = NAN;
    const auto text = dump_text(to_value(s));
    EXPECT_NE(text.find(R"({"FixedFirst":null})"), std::string::npos);
    EXPECT_EQ(dock_state_from_value(J(text)).error().to_string(),
              "invalid type: null, expected f32");
}

TEST(DockingForm, DefaultsOfMissingMembers) {
    // Structures can also be given as arrays of their members in order, so "[]" is a state with
    // both members missing, just like "{}".
    EXPECT_EQ(*dock_state_from_value(J("{}")), default_layout());
    EXPECT_EQ(*dock_state_from_value(J("[]")), default_layout());
    // Inside a layout a missing root means no tree at all, not the default one.
    EXPECT_FALSE(layout_from_value(J(R"({"root": null, "floating": []})"))->root);
    EXPECT_FALSE(layout_from_value(J(R"({"floating": []})"))->root);
    // Of the two axis members the later one counts, the unknown "x" is skipped, and the integer
    // 272 is accepted for a float. The stack entry is in array form, its null being the height.
    auto split = node_from_value(J(
        R"({"Split": {"axis": "Vertical", "axis": "Horizontal", "x": 1, "size": {"FixedFirst": 272},
        "first": {"Tabs": {"panels": [], "active": 0}}, "second": {"Stack": {"entries": [["tools", true, null]]}}}})"));
    ASSERT_TRUE(split) << split.error().to_string();
    EXPECT_EQ(std::get<Split>(split->value).axis, Axis::Horizontal);
    EXPECT_EQ(std::get<Split>(split->value).size.value, 272.0f);
    // A plain name may also be written as an object with a null value; the table below shows that
    // 1 in its place is refused.
    EXPECT_EQ(*panel_from_value(J(R"({"canvas": null})")), PanelId::Canvas);
    EXPECT_EQ(placement_from_value(J(R"({"Tab": {}})"))->before, std::nullopt);
    // A location needs no more than its placement; the other members keep their defaults.
    auto hidden =
        dock_state_from_value(J(R"({"hidden": [["tools", {"placement": {"Split": "Top"}}]]})"));
    ASSERT_TRUE(hidden);
    EXPECT_EQ(hidden->hidden[0].second,
              (Location{.placement = {Placement::Kind::Split, {}, Zone::Top}}));
}

TEST(DockingForm, ReadingFailuresHaveTheLibraryTexts) {
    struct Case {
        const char* what;
        const char* text;
        // A plain function pointer is enough because the lambdas below capture nothing. They call
        // error() directly, so each text in the table has to be one that fails.
        std::string (*read)(const Json&);
        const char* message;
    };
    auto state = [](const Json& v) { return dock_state_from_value(v).error().to_string(); };
    auto layout = [](const Json& v) { return layout_from_value(v).error().to_string(); };
    auto node = [](const Json& v) { return node_from_value(v).error().to_string(); };
    auto size = [](const Json& v) { return split_size_from_value(v).error().to_string(); };
    auto panel = [](const Json& v) { return panel_from_value(v).error().to_string(); };
    auto rect = [](const Json& v) { return rect_from_value(v).error().to_string(); };
    // Some rows are the counterpart of input accepted above. An object may leave out root, but the
    // array "[null]" is too short. A missing sibling is fine, a null one isn't. An integer serves
    // as a float, yet 1.0 doesn't serve as an index. In "split missing" size and second are absent
    // as well, and axis is the one reported.
    const Case cases[] = {
        {"3-element state", "[null, [], 1]", state,
         "invalid length 3, expected fewer elements in array"},
        {"layout without floating", "{}", layout, "missing field `floating`"},
        {"short layout array", "[null]", layout,
         "invalid length 1, expected struct Layout with 2 elements"},
        {"bare Split", R"("Split")", node, "invalid type: unit variant, expected struct variant"},
        {"bare Ratio", R"("Ratio")", size, "invalid type: unit variant, expected newtype variant"},
        {"panel payload", R"({"canvas": 1})", panel, "invalid type: integer `1`, expected unit"},
        {"two keys", R"({"Split": {}, "Tabs": {}})", node,
         "invalid value: map, expected map with a single key"},
        {"Canvas", R"("Canvas")", panel,
         "unknown variant `Canvas`, expected one of `canvas`, `tools`, `inspector`"},
        {"axis", R"({"Split": {"axis": "Diagonal"}})", node,
         "unknown variant `Diagonal`, expected `Horizontal` or `Vertical`"},
        {"split missing", R"({"Split": {"first": {"Tabs": {"panels": [], "active": 0}}}})", node,
         "missing field `axis`"},
        {"tabs missing", R"({"Tabs": {"active": 0}})", node, "missing field `panels`"},
        {"active float", R"({"Tabs": {"panels": [], "active": 1.0}})", node,
         "invalid type: floating point `1.0`, expected usize"},
        {"active negative", R"({"Tabs": {"panels": [], "active": -1}})", node,
         "invalid value: integer `-1`, expected usize"},
        {"rect 3", "[1, 2, 3]", rect, "invalid length 3, expected an array of length 4"},
        {"rect 5", "[1, 2, 3, 4, 5]", rect, "invalid length 5, expected fewer elements in array"},
        {"rect null", "null", rect, "invalid type: null, expected an array of length 4"},
        {"sibling null",
         R"({"hidden": [["tools", {"placement": {"Split": "Top"}, "sibling": null}]]})", state,
         "invalid type: null, expected a sequence"},
        {"hidden pair", R"({"hidden": [["tools"]]})", state,
         "invalid length 1, expected a tuple of size 2"},
        {"stack entry", R"({"Stack": {"entries": [{"panel": "tools"}]}})", node,
         "missing field `open`"},
        {"node kind", "5", node, "invalid type: integer `5`, expected string or map"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.read(J(c.text)), c.message) << c.what;
    }
}
