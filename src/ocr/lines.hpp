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
// its line's band once the lines are collected, upright with its middle on the line's baseline.
// `slope` is that baseline's (pixels down per pixel across), 0 for a box of its own.
struct OcrWord {
    std::string text;
    std::array<float, 4> bbox{};
    float slope = 0;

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

// A word's box turned onto its line's slope, in pixels of the picture (y down): `origin` where
// the text starts on the lower edge, `end` where that edge ends, `top` over `origin` on the top
// edge. The baseline through the band (at the descender's depth over the lower edge) meets the
// line's baseline at both ends of the word, so every glyph of a long word sits on the line; on a
// level line it is the upright box.
struct WordCorners {
    std::array<float, 2> origin{}, end{}, top{};
};

WordCorners word_corners(const OcrWord& word);

}  // namespace folionix::ocr
