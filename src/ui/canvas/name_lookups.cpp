/*
 * Searches the fields in their own order and tests each against the whole name list: with fields
 * "b", "a.c" and names "a", "b" it returns "b".
 */
#include "ui/canvas/name_lookups.hpp"

#include "forms/field_list.hpp"

namespace folionix::ui::canvas {

std::optional<std::string> field_or_descendant(std::span<const folionix::forms::Field> fields,
                                               std::span<const std::string> names) {
    for (const folionix::forms::Field& field : fields) {
        if (folionix::forms::name_in_field_list(field.name, names)) return field.name;
    }
    return std::nullopt;
}

}  // namespace folionix::ui::canvas
