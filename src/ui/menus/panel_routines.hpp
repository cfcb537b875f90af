#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace folionix::ui::theme {
enum class FontFamily : std::uint8_t;
}

// Small routines beside the dialogs that serve panels and jobs: the search field's description
// for accessibility, the shortening of a text preview, and the optimiser's progress callback.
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

inline constexpr std::size_t preview_chars = 64;
inline constexpr float preview_max_height = 72;

// How a preview is laid out for the fit test: the font (family and size in points) and the wrap
// width in points. The layout itself is the interface toolkit's current one.
struct PreviewFit {
    theme::FontFamily family{};  // the first family: proportional
    float points = 11;
    float wrap_width = 0;
};
// Whether a text fits the preview: laid out in the record's font wrapped at its width, at most
// 72 points high. Needs the interface toolkit's current context.
// A library function the program does not call; its tests keep it in working order.
bool fits_preview_height(const PreviewFit& fit, std::string_view text);

// The preview of a text: at most its first 64 characters; when it was longer or does not fit,
// characters come off the end with "…" appended until the candidate fits (or only "…" is left).
// A library function the program does not call; its tests keep it in working order.
std::string shorten_preview(std::string_view text,
                            const std::function<bool(std::string_view)>& fits);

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
