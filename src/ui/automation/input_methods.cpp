/*
 * Turns driver requests for pointer, text and key input into batches for the shared queue. Each
 * function reads its parameters first and returns an error outcome at the first bad one, so a
 * refused request queues nothing. An accepted request hands its batches to a single push_frames
 * call and returns AfterInput, which pairs the number of frames to wait with the reply to send
 * then. InputSynthesis later takes the batches from the queue and plays each one over one or more
 * toolkit frames.
 */
#include "ui/automation/input_methods.hpp"

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "ui/automation/key_names.hpp"
#include "ui/automation/params.hpp"
#include "ui/automation/printed_names.hpp"

namespace folionix::ui::control {
namespace {

// Replies echo the float that was queued, widened to double, so a request for 0.1 reads back as
// about 0.100000001.
Json point_json(Point p) {
    return Json::array({float_json(p.x), float_json(p.y)});
}

}  // namespace

Outcome move_pointer(InputQueue& shared, const Json& params) {
    const auto x = coordinate_param(params, "x");
    if (!x)
        return error_outcome(x.error());
    const auto y = coordinate_param(params, "y");
    if (!y)
        return error_outcome(y.error());
    const auto frames = shared.push_frames({InputBatch{PointerMoved{*x, *y}}});
    Json reply = Json::object();
    reply["moved"] = point_json({*x, *y});
    return AfterInput{frames, std::move(reply)};
}

Outcome click_at(InputQueue& shared, const Json& params) {
    Point at;
    for (auto [name, target] : {std::pair{"x", &at.x}, std::pair{"y", &at.y}}) {
        // The result of member is dereferenced unchecked, so the caller must already know that
        // both keys are present. What can still fail here is the range: 1e39 is a valid JSON
        // number but does not fit a float.
        const auto value = finite_float(*member(params, name));
        if (!value) {
            return error_outcome(
                fmt::format("ui.click: {} must be a finite coordinate in points", name));
        }
        *target = *value;
    }
    const auto button = parse_mouse_button(params, "ui.click");
    if (!button)
        return error_outcome(button.error());
    std::vector<InputBatch> batches;
    // The pointer arrives one batch ahead of the press, so the toolkit sees it over the target for
    // a frame before the button goes down. The press and release share a batch, which plan_frames
    // splits in two: three toolkit frames, but two delivered batches.
    batches.push_back({PointerMoved{at.x, at.y}});
    batches.push_back({PointerButton{at.x, at.y, *button, true, {}},
                       PointerButton{at.x, at.y, *button, false, {}}});
    const auto frames = shared.push_frames(std::move(batches));
    Json reply = Json::object();
    reply["clicked"] = point_json(at);
    return AfterInput{frames, std::move(reply)};
}

Outcome drag(InputQueue& shared, const Json& params, bool held_options) {
    const auto from = point_param(params, "from");
    if (!from)
        return error_outcome(from.error());
    const auto to = point_param(params, "to");
    if (!to)
        return error_outcome(to.error());
    const float dx = to->x - from->x;
    const float dy = to->y - from->y;
    // Two finite ends can still be too far apart: from -3e38 to 3e38 the difference overflows to
    // infinity, and the interpolated positions below would not be finite.
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        return error_outcome("ui.drag: from and to must be a finite distance apart, in points");
    }
    std::uint64_t steps = default_drag_steps;
    if (const Json* v = member(params, "steps")) {
        if (const auto n = non_negative_integer(*v)) {
            // Zero becomes 1, which keeps one move to the end point, and 500 becomes 200, which
            // bounds the queue's growth. A negative, fractional or non-numeric value keeps the
            // default.
            steps = *n == 0 ? 1 : std::min(*n, max_drag_steps);
        }
    }
    const auto modifiers = parse_modifiers(member(params, "modifiers"));
    if (!modifiers)
        return error_outcome(modifiers.error());
    const auto button = parse_mouse_button(params, "ui.drag");
    if (!button)
        return error_outcome(button.error());

    // The tests' held-drag options: a key pressed while the button is still held, just before
    // the release (Escape cancels a drag in progress), and a drag that keeps the button held.
    std::optional<int> held_key;
    if (const Json* v = held_options ? member(params, "key") : nullptr) {
        const auto code = v->is_string() ? key_code(v->get<std::string>()) : std::nullopt;
        if (!code)
            return error_outcome("ui.drag: key must be a key name, such as Escape");
        held_key = *code;
    }

    std::vector<InputBatch> batches;
    batches.push_back(with_modifiers(*modifiers, {PointerMoved{from->x, from->y}}));
    batches.push_back(
        with_modifiers(*modifiers, {PointerButton{from->x, from->y, *button, true, *modifiers}}));
    for (std::uint64_t i = 1; i <= steps; ++i) {
        // Counting from 1 to steps skips the start, already visited, and ends at t = 1. From x =
        // 10 to x = 50 in 8 steps, the moves go to 15, 20 and so on up to 50.
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        batches.push_back(
            with_modifiers(*modifiers, {PointerMoved{from->x + dx * t, from->y + dy * t}}));
    }
    if (held_key) {
        // These events carry no modifiers of their own, yet the drag's modifiers still apply,
        // because an earlier ModifiersEvent holds them until another one replaces them.
        batches.push_back({KeyEvent{*held_key, true, Modifiers{}}});
        batches.push_back({KeyEvent{*held_key, false, Modifiers{}}});
    }
    // "release": false keeps the button held, so that the drag in progress can be looked at;
    // a later drag from the same point lets it go.
    const Json* release = held_options ? member(params, "release") : nullptr;
    // Just the boolean false suppresses the release; a missing or non-boolean value lets the
    // button go.
    if (release == nullptr || !release->is_boolean() || release->get<bool>()) {
        batches.push_back(
            with_modifiers(*modifiers, {PointerButton{to->x, to->y, *button, false, *modifiers}}));
    }
    if (modifiers->any()) {
        // Held modifiers outlast their batch, so without this last one they would also apply to
        // later input. It is queued even when the button stays down.
        batches.push_back({ModifiersEvent{Modifiers{}}});
    }
    const auto frames = shared.push_frames(std::move(batches));
    Json reply = Json::object();
    reply["dragged"] = Json::array({point_json(*from), point_json(*to)});
    return AfterInput{frames, std::move(reply)};
}

Outcome type_text(InputQueue& shared, const Json& params) {
    auto text = string_param(params, "ui.type", "text");
    if (!text)
        return error_outcome(text.error());
    // The single batch makes the wait two frames.
    const auto frames = shared.push_frames({InputBatch{TextEvent{std::move(*text)}}});
    Json reply = Json::object();
    reply["typed"] = true;
    return AfterInput{frames, std::move(reply)};
}

Outcome press_key(InputQueue& shared, const Json& params) {
    auto name = string_param(params, "ui.key", "key");
    if (!name)
        return error_outcome(name.error());
    const auto code = key_code(*name);
    if (!code) {
        return error_outcome(fmt::format(
            "ui.key: unknown key {} (use the toolkit's key names, such as A, Enter, Escape, "
            "ArrowDown, F5, …)",
            debug_quoted(*name)));
    }
    const auto modifiers = parse_modifiers(member(params, "modifiers"));
    if (!modifiers)
        return error_outcome(modifiers.error());
    std::vector<InputBatch> batches;
    // The modifiers travel in the key events and are merged for those frames alone, so no clearing
    // batch is needed here, unlike in drag.
    batches.push_back({KeyEvent{*code, true, *modifiers}});
    batches.push_back({KeyEvent{*code, false, *modifiers}});
    const auto frames = shared.push_frames(std::move(batches));
    Json reply = Json::object();
    reply["key"] = std::move(*name);
    return AfterInput{frames, std::move(reply)};
}

}  // namespace folionix::ui::control
