// Reads arbitrary bytes as one automation request line, reads the common parameters from it and
// writes the reply line: nothing may crash, hang or grow without bound.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/automation/params.hpp"
#include "ui/automation/socket.hpp"

using namespace folionix::ui::control;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto request = parse_request_line(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!request) {
        return 0;
    }
    const Json& params = request->params;
    (void)string_param(params, request->method, "name");
    (void)check_params(params, request->method, {"name", "at", "button", "modifiers", "region"});
    (void)point_param(params, "at");
    (void)coordinate_param(params, "x");
    (void)window_size_param(params, "width");
    (void)parse_mouse_button(params, request->method);
    (void)parse_modifiers(member(params, "modifiers"));
    if (const Json* region = member(params, "region")) {
        (void)parse_region(*region);
    }
    if (const Json* id = member(params, "id")) {
        (void)widget_id(*id);
    }
    (void)reply_line(request->id, Reply(params));
    return 0;
}
