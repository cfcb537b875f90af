#include "js/formcalc/lists.hpp"

#include "base/try.hpp"
#include "base/white_space.hpp"

namespace folionix::js::formcalc {

Result<void> append_unique_nodes(Interp& interp, NodeSet& set, SeenNodes& seen,
                                 const NodeSet& batch) {
    for (const std::size_t index : batch) {
        if (!seen.insert(index).second) {
            continue;
        }
        if (set.size() >= kMaxListLength) {
            return fail("a list is too long");
        }
        set.push_back(index);
    }
    return charge(interp, 1);
}

std::vector<Value> node_values(const NodeSet& indices, const FormAccess& form) {
    std::vector<Value> values;
    for (const std::size_t index : indices) {
        const auto facts = form.node(index);
        if (!facts || facts->removed) {
            continue;
        }
        if (values.empty()) {
            values.reserve(4);
        }
        values.push_back(Value::of_node(index));
    }
    return values;
}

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
