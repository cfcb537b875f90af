#include "ui/automation/dispatch.hpp"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "settings/option_parser.hpp"
#include "ui/automation/input_methods.hpp"
#include "ui/automation/params.hpp"
#include "ui/automation/printed_names.hpp"
#include "ui/automation/test_probes.hpp"
#include "ui/automation/widget_methods.hpp"

namespace folionix::ui::control {
namespace {

Outcome state(Host& host) {
    Json snapshot = host.state_snapshot();
    if (!snapshot.is_object()) {
        snapshot = Json::object();
    }
    const WindowMetrics window = host.window();
    Json record = Json::object();
    record["width"] = float_json(window.width);
    record["height"] = float_json(window.height);
    record["pixels_per_point"] = float_json(window.pixels_per_point);
    snapshot["window"] = std::move(record);
    return value_outcome(std::move(snapshot));
}

Outcome click(Host&, InputQueue& shared, const Json& params) {
    const Json* x = member(params, "x");
    const Json* y = member(params, "y");
    if (x && y && x->is_number() && y->is_number()) {
        return click_at(shared, params);
    }
    return click_widget(shared, params);
}

Outcome resize(Host& host, const Json& params) {
    if (auto checked = check_params(params, "ui.resize", {"width", "height"}); !checked) {
        return error_outcome(std::move(checked.error()));
    }
    const auto width = window_size_param(params, "width");
    if (!width)
        return error_outcome(width.error());
    const auto height = window_size_param(params, "height");
    if (!height)
        return error_outcome(height.error());
    host.request_inner_size(*width, *height);
    host.request_repaint();
    Json reply = Json::object();
    reply["requested"] = Json::array({float_json(*width), float_json(*height)});
    return AfterInput{2, std::move(reply)};
}

Outcome quit(Host& host, const Json& params) {
    if (auto checked = check_params(params, "ui.quit", {}); !checked) {
        return error_outcome(std::move(checked.error()));
    }
    const bool closes = host.request_quit();
    Json reply = Json::object();
    reply["quitting"] = closes;
    reply["needs_confirmation"] = !closes;
    return value_outcome(std::move(reply));
}

Outcome command(Host& host, const Json& params) {
    const auto id = string_param(params, "ui.command", "id");
    if (!id)
        return error_outcome(id.error());
    if (*id == "ui.dock") {
        const Json* inner = member(params, "params");
        return ReplyNow{host.apply_panel_op(false, inner ? *inner : params)};
    }
    return ReplyNow{host.run_command(*id)};
}

Outcome set(Host& host, const Json& params) {
    const Json* value = member(params, "value");
    if (value == nullptr) {
        return error_outcome("ui.set: missing parameter value");
    }
    const std::string text = settings::option_value_text(*value);
    const auto key = string_param(params, "ui.set", "key");
    if (!key)
        return error_outcome(key.error());
    return ReplyNow{host.set_option(*key, text)};
}

Outcome open(Host& host, const Json& params) {
    const auto path = string_param(params, "ui.open", "path");
    if (!path)
        return error_outcome(path.error());
    return ReplyNow{host.open(*path)};
}

Outcome screenshot(Host& host, const Json& params) {
    std::optional<Region> region;
    if (const Json* value = member(params, "region"); value && !value->is_null()) {
        auto parsed = parse_region(*value);
        if (!parsed)
            return error_outcome(parsed.error());
        region = *parsed;
    }
    host.request_repaint();
    return TakeScreenshot{region};
}

}  // namespace

Outcome handle(std::string_view method, const Json& params, Host& host, InputQueue& shared) {
    if (method == "ui.state")
        return state(host);
    if (method == "ui.comments" && test_probes_on())
        return value_outcome(host.comments());
    if (method == "ui.inspect")
        return inspect(shared, params);
    if (method == "ui.click")
        return click(host, shared, params);
    if (method == "ui.focus")
        return focus(shared, params);
    if (method == "ui.resize")
        return resize(host, params);
    if (method == "ui.quit")
        return quit(host, params);
    if (method == "ui.move")
        return move_pointer(shared, params);
    if (method == "ui.drag")
        return drag(shared, params, test_probes_on());
    if (method == "ui.type")
        return type_text(shared, params);
    if (method == "ui.key")
        return press_key(shared, params);
    if (method == "ui.command")
        return command(host, params);
    if (method == "ui.commands")
        return value_outcome(host.list_commands());
    if (method == "ui.set")
        return set(host, params);
    if (method == "ui.open")
        return open(host, params);
    if (method == "ui.screenshot")
        return screenshot(host, params);
    if (method == "ui.dock")
        return ReplyNow{host.apply_panel_op(false, params)};
    if (method == "ui.dock.reset")
        return ReplyNow{host.apply_panel_op(true, params)};
    return error_outcome(fmt::format(
        "unknown method {} (ui.state, ui.inspect, ui.click, ui.focus, ui.resize, "
        "ui.quit, ui.move, ui.drag, ui.type, ui.key, ui.command, ui.commands, ui.set, ui.open, "
        "ui.screenshot)",
        debug_quoted(method)));
}

}  // namespace folionix::ui::control
