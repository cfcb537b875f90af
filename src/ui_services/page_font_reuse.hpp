#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folionix::ui::files {

// One reusable font of a page as the page's font listing gives it.
struct PageFont {
    std::optional<std::string> resource;  // the name under the page's Resources/Font
    std::string display;
    std::string loaded_name;  // the name of the font program it holds
};

// Names the listing gives to fonts that are not yet resources of the page.
inline constexpr std::string_view unplaced_font_prefix = "DUDorirudo";

// The resource of a font already on the page that is the font the user loaded, so it is reused
// instead of embedded again. `listing` is none when the document is not loaded or its page's fonts
// can't be listed; then, as without a match, the result is none.
std::optional<std::string> reusable_page_font(const std::optional<std::vector<PageFont>>& listing,
                                              std::string_view loaded_name);

}  // namespace folionix::ui::files
