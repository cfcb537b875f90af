#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace folionix::ocr {

// One recognised word: UTF-8 text without spaces, and its box in pixels of the recognised
// picture (left, top, right, bottom; y down): its own characters' box as a line's words are cut,
// its line's band once the lines are collected.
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

// A line as the engine reports it: its characters, the baseline it fitted through them (left
// and right end, x1 y1 x2 y2, running along the line's slope; none when it gave none) and the
// number of its paragraph on the page, counted in reading order.
struct EngineLine {
    std::vector<LineChar> chars;
    std::optional<std::array<float, 4>> baseline{};
    std::uint32_t paragraph = 0;
};

// The words of one line: cut at U+0020 only, each word's box the union of its characters'
// boxes; words of white space alone (no-break or ideographic spaces) are dropped.
std::vector<OcrWord> line_words(std::span<const LineChar> chars);

// The lines that hold a word, empty lines left out. Each word's box becomes its line's band:
// from the line's baseline (the engine's, along its slope) up to the cap height and down to
// the descender's depth of the line's size, each word upright at the height the baseline has
// at its middle. The size comes from the line's height over its baseline, not the word's; the
// lines of a paragraph share the middle of their sizes, and paragraphs near the page's body
// size take it: text readers cut blocks where the size or the baseline changes.
OcrLines collect_lines(std::span<const EngineLine> lines);

}  // namespace folionix::ocr
