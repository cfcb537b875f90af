#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// Small routines beside the dialogs that serve panels and jobs: the search field's description
// for accessibility and the optimiser's progress callback.
namespace folionix::ui::panels {

// What assistive technology and widget events learn about the side panel's search field.
struct SearchFieldInfo {
    std::string_view kind = "TextInput";
    bool enabled = true;
    std::string label;  // translated "Search"
    std::string text;
    std::optional<std::string> previous;  // only when the text changed this frame
    bool operator==(const SearchFieldInfo&) const = default;
};
SearchFieldInfo search_field_info(bool enabled, std::string_view text, std::string_view before);

// The optimiser's progress shared with the interface: the job reports, the interface may cancel.
struct OptimizeShared {
    std::mutex mutex;
    std::array<std::uint64_t, 3> latest{};
    bool cancel_requested = false;
    bool broken = false;  // a thread failed while holding the lock: nothing it left is trusted
};
// Stores the report and answers whether to go on; false once cancelled or broken (then nothing
// is stored).
bool optimize_progress(OptimizeShared& shared, const std::array<std::uint64_t, 3>& report);

}  // namespace folionix::ui::panels
