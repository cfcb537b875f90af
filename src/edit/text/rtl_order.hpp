#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folionix::edit {

enum class CharClass : std::uint8_t { RtlLetter, LtrLetter, Digit, Neutral };

CharClass char_class(char32_t c);
bool is_combining_mark(char32_t c);

// A character with the combining marks that follow it, classed by its first character.
struct Cluster {
    std::string text;
    CharClass kind = CharClass::Neutral;
    bool operator==(const Cluster&) const = default;
};

std::vector<Cluster> split_clusters(std::string_view text);

// The other bracket of ( ) [ ] { } < > « », which a right-to-left line draws mirrored.
std::optional<char32_t> bracket_partner(char32_t c);

// The cluster with its first character replaced by its bracket partner, when it has one.
Cluster mirror_rtl_piece(const Cluster& cluster);

// More right-to-left letters than left-to-right ones (digits and marks not counted).
bool rtl_majority(std::string_view text);

// ( [ { and their partners nest and close.
bool brackets_balanced(std::string_view text);

// Logical text in display order, by the bidirectional algorithm with the paragraph direction
// given by the majority of letters; bidirectional controls are dropped.
std::string logical_to_visual(std::string_view text);

// For each character of the logical text, where logical_to_visual puts it: its index among the
// characters of the display-order text; none for a bidirectional control, which is dropped.
std::vector<std::optional<std::size_t>> display_positions(std::string_view text);

// Text a page stores in display order back in logical order: of two plausible logical orders,
// the one that logical_to_visual turns back into the stored text.
std::string visual_to_logical(std::string_view text);

}  // namespace folionix::edit
