/*
 * Runs inspect, click_widget and focus on a hand-built widget tree, with no window drawn. They
 * read the snapshot inside an InputQueue; an outcome is either an immediate reply, holding a value
 * or an error, or a value to send once a number of frames have passed. A successful click also
 * leaves an action in the queue's input, so the click and error cases build a fresh screen each
 * time.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "automation_replies.hpp"
#include "ui/automation/widget_methods.hpp"

namespace folionix::ui::control {
namespace {

// Nodes start out clickable and focusable, so a test only has to switch off what makes a widget
// special.
WidgetNode node(std::uint64_t id, std::string role, std::optional<std::string> label,
                std::vector<std::uint64_t> children = {}) {
    WidgetNode n;
    n.id = id;
    n.role = std::move(role);
    n.label = std::move(label);
    n.clickable = n.focusable = true;
    n.children = std::move(children);
    return n;
}

// root 1 -> window 2 -> {Save as… 42, OK 43, ok 44, Ärger 45, disabled 46, field 47};
// a child id 99 that is not in the map is skipped.
std::shared_ptr<InputQueue> screen() {
    auto shared = std::make_shared<InputQueue>();
    WidgetTree& tree = shared->snapshot;
    tree.root = 1;
    // The focus is kept once for the tree, not in the nodes; inspect derives the "focused" field
    // from it.
    tree.focus = 47;
    // Takes the node by value, so flags and texts must be set before the call; later changes to
    // the local variable do not reach the tree.
    auto add = [&](WidgetNode n) { tree.nodes.emplace(n.id, std::move(n)); };
    add(node(1, "Window", "Folionix", {2}));
    auto window = node(2, "Window", "Tools", {42, 99, 43, 44, 45, 46, 47});
    // The window can still be inspected, but asking to focus it by id is an error.
    window.clickable = window.focusable = false;
    add(window);
    auto save = node(42, "Button", "Save as…");
    save.bounds = WidgetRect{10, 20, 90, 40};
    add(save);
    add(node(43, "Button", "OK"));
    add(node(44, "Button", "ok"));
    add(node(45, "Button", "Ärger"));
    // Without a label, error texts call this widget "(unlabelled)".
    auto off = node(46, "Button", std::nullopt);
    off.disabled = true;
    add(off);
    auto field = node(47, "TextInput", "Name");
    field.clickable = false;
    // Holds "save" inside a longer word, so a query can match this field through its description
    // alone.
    field.description = "used by autosave";
    field.value = "x";
    field.toggled = Toggled::Mixed;
    add(field);
    return shared;
}

std::vector<std::string> ids(const Json& reply) {
    std::vector<std::string> out;
    for (const Json& w : reply["widgets"])
        out.push_back(w["id"]);
    return out;
}

TEST(AutomationInspect, WalksDepthFirstWithoutTheRootAndCountsPastTheLimit) {
    auto shared = screen();
    const Json all = value_of(inspect(*shared, Json()));
    // Ids come back as text. The root 1 and the dangling child 99 are missing, and the window is
    // listed before its children.
    EXPECT_EQ(ids(all), (std::vector<std::string>{"2", "42", "43", "44", "45", "46", "47"}));
    EXPECT_EQ(all["count"], 7);
    EXPECT_EQ(all["truncated"], false);
    // Depth counts from the root, so a child of the window is at 2. Fields without a value, such
    // as description or toggled, are left out of the object.
    EXPECT_EQ(all["widgets"][1].dump(),
              R"({"clickable":true,"depth":2,"enabled":true,"focusable":true,"id":"42",)"
              R"("label":"Save as…","rect":[10.0,20.0,90.0,40.0],"role":"Button"})");
    EXPECT_EQ(all["widgets"][6]["focused"], true);
    EXPECT_EQ(all["widgets"][6]["toggled"], "mixed");

    // A limit of 0 is valid: no widget is listed, but the count still covers all 7 matches, so a
    // caller can tell how many were cut.
    const Json none = value_of(inspect(*shared, parse(R"({"limit": 0})")));
    EXPECT_EQ(none["widgets"].size(), 0u);
    EXPECT_EQ(none["count"], 7);
    EXPECT_EQ(none["truncated"], true);
    // An unusable limit is ignored, not reported, and the default applies, which is large enough
    // for all seven widgets.
    for (const char* limit : {R"({"limit": -1})", R"({"limit": 2.5})"}) {
        EXPECT_EQ(value_of(inspect(*shared, parse(limit)))["widgets"].size(), 7u) << limit;
    }
}

TEST(AutomationInspect, FiltersByQueryRoleAndFocus) {
    auto shared = screen();
    // 42 matches by its label and 47 by "autosave" in its description; letter case is ignored.
    EXPECT_EQ(ids(value_of(inspect(*shared, parse(R"({"query": "SAVE"})")))),
              (std::vector<std::string>{"42", "47"}));
    EXPECT_EQ(ids(value_of(inspect(*shared, parse(R"({"role": "TEXTINPUT"})")))),
              (std::vector<std::string>{"47"}));
    EXPECT_EQ(ids(value_of(inspect(*shared, parse(R"({"focused": true})")))),
              (std::vector<std::string>{"47"}));
    // The five are the buttons 42 to 46; the disabled one counts too.
    EXPECT_EQ(value_of(inspect(*shared, parse(R"({"focused": false, "role": "button"})")))["count"],
              5);
    // "x" is the value: label, value and description are searched together.
    EXPECT_EQ(ids(value_of(inspect(*shared, parse(R"({"query": "name x used"})")))),
              (std::vector<std::string>{"47"}));
}

TEST(AutomationClick, ChoosesByIdBeforeLabel) {
    // In the first case the label names widget 43, but the id decides and 42 is clicked. The id
    // may be text or a number.
    for (const char* params : {R"({"id": "42", "label": "OK"})", R"({"id": 42})"}) {
        auto shared = screen();
        const auto outcome = click_widget(*shared, parse(params));
        const auto& after = std::get<AfterInput>(outcome);
        // One frame takes the single batch and a second one has seen its effect.
        EXPECT_EQ(after.frames, 2u);
        EXPECT_EQ(after.value.dump(), R"({"clicked":"42","label":"Save as…"})");
        ASSERT_EQ(shared->input.size(), 1u);
        // The click is queued as an action on the widget itself, not as pointer movement and
        // button presses.
        EXPECT_EQ(shared->input[0], (InputBatch{ActionRequest{WidgetAction::Click, 42}}));
    }
}

TEST(AutomationClick, ErrorTexts) {
    // "Ok" fits both "OK" and "ok" because case is ignored, and an ambiguous label is refused
    // instead of picking the first. "Save" finds nothing because the whole label must match, not
    // just its start.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"id": "-42"})", "ui.click: id must be a widget id from ui.inspect"},
        {R"({"id": 42.0})", "ui.click: id must be a widget id from ui.inspect"},
        {R"({"x": 1})", "ui.click: pass id, label, or x and y"},
        {"null", "ui.click: pass id, label, or x and y"},
        {R"({"id": 7})", "ui.click: no widget with id 7 on screen (run ui.inspect again)"},
        {R"({"id": 46})", "ui.click: widget 46 (unlabelled) is disabled"},
        {R"({"label": "Ok"})", R"(ui.click: 2 widgets are labelled "Ok"; click one by id)"},
        {R"({"label": "Save"})",
         R"(ui.click: no enabled clickable widget labelled "Save" (try ui.inspect with query))"},
        // the text field does not take clicks
        {R"({"label": "name"})",
         R"(ui.click: no enabled clickable widget labelled "name" (try ui.inspect with query))"},
    };
    for (const auto& [params, text] : cases) {
        auto shared = screen();
        EXPECT_EQ(error_of(click_widget(*shared, parse(params))), text) << params;
        // A refused click must leave nothing queued, or a later frame would still act on it.
        EXPECT_TRUE(shared->input.empty());
    }
}

TEST(AutomationLabels, ClickFoldsAllCapitalsFocusOnlyAscii) {
    auto shared = screen();
    // Click also folds letters outside ASCII, so "äRGER" finds "Ärger".
    EXPECT_EQ(std::get<AfterInput>(click_widget(*shared, parse(R"({"label": "äRGER"})")))
                  .value["clicked"],
              "45");
    // Focus folds only A to Z, so ä and Ä stay different; the next check passes because its Ä is
    // already the same.
    EXPECT_EQ(error_of(focus(*shared, parse(R"({"label": "äRGER"})"))),
              R"(ui.focus: no enabled focusable widget labelled "äRGER")");
    EXPECT_EQ(std::get<AfterInput>(focus(*shared, parse(R"({"label": "ÄRGER"})"))).value.dump(),
              R"({"focus_requested":"45"})");
    EXPECT_EQ(find_focusable_by_label(shared->snapshot, "NAME"), std::vector<std::uint64_t>{47});
    // This finder does not fold the text it is given, unlike the focusable one above, so capitals
    // find nothing even though widget 42 has this label.
    EXPECT_TRUE(find_clickable_by_label(shared->snapshot, "SAVE AS…").empty());
}

TEST(AutomationFocus, ErrorTexts) {
    // A label that is not text counts as not given, so it fails the "exactly one" rule. Unknown
    // parameters are reported by name, and a disabled widget and one that cannot take focus share
    // one message.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"id": 42, "label": "OK"})", "ui.focus: pass exactly one widget id or label"},
        {R"({})", "ui.focus: pass exactly one widget id or label"},
        {R"({"label": 3})", "ui.focus: pass exactly one widget id or label"},
        {R"({"id": 3, "x": 1})", "ui.focus: unknown parameter x"},
        {"null", "ui.focus: params must be an object"},
        {R"({"id": "x"})", "ui.focus: id must be a widget id from ui.inspect"},
        {R"({"id": 7})", "ui.focus: no widget with id 7 on screen (run ui.inspect again)"},
        {R"({"id": 46})", "ui.focus: widget 46 is disabled or not focusable"},
        {R"({"id": 2})", "ui.focus: widget 2 is disabled or not focusable"},
        {R"({"label": "Ok"})", R"(ui.focus: 2 widgets are labelled "Ok"; use a widget id)"},
    };
    for (const auto& [params, text] : cases) {
        auto shared = screen();
        EXPECT_EQ(error_of(focus(*shared, parse(params))), text) << params;
    }
}

}  // namespace
}  // namespace folionix::ui::control
