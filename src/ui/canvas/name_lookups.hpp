#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "forms/field.hpp"

// Finding entries of the page canvas's tables by name.
namespace folionix::ui::canvas {

// For each name of `names`, in order, the position in `table` of the first entry whose name
// (`name_of(entry)`) equals it; a name no entry has gives nothing, a name listed twice its
// position twice.
template <typename Table, typename NameOf>
std::vector<std::size_t> positions_of(std::span<const std::string> names, const Table& table,
                                      NameOf&& name_of) {
    std::vector<std::size_t> positions;
    for (const std::string& name : names) {
        for (std::size_t i = 0; i < std::size(table); ++i) {
            if (name_of(table[i]) == name) {
                positions.push_back(i);
                break;
            }
        }
    }
    return positions;
}

// The full name of the first field, in the document's field order, that is one of `names` or
// lies below one of them ("a" reaches "a.b", not "ab"): the first matching field, not the field
// that matches the first name.
std::optional<std::string> field_or_descendant(std::span<const folionix::forms::Field> fields,
                                               std::span<const std::string> names);

}  // namespace folionix::ui::canvas
