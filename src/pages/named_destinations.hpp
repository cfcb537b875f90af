#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "cos/document.hpp"

namespace folionix::pages {

// The value the catalog's /Dests or its /Names /Dests tree stores for a destination name, with
// one reference followed; nothing when neither has it.
std::optional<cos::Object> named_destination(const cos::Document& document, std::string_view name);

// The value a name tree stores under `key`, searched from `node` (`level` levels below the
// root), each node once and 32 levels deep at most.
std::optional<cos::Object> lookup_name_tree(const cos::Document& document, const cos::Object& node,
                                            std::string_view key, std::uint8_t level = 0);

}  // namespace folionix::pages
