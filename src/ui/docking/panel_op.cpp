/*
 * Turns a JSON panel request into a `DockAction` and tries it on a copy of the docking state.
 * `arrange_panels` brings the copy in line with the side panels shown, checks it, has
 * `request_action` read either the "action" or the "operation" form, and applies the result. The
 * small readers check the members they need and hand back a value or a refusal text; the first
 * refusal ends the request. Nothing is kept between calls.
 */
#include "ui/docking/panel_op.hpp"

#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "tolvo/ui/json_read.hpp"

namespace folionix::ui::docking {

namespace {

namespace dock = tolvo_ui::docking;
using Json = nlohmann::json;
using ActionResult = std::expected<DockAction, std::string>;

// Requested rectangles and heights beyond this many points are mistakes, not screens.
constexpr double kMaxPanelGeometry = 1'000'000;

// Lists the names `operation_action` compares against, so a new operation has to be added in both
// places.
constexpr std::string_view kUnknownOperation =
    "operation must be open, close, activate, float, move, moveFloating, resizeSplit, "
    "setStackOpen or resizeStack";

std::unexpected<std::string> refusal(std::string_view text) {
    return std::unexpected(std::string(text));
}

// `missing` is the refusal for an absent or non-string member; a string that names no panel gets
// the text of `parse_panel_id` instead.
std::expected<PanelId, std::string> panel_field(const Json& request, const char* key,
                                                std::string_view missing) {
    const Json* value = tolvo_ui::read::member(request, key);
    if (value == nullptr || !value->is_string())
        return refusal(missing);
    return parse_panel_id(value->get_ref<const std::string&>());
}

// A zone text of the operation form; anything but a string means the centre.
std::expected<dock::Zone, std::string> zone_field(const Json& request) {
    // The position found is cast to `dock::Zone`, so the order here must follow its enumerators.
    // The assertion below catches a differing count, not a swapped pair.
    static constexpr std::array<std::string_view, 5> names = {"center", "left", "right", "top",
                                                              "bottom"};
    static_assert(names.size() == dock::kZoneNames.size());
    const Json* value = tolvo_ui::read::member(request, "zone");
    if (value == nullptr || !value->is_string())
        return dock::Zone::Center;
    const std::string& text = value->get_ref<const std::string&>();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (text == names[i])
            return static_cast<dock::Zone>(i);
    }
    return refusal("zone must be center, left, right, top or bottom");
}

// A side zone splits the target, and `before` is refused there. In the centre `before` decides:
// absent gives a Split placement with its zone left at the default, null gives a Tab placement
// that names no panel, and a panel name gives a Tab placement with `before` set to it. An absent
// member and a null one therefore mean different things.
std::expected<dock::Placement, std::string> move_placement(const Json& request) {
    const auto zone = zone_field(request);
    if (!zone)
        return std::unexpected(zone.error());
    const Json* before = tolvo_ui::read::member(request, "before");
    dock::Placement placement;
    if (*zone != dock::Zone::Center) {
        if (before != nullptr)
            return refusal("before only applies to a center move");
        placement.kind = dock::Placement::Kind::Split;
        placement.zone = *zone;
        return placement;
    }
    if (before == nullptr) {
        placement.kind = dock::Placement::Kind::Split;
        return placement;
    }
    placement.kind = dock::Placement::Kind::Tab;
    if (before->is_null())
        return placement;
    if (!before->is_string())
        return refusal("before must be a panel ID or null");
    const auto panel = parse_panel_id(before->get_ref<const std::string&>());
    if (!panel)
        return std::unexpected(panel.error());
    placement.before = *panel;
    return placement;
}

std::expected<dock::Rect, std::string> rect_field(const Json& request) {
    const Json* value = tolvo_ui::read::member(request, "rect");
    if (value == nullptr || !value->is_array() || value->size() != 4)
        return refusal("rect must be [x,y,width,height]");
    dock::Rect rect{};
    for (std::size_t i = 0; i < rect.size(); ++i) {
        const Json& element = (*value)[i];
        // A non-number becomes NAN, so the one finite check refuses it too. The bound is tested on
        // the double, before the value is narrowed to float.
        const double v = element.is_number() ? element.get<double>() : NAN;
        if (!std::isfinite(v) || std::abs(v) > kMaxPanelGeometry)
            return refusal("rect values must be finite and bounded");
        rect[i] = static_cast<float>(v);
    }
    return rect;
}

// Null is a valid answer here, carried as an empty optional, while a missing member is refused.
// Numbers from 0 to 1000000 inclusive pass; -1 is refused.
std::expected<std::optional<float>, std::string> height_field(const Json& request) {
    const Json* value = tolvo_ui::read::member(request, "height");
    if (value == nullptr)
        return refusal("height is required");
    if (value->is_null())
        return std::optional<float>();
    const double v = value->is_number() ? value->get<double>() : NAN;
    if (!std::isfinite(v) || v < 0 || v > kMaxPanelGeometry)
        return refusal("height must be finite and bounded");
    return std::optional<float>(static_cast<float>(v));
}

ActionResult resize_split(const Json& request) {
    DockAction action;
    action.kind = DockAction::Kind::ResizeSplit;
    const Json* path = tolvo_ui::read::member(request, "path");
    if (path == nullptr)
        return refusal("path is required");
    auto steps = dock::node_path_from_value(*path);
    if (!steps)
        return std::unexpected(steps.error().to_string());
    const Json* size = tolvo_ui::read::member(request, "size");
    if (size == nullptr)
        return refusal("size is required");
    auto split = dock::split_size_from_value(*size);
    if (!split)
        return std::unexpected(split.error().to_string());
    // Path and size were parsed into locals first, so the action is filled in only once both have
    // been accepted.
    action.path = std::move(*steps);
    action.size = *split;
    return action;
}

// The operation form; "open" first brings the panel back into `copy`.
ActionResult operation_action(const Json& request, DockState& copy) {
    const Json* operation = tolvo_ui::read::member(request, "operation");
    if (operation == nullptr || !operation->is_string())
        return refusal("operation is required");
    const std::string& name = operation->get_ref<const std::string&>();
    // A split is addressed by its path, not by a panel, so this is handled before `panel` becomes
    // required. The names below need a valid panel first: an unknown operation without one is
    // answered with "panel is required".
    if (name == "resizeSplit")
        return resize_split(request);
    const auto panel = panel_field(request, "panel", "panel is required");
    if (!panel)
        return std::unexpected(panel.error());
    if (name == "open") {
        // Shows the panel in `copy` at once, because the Activate returned here is applied
        // afterwards, to that same copy, by `arrange_panels`.
        if (auto shown = dock::set_panel_visible(copy, *panel, true); !shown)
            return refusal(shown.error().to_string());
        return DockAction::of(DockAction::Kind::Activate, *panel);
    }
    if (name == "close")
        return DockAction::of(DockAction::Kind::Close, *panel);
    if (name == "activate")
        return DockAction::of(DockAction::Kind::Activate, *panel);
    if (name == "move") {
        const auto target = panel_field(request, "target", "target is required");
        if (!target)
            return std::unexpected(target.error());
        const auto placement = move_placement(request);
        if (!placement)
            return std::unexpected(placement.error());
        return DockAction::move(*panel, *target, *placement);
    }
    DockAction action;
    action.panel = *panel;
    if (name == "float" || name == "moveFloating") {
        const auto rect = rect_field(request);
        if (!rect)
            return std::unexpected(rect.error());
        action.kind = name == "float" ? DockAction::Kind::Float : DockAction::Kind::MoveFloating;
        action.rect = *rect;
        return action;
    }
    if (name == "setStackOpen") {
        const Json* open = tolvo_ui::read::member(request, "open");
        if (open == nullptr || !open->is_boolean())
            return refusal("open must be a boolean");
        action.kind = DockAction::Kind::SetStackOpen;
        action.open = open->get<bool>();
        return action;
    }
    if (name == "resizeStack") {
        const auto height = height_field(request);
        if (!height)
            return std::unexpected(height.error());
        action.kind = DockAction::Kind::ResizeStack;
        action.height = *height;
        return action;
    }
    return refusal(kUnknownOperation);
}

// An "action" member wins over "operation" when both are present, and is parsed whole by
// `DockAction::from_value`. A non-object or an empty object gets the same refusal as a missing
// operation.
ActionResult request_action(const Json& request, DockState& copy) {
    if (!request.is_object() || request.empty())
        return refusal("operation is required");
    if (const Json* action = tolvo_ui::read::member(request, "action")) {
        auto read = DockAction::from_value(*action);
        if (!read)
            return std::unexpected(read.error().to_string());
        return std::move(*read);
    }
    return operation_action(request, copy);
}

}  // namespace

// Compares exactly, case included, and casts the index of the match to `PanelId`, so `kPanelNames`
// must list the names in the order of the enumerators.
std::expected<PanelId, std::string> parse_panel_id(std::string_view name) {
    for (std::size_t i = 0; i < dock::kPanelNames.size(); ++i) {
        if (name == dock::kPanelNames[i])
            return static_cast<PanelId>(i);
    }
    return std::unexpected(fmt::format("Unknown panel: {}", name));
}

std::expected<DockState, std::string> arrange_panels(const DockState& current, PanelsShown shown,
                                                     bool reset, const Json& request) {
    // The reset brings back every panel of the default layout, a closed inspector too: it is
    // how a user finds a panel again after losing it.
    if (reset)
        return dock::default_layout();
    // The changes below land in this copy, so a refusal at any step, even after "open" has shown
    // its panel, leaves the caller's state as it was. With `reset` set, the request is not read at
    // all.
    DockState copy = current;
    // Panels opened or closed elsewhere since the last change count before the request is judged.
    if (auto r = dock::set_panel_visible(copy, PanelId::Tools, shown.tools); !r)
        return refusal(r.error().to_string());
    if (auto r = dock::set_panel_visible(copy, PanelId::Inspector, shown.inspector); !r)
        return refusal(r.error().to_string());
    // Checked after both visibility changes and before the request is read, so a layout that fails
    // is refused with its own error rather than the request's.
    if (auto r = dock::check_layout(copy); !r)
        return refusal(r.error().to_string());
    const auto action = request_action(request, copy);
    if (!action)
        return std::unexpected(action.error());
    if (auto applied = dock::apply_change(copy, *action); !applied)
        return refusal(applied.error().to_string());
    return copy;
}

}  // namespace folionix::ui::docking
