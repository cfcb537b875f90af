#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace folionix::edit {

// The position just after the consonant cluster starting at `start` (consonants joined by
// virama, with nukta and joiners); `start` itself when none starts there.
std::size_t indic_cluster_end(std::u32string_view text, std::size_t start);

// Indic text read from a page (pre-base vowel signs stored before their cluster) in logical
// order; other text unchanged.
std::string indic_visual_to_logical(std::string_view text);

// Logical Indic text in drawing order for fonts that are not shaped.
std::string reorder_indic_matras(std::string_view text);

}  // namespace folionix::edit
