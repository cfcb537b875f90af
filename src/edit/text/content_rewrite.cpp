/*
 * Spells out what a ' or " show implies as separate operations, and gives an empty list for other
 * operators.
 */
#include "edit/text/content_rewrite.hpp"

namespace folionix::edit {

std::vector<content::Operation> next_line_moves(const content::Operation& show) {
    std::vector<content::Operation> out;
    if (show.op == "\"") {
        const auto& ops = show.operands;
        // `2 0.5 (a) "` gives `2 Tw`, `0.5 Tc`, `T*`; a missing operand counts as 0.
        out.push_back(content::Operation::make(
            "Tw", {ops.size() >= 1 ? ops[0] : cos::Object(std::int64_t{0})}));
        out.push_back(content::Operation::make(
            "Tc", {ops.size() >= 2 ? ops[1] : cos::Object(std::int64_t{0})}));
    }
    if (show.op == "'" || show.op == "\"")
        out.push_back(content::Operation::make("T*", {}));
    return out;
}

}  // namespace folionix::edit
