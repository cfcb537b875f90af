/*
 * Reads two environment variables, each once per process, and overlays one JSON object on another.
 * The page wait also depends on the probe switch: with the probes off it is zero whatever its own
 * variable holds.
 */
#include "ui/automation/test_probes.hpp"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace folionix::ui::control {

bool test_probes_on() {
    static const bool on = [] {
        const char* value = std::getenv("FOLIONIX_TEST_PROBES");
        return value != nullptr && std::string_view(value) == "1";
    }();
    return on;
}

std::chrono::milliseconds test_page_wait() {
    static const std::chrono::milliseconds wait = [] {
        const char* value = std::getenv("FOLIONIX_TEST_PAGE_WAIT_MS");
        if (!test_probes_on() || value == nullptr) return std::chrono::milliseconds{0};
        const std::string_view text(value);
        unsigned milliseconds = 0;
        const auto [end, error] =
            std::from_chars(text.data(), text.data() + text.size(), milliseconds);
        // The whole text has to be one number that fits: "250" gives 250 ms, while "250ms", "-5"
        // or an overflowing value gives zero.
        if (error != std::errc{} || end != text.data() + text.size())
            return std::chrono::milliseconds{0};
        return std::chrono::milliseconds{milliseconds};
    }();
    return wait;
}

void merge_probes(Json& state, const Json& probes) {
    if (!state.is_object() || !probes.is_object()) return;
    for (const auto& [key, value] : probes.items()) {
        auto found = state.find(key);
        // Only two objects merge: {"a":{"x":1}} with {"a":{"y":2}} keeps both inner keys, with
        // {"a":3} it becomes 3.
        if (found != state.end() && found->is_object() && value.is_object())
            merge_probes(*found, value);
        else
            state[key] = value;
    }
}

}  // namespace folionix::ui::control
