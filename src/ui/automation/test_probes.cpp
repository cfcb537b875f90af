#include "ui/automation/test_probes.hpp"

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

void merge_probes(Json& state, const Json& probes) {
    if (!state.is_object() || !probes.is_object()) return;
    for (const auto& [key, value] : probes.items()) {
        auto found = state.find(key);
        if (found != state.end() && found->is_object() && value.is_object())
            merge_probes(*found, value);
        else
            state[key] = value;
    }
}

}  // namespace folionix::ui::control
