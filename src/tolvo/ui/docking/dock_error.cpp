/*
 * Turns a DockError into its fixed message by using the enumerator's value as an index into a
 * constant table.
 */
#include "tolvo/ui/docking/dock_error.hpp"

#include <array>

namespace folionix::tolvo_ui::docking {

std::string_view dock_error_text(DockError e) {
    // The order must follow the enumerators: DuplicatePanel has value 1 and so picks the second
    // text.
    static constexpr std::array<std::string_view, 8> texts = {
        "docking layout exceeds its size or depth limit",
        "panel occurs in more than one docking location",
        "source panel is not present in the docking layout",
        "docking destination is no longer present",
        "active docking tab is out of bounds",
        "docking geometry is not finite and bounded",
        "docking destination does not support this placement",
        "this panel does not allow the requested docking operation",
    };
    return texts[static_cast<std::size_t>(e)];
}

}  // namespace folionix::tolvo_ui::docking
