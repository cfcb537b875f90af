#include "ui_services/icon_set.hpp"

namespace folionix::ui::icons {

// The pictures of the icon set come with the icon work; until then every name draws the empty
// fallback picture.
const std::span<const IconSource> ICON_TABLE{};

}  // namespace folionix::ui::icons
