#include "engine/document/undrawn_field.hpp"

#include "forms/appearance_refresh.hpp"

namespace folionix::engine {

std::optional<char32_t> undrawn_field_character(const cos::Document& document,
                                                std::string_view field_name) {
    for (const auto& [name, c] : forms::undrawn_fields(document)) {
        if (name == field_name) return c;
    }
    return std::nullopt;
}

}  // namespace folionix::engine
