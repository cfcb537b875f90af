// Applies arbitrary bytes as the stored settings text, then stores and applies the result again:
// nothing may crash, hang or grow without bound, and what the program writes must read back to
// the same settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/app_state.hpp"
#include "settings/settings_json.hpp"

using namespace folionix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    settings::App app;
    settings::apply_settings_json(app, std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string stored = settings::settings_json(app);
    settings::App again;
    settings::apply_settings_json(again, stored);
    if (settings::settings_json(again) != stored) {
        std::abort();
    }
    return 0;
}
