#pragma once

#include <imgui.h>

#include <string>
#include <vector>

namespace folionix::ui::panels {

// A stretch of text in one face and colour; `marked` ones get a background behind them.
struct TextRun {
    ImFont* font = nullptr;
    ImU32 colour = 0;
    std::string text;
    bool marked = false;
};

// One word of a run placed on its line, with the space after it when one follows.
struct PlacedWord {
    const TextRun* run = nullptr;
    std::string text;
    float x = 0;
    float width = 0;  // without a space that ends it
    int line = 0;
};

// The runs broken between words so that no line is wider than `width` (a word wider than a
// line keeps a line of its own). A line does not start with a space.
std::vector<PlacedWord> wrap_runs(const std::vector<TextRun>& runs, float points, float width);

inline int line_count(const std::vector<PlacedWord>& words) {
    return words.empty() ? 1 : words.back().line + 1;
}

}  // namespace folionix::ui::panels
