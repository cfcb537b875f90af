// A cell's text comes to table detection whole: the runs of its line a word space apart, and the
// rest of a word its line broke, taken from the start of the line below.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/office/cell_runs.hpp"

namespace folionix::engine::office {
namespace {

TextRun run(std::string text, std::uint32_t line, double x0, double x1, double top,
            double size = 10.9) {
    TextRun r;
    r.text = std::move(text);
    r.line = line;
    r.x0 = x0;
    r.x1 = x1;
    r.y1 = top;
    r.y0 = top - size;
    r.font_size = size;
    return r;
}

std::vector<std::string> texts(const CellRuns& cells) {
    std::vector<std::string> out;
    for (const TextRun& r : cells.runs)
        out.push_back(r.text);
    return out;
}

// A symbol table: a symbol, its index set smaller, its meaning further off; the meaning's line
// parted into runs and wrapped at a broken word.
TEST(CellRuns, ACellsPiecesAndWrappedWordAreOneRunAndColumnsStayApart) {
    const std::vector<TextRun> runs{
        run("d", 1, 90.1, 95.8, 757.9),
        run("n", 1, 95.8, 101.0, 753.9, 8.0),
        run(" Lineare Abbildung aus", 1, 134.2, 243.9, 757.9),
        run(" Bemer-", 1, 247.6, 282.4, 757.9),
        run("kung 37", 2, 134.2, 172.0, 744.4),
        run("A = B", 3, 90.1, 121.1, 730.8),
        run(" A ist isometrisch zu B", 3, 134.2, 240.3, 730.8),
    };
    const CellRuns cells = cell_runs(runs);
    EXPECT_EQ(texts(cells),
              (std::vector<std::string>{"d", "n", " Lineare Abbildung aus Bemerkung 37", "A = B",
                                        " A ist isometrisch zu B"}));
    EXPECT_EQ(cells.of, (std::vector<std::size_t>{0, 1, 2, 2, 2, 3, 4}));
    // The joined cell reaches down over the line it took.
    EXPECT_DOUBLE_EQ(cells.runs[2].y0, 744.4 - 10.9);
}

// What no cell of a line above carries on: a line's first run (a paragraph's next line), a
// line that starts before the cell or in a capital, one a line further down, and a compound's
// own hyphen, which stays.
TEST(CellRuns, OnlyTheCellAfterALinesStartTakesTheBrokenWordBelow) {
    const struct {
        const char* what;
        std::vector<TextRun> runs;
        std::vector<std::string> expected;
        bool needs_dictionary = false;
    } cases[] = {
        {"a paragraph's lines",
         {run("the survey of the valley be-", 1, 72, 300, 700),
          run("gan in spring", 2, 72, 150, 686)},
         {"the survey of the valley be-", "gan in spring"}},
        {"a row of its own below",
         {run("X", 1, 90, 96, 700), run(" Verkle-", 1, 134, 180, 700), run("Y", 2, 90, 96, 686),
          run("bung", 2, 134, 160, 686)},
         {"X", " Verkle-", "Y", "bung"}},
        {"a capital below",
         {run("X", 1, 90, 96, 700), run(" Abbildung aus Lie-", 1, 134, 240, 700),
          run("Gruppen", 2, 134, 180, 686)},
         {"X", " Abbildung aus Lie-", "Gruppen"}},
        {"a line lower down",
         {run("X", 1, 90, 96, 700), run(" Bemer-", 1, 134, 180, 700),
          run("kung", 2, 134, 160, 670)},
         {"X", " Bemer-", "kung"}},
        {"a compound's hyphen",
         {run("X", 1, 90, 96, 700), run(" a loop in mixed-", 1, 134, 220, 700),
          run("mode execution", 2, 134, 200, 686)},
         {"X", " a loop in mixed-mode execution"},
         true},
    };
    const bool dictionary = std::filesystem::exists("/usr/share/hunspell/en_US.dic");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the dictionary tells a compound's hyphen from one that broke a word.
        if (c.needs_dictionary && !dictionary)
            continue;
        EXPECT_EQ(texts(cell_runs(c.runs)), c.expected);
    }
}

}  // namespace
}  // namespace folionix::engine::office
