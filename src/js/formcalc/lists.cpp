#include "js/formcalc/lists.hpp"

#include "base/white_space.hpp"

namespace folionix::js::formcalc {

std::vector<std::string> split_comma_list(std::string_view text) {
    std::vector<std::string> pieces;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view piece = base::trim_white_space(text.substr(0, comma));
        if (!piece.empty()) {
            pieces.emplace_back(piece);
        }
        if (comma == std::string_view::npos) {
            return pieces;
        }
        text.remove_prefix(comma + 1);
    }
}

}  // namespace folionix::js::formcalc
