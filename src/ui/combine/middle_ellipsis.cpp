#include "ui/combine/middle_ellipsis.hpp"

#include <algorithm>

#include "base/utf8.hpp"

namespace folionix::ui::combine_grid {

std::string middle_ellipsis(std::span<const char32_t> name, std::size_t count,
                            std::string_view suffix) {
    std::string label;
    for (char32_t c : name.first(std::min(count, name.size()))) base::append_utf8(label, c);
    label += "\u2026";
    label += suffix;
    return label;
}

}  // namespace folionix::ui::combine_grid
