#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ocr/line_reach.hpp"

namespace folionix::ocr {
namespace {

// A line of `count` words of `length` points, `gap` apart, on one baseline turned by `rise`
// (points up per point along), starting at `x`, 10 points high (a size of 10.776).
std::vector<PlacedWord> line(int count, double length, double gap, double rise, double x = 50,
                             double y = 500) {
    const double norm = std::hypot(1.0, rise);
    const double ux = 1 / norm, uy = rise / norm;
    std::vector<PlacedWord> words;
    for (int i = 0; i < count; ++i) {
        const double along = i * (length + gap);
        words.push_back({"word" + std::to_string(i),
                         {x + along * ux, y + along * uy},
                         {length * ux, length * uy},
                         {-10 * uy, 10 * ux}});
    }
    return words;
}

double start_x(const PlacedWord& w) {
    return w.origin[0];
}
double end_x(const PlacedWord& w) {
    return w.origin[0] + w.along[0];
}

TEST(LineReach, BridgesEachCutOfALongTurnedLineAndNothingElse) {
    // Turned 1.5° (a fall of 0.0262 a point), a line of 10.8-point words leaves the reader's
    // reach (half the size across from the first word's baseline) past 206 points along: of
    // 16 words of 30 points, 4 apart, the reader cuts the line at the eighth (238 points
    // along) and again at the fifteenth, 238 points past the eighth. At each cut the word
    // before reaches over the gap to a quarter of the size past the next one's start, along
    // the line; the others keep their places and lengths.
    std::vector<PlacedWord> words = line(16, 30, 4, -0.0262);
    const std::vector<PlacedWord> before = words;
    bridge_reach_cuts(words);
    std::vector<std::size_t> bridged;
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        const double over = end_x(words[i]) - start_x(words[i + 1]);
        if (over > 0) {
            bridged.push_back(i + 1);
            EXPECT_GT(over, 0.2 * 10.776) << i;
            EXPECT_LT(over, 0.3 * 10.776) << i;
        } else {
            EXPECT_NEAR(over, -4, 0.01) << i;
        }
        // Every word still starts on the line and runs along it.
        const double along =
            words[i].along[0] * before[i].along[1] - words[i].along[1] * before[i].along[0];
        EXPECT_NEAR(along, 0, 1e-9) << i;
        EXPECT_EQ(words[i].origin, before[i].origin) << i;
    }
    EXPECT_EQ(bridged, (std::vector<std::size_t>{7, 14}));
    std::size_t changed = 0;
    for (std::size_t i = 0; i < words.size(); ++i)
        changed += words[i].origin != before[i].origin || words[i].along != before[i].along;
    EXPECT_EQ(changed, 2u);

    // Left alone: a level line of the same words, a turned line within the reach, a turned
    // line whose words stand a column apart, and a turned line that a word of another line
    // ends just before, from which the reader carries that line into this one.
    struct Case {
        const char* name;
        std::vector<PlacedWord> words;
    };
    // That word ends 12 points before the line and stands 2 points higher: farther than a
    // word space, a line of its own here, but within the reader's reach and word spacing.
    std::vector<PlacedWord> carried = line(1, 30, 4, -0.0262, 8, 502);
    for (const PlacedWord& w : line(16, 30, 4, -0.0262))
        carried.push_back(w);
    const std::vector<Case> cases = {
        {"level", line(16, 30, 4, 0)},
        {"short", line(6, 30, 4, -0.0262)},
        {"columns", line(16, 30, 12, -0.0262)},
        {"carried", carried},
    };
    for (const Case& c : cases) {
        std::vector<PlacedWord> same = c.words;
        bridge_reach_cuts(same);
        for (std::size_t i = 0; i < same.size(); ++i) {
            EXPECT_EQ(same[i].origin, c.words[i].origin) << c.name << " " << i;
            EXPECT_EQ(same[i].along, c.words[i].along) << c.name << " " << i;
        }
    }
}

}  // namespace
}  // namespace folionix::ocr
