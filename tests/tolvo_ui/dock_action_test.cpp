/*
 * Checks the JSON form of docking actions in both directions: what from_value accepts, the exact
 * message for what it refuses, and that to_value writes text which reads back as an equal record.
 * An action is an object with a single key, the kind, whose value holds that kind's fields.
 */
#include "tolvo/ui/docking/dock_action.hpp"
#include "tolvo/ui/json_read.hpp"

#include <gtest/gtest.h>

using namespace folionix::tolvo_ui;
using namespace folionix::tolvo_ui::docking;
using folionix::tolvo_ui::read::Json;

namespace {

std::string action_text(const Json& v) {
    return v.dump();
}

read::Result<DockAction> read_action(std::string_view text) {
    return DockAction::from_value(Json::parse(text));
}

}  // namespace

// The texts are compared in full, so they also fix which of several faults is reported. In the
// Move with panel "x" and anchor "y" both are unknown, and the message names "y": the anchor is
// read before the panel. Kind names are case-sensitive, and values aren't converted, so "120" is
// no number and 1 is no boolean.
TEST(DockAction, ReadingFailuresInTheirOrder) {
    const std::pair<const char*, const char*> cases[] = {
        {R"("Close")", "invalid type: unit variant, expected struct variant"},
        {R"({"close": {"panel": "tools"}})",
         "unknown variant `close`, expected one of `Move`, `Float`, `Close`, `Activate`, `Open`, "
         "`OpenAt`, `MoveFloating`, `ResizeSplit`, `SetStackOpen`, `ResizeStack`"},
        {R"({"Close": {}, "Activate": {}})", "invalid value: map, expected map with a single key"},
        {"{}", "invalid value: map, expected map with a single key"},
        {"[]", "invalid type: sequence, expected string or map"},
        {R"({"Close": "tools"})", "invalid type: string \"tools\", expected struct variant"},
        {R"({"Close": {}})", "missing field `panel`"},
        {R"({"Move": {"panel": "tools"}})", "missing field `anchor`"},
        {R"({"Move": {"panel": "x", "anchor": "y"}})",
         "unknown variant `y`, expected one of `canvas`, `tools`, `inspector`"},
        {R"({"Move": {"panel": "tools", "anchor": null, "placement": {"Split": "Left"}}})",
         "invalid type: null, expected string or map"},
        {R"({"ResizeStack": {"panel": "tools", "height": "120"}})",
         "invalid type: string \"120\", expected f32"},
        {R"({"SetStackOpen": {"panel": "tools", "open": 1}})",
         "invalid type: integer `1`, expected a boolean"},
        {R"({"SetStackOpen": {"panel": "tools"}})", "missing field `open`"},
        {R"({"ResizeSplit": {"path": [true, 1], "size": {"Ratio": 0.5}}})",
         "invalid type: integer `1`, expected a boolean"},
    };
    for (const auto& [text, message] : cases) {
        auto r = read_action(text);
        ASSERT_FALSE(r) << text;
        EXPECT_EQ(r.error().to_string(), message) << text;
    }
}

// Leaving out an optional field and giving it as null mean the same. That holds for the anchor of
// Open, while the table above shows Move refusing a null anchor. The unknown member "zone" is
// skipped without an error.
TEST(DockAction, OptionalFieldsAndUnknownMembers) {
    auto open = read_action(R"({"Open": {"panel": "inspector"}})");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->anchor, std::nullopt);
    EXPECT_EQ(*read_action(R"({"Open": {"panel": "inspector", "anchor": null}})"), *open);
    EXPECT_EQ(read_action(R"({"ResizeStack": {"panel": "tools"}})")->height, std::nullopt);
    EXPECT_EQ(read_action(R"({"ResizeStack": {"panel": "tools", "height": null}})")->height,
              std::nullopt);
    EXPECT_EQ(read_action(R"({"ResizeStack": {"panel": "tools", "height": 120}})")->height, 120.0f);
    EXPECT_TRUE(read_action(R"({"Close": {"panel": "inspector", "zone": 5}})"));
    // Geometry is the docking model's business: a negative width reads.
    EXPECT_TRUE(read_action(R"({"Float": {"panel": "tools", "rect": [0, 0, -5, 1e300]}})"));
}

TEST(DockAction, WrittenRecordsReadBackEqual) {
    // A missing anchor is written as null, not left out.
    EXPECT_EQ(
        action_text(DockAction{.kind = DockAction::Kind::Open, .panel = PanelId::Tools}.to_value()),
        R"({"Open":{"anchor":null,"panel":"tools"}})");
    // Each record sets just the fields of its kind. The others keep their defaults, which reading
    // has to leave in place too, or the comparison of whole records would fail.
    const DockAction records[] = {
        {.kind = DockAction::Kind::Move,
         .panel = PanelId::Tools,
         .anchor = PanelId::Canvas,
         .placement = {Placement::Kind::Tab, PanelId::Inspector, Zone::Center}},
        {.kind = DockAction::Kind::Open, .panel = PanelId::Inspector},
        {.kind = DockAction::Kind::Float, .panel = PanelId::Tools, .rect = {1, 2, 3, 4.5f}},
        {.kind = DockAction::Kind::ResizeSplit,
         .path = {true, false},
         .size = {SplitSize::Kind::FixedSecond, 330}},
        {.kind = DockAction::Kind::SetStackOpen, .panel = PanelId::Tools, .open = true},
        {.kind = DockAction::Kind::ResizeStack, .panel = PanelId::Tools, .height = 0.3f},
    };
    for (const auto& r : records) {
        // Going through text and not just a Json value brings number formatting into the check:
        // 0.3f has to come back as the very same float.
        auto back = DockAction::from_value(Json::parse(action_text(r.to_value())));
        ASSERT_TRUE(back) << action_text(r.to_value());
        EXPECT_EQ(*back, r);
    }
}
