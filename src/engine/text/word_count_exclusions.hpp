#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "cos/byte_buffer.hpp"

namespace folionix::engine {

struct WordCountOptions {
    bool exclude_tables = false;
    bool exclude_code = false;
    bool exclude_figures = false;
};

// The marked content that the word count leaves out, by 0-based page index; what could not be
// attributed safely stays counted and sets unclassified_kept.
struct WordCountExclusions {
    std::map<std::size_t, std::set<std::int32_t>> pages;
    bool unclassified_kept = false;
};

// Bounds of the structure-tree walk, so that a hostile tree can't exhaust time: past them the
// rest stays counted. The walk itself visits each object once.
struct StructWalkLimits {
    std::size_t max_visits = 100'000;  // structure elements
    // Levels below the root's K value, an element's K array counting as one: anything deeper is
    // left unclassified.
    std::size_t max_depth = 128;
};

// Walks the structure tree of the file (the accessibility walk of its K) for tagged tables,
// code and figures, their roles read through the role map. Fails only when the file can't be
// opened, with the opening failure's display text.
std::expected<WordCountExclusions, std::string> word_count_exclusions(
    cos::SharedBuffer file_bytes, std::optional<std::string> password, WordCountOptions options,
    const StructWalkLimits& limits = {});

}  // namespace folionix::engine
