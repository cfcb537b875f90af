#pragma once

#include "settings/enums.hpp"
#include "settings/value_read.hpp"

#include <span>
#include <string>

// The stored forms of the interface enumerations: their spelling as a JSON string.
namespace folionix::settings {

template <typename E>
Json enum_to_value(E value) {
    return std::string(spelling(value));
}

// The string form or the one-member object form with a null payload.
template <typename E>
read::Result<E> enum_from_value(const Json& v) {
    auto index = read::unit_enum(v, std::span<const std::string_view>(Spellings<E>::names));
    if (!index) {
        return std::unexpected(index.error());
    }
    return static_cast<E>(*index);
}

}  // namespace folionix::settings
