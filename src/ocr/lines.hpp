#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace folionix::ocr {

// One recognised word: UTF-8 text without spaces, and its box in pixels of the recognised
// picture (left, top, right, bottom; y down; whole numbers).
struct OcrWord {
    std::string text;
    std::array<float, 4> bbox{};

    bool operator==(const OcrWord&) const = default;
};

// Lines in the engine's order, each a non-empty list of words in reading order.
using OcrLines = std::vector<std::vector<OcrWord>>;

// One character of a line as the engine reads it, with its integer box; a space between words
// has text " " and no meaningful box.
struct LineChar {
    std::string text;
    std::array<std::int32_t, 4> box{};
};

// A line as the engine reports it; none when it found the line unreadable.
using EngineLine = std::optional<std::vector<LineChar>>;

// The words of one line: cut at U+0020 only, each word's box the union of its characters'
// boxes; words of white space alone (no-break or ideographic spaces) are dropped.
std::vector<OcrWord> line_words(std::span<const LineChar> chars);

// The lines that hold a word, unreadable and empty lines left out; the words of a line share
// one top and one bottom edge along the page's slope, each word upright at the height those
// edges have at its middle, so that they sit on one baseline.
OcrLines collect_lines(std::span<const EngineLine> lines);

}  // namespace folionix::ocr
