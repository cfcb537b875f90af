#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace folionix::compare {

using Box = std::array<double, 4>;  // x0, y0, x1, y1

// A word of a page as the caller extracted it, in document order.
struct Word {
    std::string text;
    std::uint32_t page = 0;
    Box box{};
};

// Equal keys are equal words: case, punctuation and accents all count.
std::uint64_t word_key(std::string_view text);

enum class DiffOp : std::uint8_t { Equal = 0, Delete = 1, Insert = 2 };

// Appends the edit script of two key sequences: common ends stripped, Myers' algorithm on
// middles of up to 3000 items, longer ones split at keys found once on each side (at most nine
// levels deep), what is left written as a whole deletion and insertion.
void diff_keys(std::span<const std::uint64_t> old_keys, std::span<const std::uint64_t> new_keys,
               std::vector<DiffOp>& script, unsigned depth = 0);

enum class ChangeKind : std::uint8_t { Inserted = 0, Deleted = 1, Replaced = 2 };

// One document's side of a change: its words' text and boxes (merged line by line), or, when it
// has no words, the box of the neighbouring word it stands at.
struct ChangeSide {
    std::optional<Box> anchor;
    std::string text;
    std::vector<Box> boxes;
    std::uint32_t page = 0;
};

struct Change {
    ChangeSide old_side;
    ChangeSide new_side;
    ChangeKind kind = ChangeKind::Replaced;
};

struct TextComparison {
    std::vector<Change> changes;
    std::uint64_t old_words = 0;
    std::uint64_t new_words = 0;
};

TextComparison compare_words(std::span<const Word> old_words, std::span<const Word> new_words);

ChangeSide side_from_words(std::span<const Word> words, const Word* anchor);

// The plain-text report of a comparison, with line feeds.
std::string report_text(const TextComparison& comparison, std::string_view old_name,
                        std::string_view new_name);

}  // namespace folionix::compare
