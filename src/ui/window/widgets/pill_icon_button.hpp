#pragma once

#include <string_view>

// Pill buttons that show a named icon of the built-in set before their text.
namespace folionix::ui::widgets {

// `text` is shown as given (already translated); its id comes from the current id stack and
// `id_text`. True when clicked.
bool pill_icon_button(std::string_view id_text, std::string_view icon, std::string_view text,
                      bool primary);

// The icon pill behind its owner's enabled flag; the English label is translated here and also
// names the button's id, so the id stays put when the language changes.
bool gated_pill_icon_button(bool enabled, std::string_view icon, std::string_view label,
                            bool primary);

}  // namespace folionix::ui::widgets
