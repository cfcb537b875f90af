// Which source run each character of an edited paragraph takes its look from: the old and new
// texts aligned word by word, then character by character inside each changed stretch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "edit/text/text_run.hpp"

namespace folionix::edit {

inline constexpr std::size_t kMaxDiffTextBytes = 4'000'000;
inline constexpr std::size_t kMaxWordEdits = 64;

// A text's characters, each with the byte offset it starts at.
struct TextCharacters {
    std::vector<char32_t> chars;
    std::vector<std::size_t> offsets;
};
TextCharacters characters_of(std::string_view text);

// Adjacent spans covering the new text, neighbours never on the same run.
std::vector<RunSpan> diff_text(const TextBlock& block, std::string_view new_text);

// The old side of `diff_text`, read once for the many texts typed into the same paragraph.
struct DiffOrigin {
    bool too_long = false;  // past kMaxDiffTextBytes: every new character takes `first_run`
    std::size_t first_run = 0;
    std::size_t bytes = 0;  // of the old text
    std::string old_text;
    TextCharacters text;
    std::vector<std::size_t> runs;  // of each character
    std::vector<RunSpan> spans;     // the runs over the old text's bytes, neighbours on other runs
    std::vector<std::size_t> replacements;  // the characters read as U+FFFD, in order
    std::vector<std::pair<std::size_t, std::size_t>> words;
};
DiffOrigin diff_origin(const TextBlock& block);
std::vector<RunSpan> diff_text(const DiffOrigin& origin, std::string_view new_text);

// Character ranges of the words: visible characters with the white space after them.
std::vector<std::pair<std::size_t, std::size_t>> split_words(std::span<const char32_t> chars);

// Appends one run per new character of a changed region that starts at old character `start`:
// the common prefix and suffix keep their runs, the rest takes the run before the change. A new
// word that only partly lies in the prefix or suffix takes one run for all its letters: its first
// kept letter's when it keeps at least half of them, else the run before the change.
void align_region(std::span<const std::size_t> old_runs, std::size_t start,
                  std::span<const char32_t> old_chars, std::span<const char32_t> new_chars,
                  std::vector<std::size_t>& out);

// For each old character, the new character it stays as. Words are aligned first (ranges of
// the character lists); inside a stretch of changed words only the stretch's common beginning
// and end match, and an old word keeps its matches only when at least half of it stays, so a
// word replaced by another is gone while a word with a letter typed into it stays. Past
// `limit` word edits only the texts' common beginning and end are matched.
std::vector<std::optional<std::size_t>> matched_characters(
    std::span<const char32_t> old_chars, const std::vector<std::pair<std::size_t, std::size_t>>& old_words,
    std::span<const char32_t> new_chars, const std::vector<std::pair<std::size_t, std::size_t>>& new_words,
    std::size_t limit);

}  // namespace folionix::edit
