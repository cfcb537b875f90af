#pragma once

#include <cstddef>
#include <optional>
#include <ranges>
#include <string_view>

// Small lookups of the option applier.
namespace folionix::settings {

// The index of the first entry whose name equals the text byte for byte (case-sensitive, whole
// text); none when no entry, or the list is empty. Entries are anything with a `name` text.
template <std::ranges::input_range Entries>
std::optional<std::size_t> find_named(std::string_view text, const Entries& entries) {
    std::size_t index = 0;
    for (const auto& entry : entries) {
        if (std::string_view(entry.name) == text) return index;
        ++index;
    }
    return std::nullopt;
}

}  // namespace folionix::settings
