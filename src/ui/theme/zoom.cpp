/*
 * Brings the toolkit to the wanted zoom, with the caller's `applied` as the memory between calls:
 * empty means no call has been made yet.
 */
#include "ui/theme/zoom.hpp"

namespace folionix::ui {

void apply_zoom(ZoomControl& toolkit, float factor, std::optional<float>& applied) {
    if (applied && *applied == factor) return;
    if (!applied) toolkit.disable_keyboard_zoom();
    // The toolkit may already hold the factor; it is recorded as applied either way.
    if (toolkit.zoom_factor() != factor) toolkit.set_zoom_factor(factor);
    applied = factor;
}

}  // namespace folionix::ui
